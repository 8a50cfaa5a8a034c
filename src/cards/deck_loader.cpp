// Deck loading: the deck folders, composition of the 54 faces, the mirrored masks and release.
#include <cstdio>
#include <cstring>
#include "cards/cards.h"
#include "cards/deck_script.h"
#include "gfx/blitters.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "shell/blocks.h"
#include "shell/data_files.h"

Image DeckImages[60] = {};
Image* const CardFaces = DeckImages;
Image& CardBack = DeckImages[54];
Image& CardAlpha = DeckImages[55];
Image& CardTrans = DeckImages[56];
Image& CardBackMirror = DeckImages[57];
Image& CardAlphaMirror = DeckImages[58];
Image& CardTransMirror = DeckImages[59];
int CurrentDeck = 0;

namespace {

// Pieces read during one load, by path: a deck names the same few pieces on many faces, so each
// file is looked up and read once per load. Freed when the load ends.
struct CachedPiece {
  char path[320];
  Image image;  // pixels null: no such piece (or not loadable)
};
CachedPiece PieceCache[kCardCount * 5];
int PieceCacheCount = 0;

const Image* FindPiece(const char* path) {
  for (int i = 0; i < PieceCacheCount; ++i)
    if (std::strcmp(PieceCache[i].path, path) == 0) return &PieceCache[i].image;
  if (PieceCacheCount == kCardCount * 5) return nullptr;
  CachedPiece& c = PieceCache[PieceCacheCount++];
  std::snprintf(c.path, sizeof c.path, "%s", path);
  c.image = Image{};
  if (ImageFileSize(path) > 0) LoadImageFile(path, &c.image);
  return &c.image;
}

void FreePieceCache() {
  for (int i = 0; i < PieceCacheCount; ++i) FreeBlock(&PieceCache[i].image.pixels);
  PieceCacheCount = 0;
}

void DeckPath(char* out, size_t size, int deck, const char* file) {
  std::snprintf(out, size, "data\\decks\\deck%02d\\%s", deck, file);
}

// The text drawn for a piece without an image: cut after the first character when the second is
// '_', after the second when the third is '_'.
void PieceText(const char* entry, char* out, size_t size) {
  std::snprintf(out, size, "%s", entry);
  if (out[0] && out[1] == '_') out[1] = '\0';
  else if (out[0] && out[1] && out[2] == '_') out[2] = '\0';
}

// Draws the piece `entry` from `folder` at `position` (0 top-left ... 4 bottom-right) into the
// face of size w x h that is the current draw target.
void DrawPiece(const char* folder, const char* entry, int position, int w, int h) {
  char path[320];
  std::snprintf(path, sizeof path, "%s\\%s.tga", folder, entry);
  const Image* piece = FindPiece(path);
  if (piece && piece->pixels) {
    const int pw = piece->width, ph = piece->height;
    int x = 0, y = 0;
    switch (position) {
      case 0: x = 4; y = 6; break;
      case 1: x = w - pw - 4; y = 6; break;
      case 2: x = w / 2 - pw / 2; y = h / 2 - ph / 2; break;
      case 3: x = 4; y = h - ph - 4; break;
      default: x = w - pw - 4; y = h - ph - 4; break;
    }
    Image drawn = *piece;
    DrawImageKeyed(&drawn, x, y);
    return;
  }
  if (entry[0] == ' ') return;
  char text[32 + kTextCodePadding] = {};
  PieceText(entry, text, 32);
  const int tw = MeasureText(text);
  int x = 0, y = 0;
  switch (position) {
    case 0: x = 6; y = 18; break;
    case 1: x = w - tw - 4; y = 18; break;
    case 2: x = w / 2 - tw / 2; y = h / 2 + 4; break;
    case 3: x = 6; y = h - 12; break;
    default: x = w - tw - 4; y = h - 12; break;
  }
  DrawText(text, x, y);
}

// Composes face `card` on a copy of the base picture.
void ComposeFace(int card, const Image& base) {
  Image& face = CardFaces[card];
  if (!base.pixels) return;
  const size_t count = static_cast<size_t>(base.width) * static_cast<size_t>(base.height);
  face = base;
  face.pixels = static_cast<uint16_t*>(AllocBlock(static_cast<uint32_t>(count * 2)));
  std::memcpy(face.pixels, base.pixels, count * 2);
  Screen.blitTarget = face.pixels;
  Screen.textTarget = face.pixels;
  Screen.width = face.width;
  Screen.height = face.height;
  const int w = face.width, h = face.height;
  const bool red = (card / 13) % 2 == 1;
  const int r = red ? 200 : 0, g = red ? 40 : 0, b = red ? 40 : 0;
  const bool court = card % 13 < 4 || card >= 52;
  SetFont(1, r, g, b);
  DrawPiece(court ? CourtFolder : PipFolder, FaceLayout[card][2], 2, w, h);
  SetFont(0, r, g, b);
  DrawPiece(PipFolder, FaceLayout[card][0], 0, w, h);
  DrawPiece(PipFolder, FaceLayout[card][1], 1, w, h);
  SetFont(0, r, g, b);
  DrawPiece(PipFolder, FaceLayout[card][3], 3, w, h);
  DrawPiece(PipFolder, FaceLayout[card][4], 4, w, h);
}

// A left-right mirror of source with its own pixels; nothing when source is empty.
void BuildMirror(const Image& source, Image& mirror) {
  if (!source.pixels || source.width <= 0 || source.height <= 0) return;
  const int w = source.width, h = source.height;
  mirror = source;
  mirror.pixels = static_cast<uint16_t*>(AllocBlock(static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * 2u));
  for (int y = 0; y < h; ++y) {
    const uint16_t* src = source.pixels + static_cast<size_t>(y) * w;
    uint16_t* dst = mirror.pixels + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) dst[x] = src[w - 1 - x];
  }
}

}  // namespace

void ReleaseDeck() {
  for (Image& image : DeckImages) {
    FreeBlock(&image.pixels);
    image = Image{};
  }
}

void LoadDeck(int deck) {
  ReleaseDeck();
  SaveDrawTarget();
  SetTextBlend(1);
  SetTextShadow(1, 1, 1);

  char path[96];
  DeckPath(path, sizeof path, deck, "deck.txt");
  CurrentDeck = deck;
  if (FileSize(path) == 0) {
    deck = 1;
    CurrentDeck = 1;
    DeckPath(path, sizeof path, deck, "deck.txt");
  }
  if (FileSize(path) != 0) ReadDeckScript(path);

  // The base is read once; every face is composed on its own copy of it.
  char basePath[96];
  DeckPath(basePath, sizeof basePath, deck, "cardbase.tga");
  Image base{};
  LoadImageFile(basePath, &base);
  for (int i = 0; i < kCardCount; ++i) ComposeFace(i, base);
  FreeBlock(&base.pixels);
  FreePieceCache();

  DeckPath(path, sizeof path, deck, "cardback.tga");
  LoadImageFile(path, &CardBack);
  DeckPath(path, sizeof path, deck, "cardalfa.tga");
  LoadImageFile(path, &CardAlpha);
  DeckPath(path, sizeof path, deck, "cardtran.tga");
  if (ImageFileSize(path) > 0) LoadImageFile(path, &CardTrans);

  BuildMirror(CardBack, CardBackMirror);
  BuildMirror(CardAlpha, CardAlphaMirror);
  BuildMirror(CardTrans, CardTransMirror);
  FindCardMaskRuns();
  RestoreDrawTarget();
}
