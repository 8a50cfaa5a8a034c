// Drawing one card: shadow placement and size, lift offsets, flat cards, the mirrored back.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <vector>
#include "cards/cards.h"
#include "deck_fixture.h"
#include "gfx/blitters.h"
#include "gfx/screen.h"

namespace {

constexpr int kSW = 120, kSH = 120;
constexpr uint16_t kGround = 0x4210;  // 16 in every channel
constexpr uint16_t kShaded = 0x294A;  // 10 in every channel: darkened by 6

struct Rect { int x, y, w, h; bool Has(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; } };

struct Frame {
  std::vector<uint16_t> px = std::vector<uint16_t>(size_t(kSW) * kSH, kGround);
  Frame() { Screen = ScreenRecord{px.data(), px.data(), kSW, kSH}; }
  uint16_t at(int x, int y) const { return px[size_t(y) * kSW + x]; }
};

// Checks every pixel: inside `shadow` the ground shaded where the nearest-neighbour sample of the
// outline mask is not its key colour; inside `card` the image where its mask is opaque.
void ExpectFrame(const Frame& f, const Image& image, const Image& mask, const Rect* card, const Rect* shadow,
                 const Image& outline) {
  for (int y = 0; y < kSH; ++y)
    for (int x = 0; x < kSW; ++x) {
      uint16_t want = kGround;
      if (shadow && shadow->Has(x, y)) {
        const uint32_t stepX = uint32_t(outline.width) * 256 / shadow->w, stepY = uint32_t(outline.height) * 256 / shadow->h;
        const int sx = int(((x - shadow->x) * stepX) >> 8), sy = int(((y - shadow->y) * stepY) >> 8);
        if (outline.pixels[sy * outline.width + sx] != outline.keyColour) want = kShaded;
      }
      if (card && card->Has(x, y)) {
        const int i = (y - card->y) * image.width + (x - card->x);
        if (mask.pixels[i] >= 0x7FFE) want = image.pixels[i];
      }
      ASSERT_EQ(f.at(x, y), want) << "at " << x << "," << y;
    }
}

}  // namespace

TEST_F(DeckTest, DrawCardShadowAndLiftPlacement) {
  Fonts();
  Deck(1, 0x7FFF, "\"p\"\n\"c\"\n");
  LoadDeck(1);
  const int cx = 60, cy = 61;
  const int left = cx - kBaseW / 2, top = cy - kBaseH / 2;  // 40, 33
  struct Case {
    int lift, shadow;
    bool drawn;
    int dx, dy;        // card offset from (left, top)
    bool hasShadow;
    Rect shadowRect;
    bool flat;         // through the translucency mask (column 0 transparent)
  };
  const Case cases[] = {
      {0, 0, true, 0, 0, false, {}, false},
      {1, 1, true, 2, -2, true, {left - 1, top + 1, kBaseW, kBaseH}, false},
      {3, 0, true, 6, -6, false, {}, false},
      {-1, 0, true, 0, 0, false, {}, true},
      {-1, 1, true, 0, 0, true, {left - 1, top + 1, kBaseW, kBaseH}, true},
      {1, 3, false, 0, 0, true, {left - 1, top - 2, kBaseW, kBaseH + 3}, false},
      {0, 3, false, 0, 0, true, {left - 3, top, kBaseW, kBaseH + 3}, false},
      {-2, 4, true, 0, 0, true, {left - 1, top - 2, kBaseW, kBaseH + 4}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lift " << c.lift << " shadow " << c.shadow);
    Frame f;
    DrawCard(14, cx, cy, c.lift, c.shadow);
    const Rect card{left + c.dx, top + c.dy, kBaseW, kBaseH};
    ExpectFrame(f, CardFaces[14], c.flat ? CardTrans : CardAlpha, c.drawn ? &card : nullptr,
                c.hasShadow ? &c.shadowRect : nullptr, CardAlpha);
  }
}

TEST_F(DeckTest, DrawCardFaceDownShowsTheMirroredBackWhateverTheLowBits) {
  Fonts();
  Deck(1, 0x7FFF, "\"p\"\n\"c\"\n");
  LoadDeck(1);
  for (Card c : {CardFaceDown, CardFaceDown | 5, CardFaceDown | 0x7FFFFFFF}) {
    Frame f;
    DrawCard(c, 60, 60, 0, 0);
    const Rect card{40, 32, kBaseW, kBaseH};
    ExpectFrame(f, CardBackMirror, CardAlphaMirror, &card, nullptr, CardAlpha);
    EXPECT_EQ(f.at(40 + 1, 40), 0x7C00);  // the back's red right half now on the left
  }
  Frame f;
  DrawCard(54, 60, 60, 0, 0);  // no such face: nothing drawn
  ExpectFrame(f, CardBackMirror, CardAlphaMirror, nullptr, nullptr, CardAlpha);
}

TEST_F(DeckTest, DrawCardFlatCardsOfADeckWithoutTranslucencyUseTheOutline) {
  Fonts();
  Deck(1, 0x7FFF, "\"p\"\n\"c\"\n", /*translucency=*/false);
  LoadDeck(1);
  ASSERT_EQ(CardTrans.pixels, nullptr);
  Frame f;
  DrawCard(3, 60, 60, -1, 0);
  const Rect card{40, 32, kBaseW, kBaseH};
  ExpectFrame(f, CardFaces[3], CardAlpha, &card, nullptr, CardAlpha);
  Frame g;
  DrawCard(CardFaceDown, 60, 60, -1, 0);
  ExpectFrame(g, CardBackMirror, CardAlphaMirror, &card, nullptr, CardAlpha);
}

// A card drawn under the next one leaves out what the next one's opaque pixels overwrite, and
// the frame comes out as drawing both in full: covers at the same place, fanned down a column,
// stepped by a lift, face down, shadowed, off the screen's edge, and a flat cover (not left out).
TEST_F(DeckTest, DrawCardUnderGivesTheSameFrameAsBothCardsInFull) {
  Fonts();
  Deck(1, 0x3A5C, "\"p\"\n\"c\"\n");
  // An outline with rounded corners and a ring of half-opaque edge pixels.
  std::vector<uint16_t> alpha(size_t(kBaseW) * kBaseH, kOpaque);
  for (int y = 0; y < kBaseH; ++y)
    for (int x = 0; x < kBaseW; ++x) {
      const int ex = std::min(x, kBaseW - 1 - x), ey = std::min(y, kBaseH - 1 - y);
      if (ex + ey < 3) alpha[size_t(y) * kBaseW + x] = 0;
      else if (ex == 0 || ey == 0 || ex + ey < 5) alpha[size_t(y) * kBaseW + x] = uint16_t(0x3DEF + x);
    }
  PictureOf(DeckFolder(1, "cardalfa.tga"), kBaseW, kBaseH, alpha);
  LoadDeck(1);
  const Card down = Card(3 | CardFaceDown);
  const struct { const char* what; Card a; int x, y, lift, shadow; Card b; int bx, by, blift; } cases[] = {
      {"same place", 5, 60, 60, 0, 0, 6, 60, 60, 0},
      {"a column step", 5, 60, 40, 0, 1, 7, 60, 56, 0},
      {"a lift step", 5, 60, 40, 0, 0, 8, 60, 56, 1},
      {"face down under face up", down, 60, 40, 1, 0, 9, 61, 40, 1},
      {"face up under face down", 9, 60, 40, 0, 0, down, 60, 56, 0},
      {"cut by the screen", 5, 8, 110, 0, 1, 6, 8, 118, 0},
      {"a flat cover", 5, 60, 60, 0, 0, 6, 60, 60, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto ground = [](Frame& f) {
      for (size_t i = 0; i < f.px.size(); ++i) f.px[i] = uint16_t(i * 131 % 0x7FFF);
    };
    Frame full;
    ground(full);
    DrawCard(c.a, c.x, c.y, c.lift, c.shadow);
    DrawCard(c.b, c.bx, c.by, c.blift, 0);
    const std::vector<uint16_t> expected = full.px;
    Frame under;
    ground(under);
    DrawCardUnder(c.a, c.x, c.y, c.lift, c.shadow, c.b, c.bx, c.by, c.blift);
    const std::vector<uint16_t> alone = under.px;
    DrawCard(c.b, c.bx, c.by, c.blift, 0);
    EXPECT_EQ(under.px, expected);
    Frame first;
    ground(first);
    DrawCard(c.a, c.x, c.y, c.lift, c.shadow);
    // Something was left out, except under a flat cover.
    EXPECT_EQ(alone != first.px, c.blift >= 0);
  }
}

// A column's shadow under its first and last card, and a shadow under the card drawn with it,
// leave out what those cards overwrite; the frame is the same once they are drawn.
TEST_F(DeckTest, DrawCardCoveredShadowsGiveTheSameFrameAsDrawnInFull) {
  Fonts();
  Deck(1, 0x3A5C, "\"p\"\n\"c\"\n");
  LoadDeck(1);
  const Card down = Card(4 | CardFaceDown);
  const struct { const char* what; Card a; int x, y, lift, shadow; CardPlace covers[2]; int count; } cases[] = {
      {"a column's shadow", down, 60, 40, 0, 32, {{down, 60, 40, 0}, {7, 60, 72, 1}}, 2},
      {"a lifted card's long shadow", 5, 50, 50, 1, 20, {{6, 52, 60, 1}}, 1},
      {"a shadow under its own card", 5, 60, 60, 1, 1, {}, 0},
      {"cut by the screen", 5, 10, 100, 0, 24, {{5, 10, 100, 0}, {8, 10, 124, 0}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto draw = [&](bool covered, bool drawCovers) {
      Frame f;
      for (size_t i = 0; i < f.px.size(); ++i) f.px[i] = uint16_t(i * 131 % 0x7FFF);
      if (covered) {
        DrawCardCovered(c.a, c.x, c.y, c.lift, c.shadow, c.covers, c.count);
      } else {  // the shade of a plain scaled draw, then the card
        const int w = CardBack.width, h = CardBack.height, left = c.x - w / 2, top = c.y - h / 2;
        const Image* outline = (c.a & CardFaceDown) ? &CardAlphaMirror : &CardAlpha;
        if (c.shadow == 1) ShadeThroughImageScaled(outline, left - 1, top + 1, w, h, -6);
        else if (c.lift != 0) ShadeThroughImageScaled(outline, left - 1, top - 2, w, h + c.shadow, -6);
        else ShadeThroughImageScaled(outline, left - 3, top, w, h + c.shadow, -6);
        if (c.shadow == 1) DrawCard(c.a, c.x, c.y, c.lift, 0);
      }
      if (drawCovers)
        for (int k = 0; k < c.count; ++k) DrawCard(c.covers[k].card, c.covers[k].x, c.covers[k].y, c.covers[k].lift, 0);
      return f.px;
    };
    EXPECT_EQ(draw(true, true), draw(false, true));
    if (c.count > 0) {
      EXPECT_NE(draw(true, false), draw(false, false));  // something was left out
    }
  }
}
