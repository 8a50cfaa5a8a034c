// Solitaire scoring and display: points per card, the score popup and suit animation, the table.
#include <cstdio>

#include "games/screen_layout.h"
#include "games/solitaire.h"
#include "games/solitaire_keys.h"
#include "gfx/blitters.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "scene/scene_objects.h"
#include "shell/input.h"
#include "sound/effects.h"

namespace {

// Scores foundation cards and paints the Solitaire table from the global Solitaire state.
// ScoreCard adds the points and fills the single popup record, which StepScorePopup then uses up
// frame by frame. DrawSolitaire works back to front: empty outlines, then each pile's shadow
// before its cards, bottom card first, and the held cards last so that they lie over everything.
// It leaves the piles as they are but records ColumnExtent for the hit tests.
constexpr const char* kScoreAnimations[4] = {"ScoreSpade", "ScoreHeart", "ScoreClub", "ScoreDiamond"};

// Darkens (or lightens) a w x h area through the card outline, leaving out what the `count`
// cards at `covers`, drawn later, overwrite.
void PileShade(int x, int y, int w, int h, int strength, const CardPlace* covers = nullptr, int count = 0) {
  if (!CardAlpha.pixels) return;
  MaskCover holes[4];
  int n = 0;
  for (int k = 0; k < count && n < 4; ++k)
    if (CardCoverOf(covers[k], &holes[n])) ++n;
  ShadeThroughImageScaled(&CardAlpha, x, y, w, h, strength, holes, n);
}

void DrawNumber(int value, int x, int y) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  DrawText(text, x, y);
}

// Stock and waste piles share the shadow rule: (90 + n/2) x (110 + n/8), strength -3.
void PileShadow(int left, int top, int n, const CardPlace* covers, int count) {
  // The right edge stays at left + 90 while the shadow widens to the left as the pile grows. With
  // 24 cards and left 203 it starts at x 191, 3 pixels lower, and measures 102 x 113.
  PileShade(left - n / 2, top + n / 8, 90 + n / 2, 110 + n / 8, -3, covers, count);
}

}  // namespace

int PointsPerCard() {
  // With DrawCount 3 a card earns 30 in play-through 0, 12 in play-through 6 and 3 in play-through
  // 9. From 10 on the factor would be zero or negative, so DrawCount is the floor.
  return Solitaire.PlayThrough < 10 ? (10 - Solitaire.PlayThrough) * Solitaire.DrawCount : Solitaire.DrawCount;
}

void ScoreCard(int x, int y, int suit) {
  const int pts = PointsPerCard();
  PlayEffect(8, EffectsLevel, EffectsLevel);
  Solitaire.ScorePopup.value = pts;
  Solitaire.TotalScore += pts;
  Solitaire.ScorePopup.y = y + 20;
  // y doubles as the popup's lifetime: at y 100 it lasts 100 frames, starting at 120 and rising 2
  // pixels a frame to -80, past the top edge. Another award before then overwrites the popup,
  // though TotalScore keeps both.
  Solitaire.ScorePopup.frames = y;
  Solitaire.ScorePopup.x = x;
  if (suit >= 1 && suit <= 4) StartInstance(kScoreAnimations[suit - 1], x, y - 20, AnimLoop, 0, -6, 2 * (y / 6));
}

void DrawScoreTexts() {
  SetTextShadow(0, 0, 0);
  SetTextBlend(1);
  SetFont(0, 20, 20, 20);
  if (Solitaire.TotalScore != 0) {
    DrawText("Total Score", kSolLabelX, kSolTotalScoreY);
    DrawNumber(Solitaire.TotalScore, kSolValueX, kSolTotalScoreY + kSolValueDrop);
  }
  DrawText("Play Through", kSolLabelX, kSolPlayThroughY);
  DrawNumber(Solitaire.PlayThrough, kSolValueX, kSolPlayThroughY + kSolValueDrop);
  DrawText("Pts Per Card", kSolLabelX, kSolPointsPerCardY);
  DrawNumber(PointsPerCard(), kSolValueX, kSolPointsPerCardY + kSolValueDrop);
}

void StepScorePopup() {
  if (Solitaire.ScorePopup.frames <= 0) return;
  Solitaire.ScorePopup.frames -= 1;
  SetTextShadow(0, 0, 0);
  SetTextBlend(1);
  char text[16];
  std::snprintf(text, sizeof text, "%d", Solitaire.ScorePopup.value);
  SetFont(3, 40, 40, 40);
  // Measured after SetFont, so that the width is that of the text drawn. The dark copy goes down
  // first, one pixel right and lower, as the light one's shadow.
  const int width = MeasureText(text);
  DrawText(text, Solitaire.ScorePopup.x - width / 2 + 1, Solitaire.ScorePopup.y + 1);
  SetFont(3, 250, 250, 250);
  DrawText(text, Solitaire.ScorePopup.x - width / 2, Solitaire.ScorePopup.y);
  Solitaire.ScorePopup.y -= 2;
}

void DrawSolitaire() {
  const int H = Screen.height;

  // Outlines of the empty piles.
  for (int k = 0; k < 4; ++k)
    if (Solitaire.FoundationCount[k] == 0) PileShade(55 + 100 * k, 45, 90, 110, -1);
  if (Solitaire.Stock.count == 0) PileShade(207, H - 135, 90, 110, -1);
  if (Solitaire.Waste.count == 0) PileShade(379, H - 135, 90, 110, -1);
  for (int k = 0; k < 7; ++k)
    if (Solitaire.TableauCount[k] == 0) PileShade(55 + 100 * k, 205, 90, 110, -1);

  // Foundations.
  for (int k = 0; k < 4; ++k) {
    const int x = 100 + 100 * k;
    const int n = Solitaire.FoundationCount[k];
    if (n > 0) {
      // Piles lean a pixel right and up per 16 cards and lift a step per 4: with 13 cards the top
      // index is 12, so no lean and lift 3. This place must match the last DrawCard below, or the
      // shadow is left out in the wrong spot.
      const CardPlace top{Solitaire.Foundations[k][n - 1], x + (n - 1) / 16, 100 - (n - 1) / 16, (n - 1) / 4};
      PileShade(x - 49 - n / 2, 45 + n / 8, 90 + n / 2, 110 + n / 8, -3, &top, 1);
    }
    for (int i = 0; i < n; ++i) {
      if (i + 1 < n)  // the next card hides most of this one
        DrawCardUnder(Solitaire.Foundations[k][i], x + i / 16, 100 - i / 16, i / 4, 0, Solitaire.Foundations[k][i + 1],
                      x + (i + 1) / 16, 100 - (i + 1) / 16, (i + 1) / 4);
      else
        DrawCard(Solitaire.Foundations[k][i], x + i / 16, 100 - i / 16, i / 4, 0);
    }
  }

  // Columns, fanned downwards 16 pixels per card.
  for (int k = 0; k < 7; ++k) {
    const int x = 100 + 100 * k;
    const int n = Solitaire.TableauCount[k];
    if (n >= 2) {  // the column's shadow, under its first and last card
      const CardPlace ends[2] = {{Solitaire.Tableau[k][0], x, 260, 0},
                                 {Solitaire.Tableau[k][n - 1], x, 260 + 16 * (n - 1), (n - 1) / 4}};
      // 16 * n - 16 is the distance from the first card to the last, 80 for six cards, so one
      // shadow spans the fan.
      DrawCardCovered(Solitaire.Tableau[k][0], x, 260, 0, 16 * n - 16, ends, 2);
    }
    const int shadow = k < 2 ? 1 : 0;
    for (int i = 0; i < n; ++i) {
      if (i + 1 < n)  // the next card hides all but this one's top
        DrawCardUnder(Solitaire.Tableau[k][i], x, 260 + 16 * i, i / 4, shadow, Solitaire.Tableau[k][i + 1], x,
                      260 + 16 * (i + 1), (i + 1) / 4);
      else
        DrawCard(Solitaire.Tableau[k][i], x, 260 + 16 * i, i / 4, shadow);
    }
    // An empty column still gets 110, the height of its outline; six cards give 206.
    Solitaire.ColumnExtent[k] = 16 * n + 110;
  }

  // Stock.
  if (Solitaire.Stock.count > 0) {
    const int i = Solitaire.Stock.count - 1;
    const CardPlace top{Solitaire.Stock.cards[i], 252 + i / 16, H - 80 - i / 16, i / 4};
    PileShadow(203, H - 135, Solitaire.Stock.count, &top, 1);
  }
  for (int i = 0; i < Solitaire.Stock.count; ++i) {
    if (i + 1 < Solitaire.Stock.count)
      DrawCardUnder(Solitaire.Stock.cards[i], 252 + i / 16, H - 80 - i / 16, i / 4, 0, Solitaire.Stock.cards[i + 1],
                    252 + (i + 1) / 16, H - 80 - (i + 1) / 16, (i + 1) / 4);
    else
      DrawCard(Solitaire.Stock.cards[i], 252 + i / 16, H - 80 - i / 16, i / 4, 0);
  }

  // Waste: the last DrawCount cards fanned to the lower right.
  const int n = Solitaire.Waste.count;
  // With 5 cards and DrawCount 3, cards 2, 3 and 4 are fanned by 0, 14 and 28 pixels and the first
  // two stay in the pile. PileBox in solitaire_keys.cpp repeats this arithmetic for the focus
  // mark, so the two must change together.
  const int fanned = n < Solitaire.DrawCount ? n : Solitaire.DrawCount;
  if (n > 0) {  // under the fanned cards
    CardPlace fan[4];
    int count = 0;
    for (int j = 0; j < fanned && count < 4; ++j) {
      const int i = n - fanned + j;
      fan[count++] = {Solitaire.Waste.cards[i], 424 + i / 16 + 14 * j, H - 80 - i / 16 + 14 * j, i / 4};
    }
    PileShadow(375, H - 135, n, fan, count);
  }
  for (int i = 0; i < n - fanned; ++i) DrawCard(Solitaire.Waste.cards[i], 424 + i / 16, H - 80 - i / 16, i / 4, 0);
  for (int j = 0; j < fanned; ++j) {
    const int i = n - fanned + j;
    DrawCard(Solitaire.Waste.cards[i], 424 + i / 16 + 14 * j, H - 80 - i / 16 + 14 * j, i / 4, 0);
  }

  // Held cards.
  const int h = Solitaire.HeldCards.count;
  if (h == 0) return;
  int mx = MouseState.frameX, my = MouseState.frameY;
  if (Solitaire.KeyHolding) SolitaireKeysHeldPlace(&mx, &my);  // held by the keys over the focused pile
  if (Solitaire.SolitaireState == SolToStock) {
    DrawCard(Solitaire.HeldCards.cards[0], 424, H - 80, 10, 1);
    for (int i = 1; i < h; ++i) DrawCard(Solitaire.HeldCards.cards[i], 424 + i / 16, H - 80 - i / 16, i / 4 + 10, 0);
  } else if (Solitaire.MoveSource == FromStock) {
    // Cards from the stock spread out left of the pointer: three of them sit 48, 32 and 16 pixels
    // before it.
    DrawCard(Solitaire.HeldCards.cards[0], mx - 16 * h, my, 10, 1);
    for (int i = 1; i < h; ++i) DrawCard(Solitaire.HeldCards.cards[i], mx + 16 * (i - h) + i / 16, my, i / 4 + 10, 0);
  } else {
    // This call carries the shadow for the whole run, 16 pixels per card. The loop then draws
    // every card without one, the first included, so the shadow lies beneath them all.
    DrawCard(Solitaire.HeldCards.cards[0], mx, my, 10, 16 * h);
    for (int i = 0; i < h; ++i) DrawCard(Solitaire.HeldCards.cards[i], mx + i / 16, my + 16 * i, i / 4 + 10, 0);
  }
}
