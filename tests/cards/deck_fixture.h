// Tiny decks written by code into a temporary data folder: base, back, masks, pieces, fonts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "support/image_fixtures.h"
#include "support/temp_data.h"

constexpr int kBaseW = 40, kBaseH = 56;
constexpr uint16_t kKey = 0x7C1F;     // top-left pixel of every piece: drawn transparent
constexpr uint16_t kOpaque = 0x7FFF;  // mask value of a fully opaque pixel

class DeckTest : public TempDataTest {
 protected:
  // Starts from no deck and the built-in layout, whatever an earlier test in this process loaded.
  void SetUp() override;
  // A w x h picture of one colour at a data path with backslashes.
  void Picture(const std::string& name, int w, int h, uint16_t colour);
  // A w x h piece: key colour in the top-left pixel, `colour` everywhere else.
  void Piece(const std::string& name, int w, int h, uint16_t colour);
  void PictureOf(const std::string& name, int w, int h, const std::vector<uint16_t>& pixels);
  // deckNN: cardbase of `base`, a back with a blue left and red right half, an alpha mask opaque but for
  // its top-left pixel,
  // optionally a translucency mask whose column 0 is transparent, and the script (none when null).
  void Deck(int number, uint16_t base, const char* script, bool translucency = true);
  // Default lookup, font 0 (4-wide glyphs, 8 high) and font 1 (6-wide glyphs, 12 high).
  void Fonts();
};

// The folder path of deck `number` with a file or sub folder ("data\\decks\\deck01\\pips").
std::string DeckFolder(int number, const char* sub);
