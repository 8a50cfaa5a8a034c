// Key play of the Solitaire game: a said focus over the piles, picks and drops by keys under the rules of a drag, the mark.
#include "games/solitaire_keys.h"

#include <cstdlib>

#include "games/high_scores.h"
#include "games/sentences.h"
#include "games/solitaire.h"
#include "gfx/focus_mark.h"
#include "gfx/screen.h"
#include "shell/app.h"
#include "shell/key_focus.h"
#include "shell/speech.h"
#include "sound/effects.h"

namespace {

// The rows as the table shows them, top to bottom: the four foundations, the seven columns, the
// stock and the waste.
constexpr int kRows = 3;
constexpr int kRowLength[kRows] = {4, 7, 2};

void Effect(int number) { PlayEffect(number, EffectsLevel, EffectsLevel); }

int PileAt(int row, int place) {
  if (row == 0) return PileFoundation + place;
  if (row == 1) return PileColumn + place;
  return place == 0 ? PileStock : PileWaste;
}

int FocusedPile() { return PileAt(Solitaire.KeyRow, Solitaire.KeyPlace[Solitaire.KeyRow]); }

// The left edge of a pile's place on the table (its empty outline, 90 pixels wide).
int PileLeft(int pile) {
  if (pile == PileStock) return 207;
  if (pile == PileWaste) return 379;
  return 55 + 100 * (pile < PileColumn ? pile : pile - PileColumn);
}

// Up or Down to `row`: the place kept in that row when its pile lies under or over the focused
// one (so Down and Up again come back), else the pile of that row nearest across.
int PlaceBelowOrAbove(int row) {
  const SolitaireGameState& g = Solitaire;
  const int from = PileLeft(FocusedPile());
  const int kept = PileLeft(PileAt(row, g.KeyPlace[row]));
  if (kept < from + 90 && from < kept + 90) return g.KeyPlace[row];
  int best = 0;
  for (int place = 1; place < kRowLength[row]; ++place) {
    const int gap = std::abs(PileLeft(PileAt(row, place)) - from), bestGap = std::abs(PileLeft(PileAt(row, best)) - from);
    if (gap < bestGap) best = place;
  }
  return best;
}

int FaceUpCards(int column) {
  const SolitaireGameState& g = Solitaire;
  int n = 0;
  for (int i = g.TableauCount[column] - 1; i >= 0 && !(g.Tableau[column][i] & CardFaceDown); --i) ++n;
  return n;
}

// A pick takes at least one card and no more than the column shows face up.
void KeepTakeInColumn() {
  SolitaireGameState& g = Solitaire;
  const int pile = FocusedPile();
  const int most = pile >= PileColumn && pile < PileColumn + 7 ? FaceUpCards(pile - PileColumn) : 1;
  if (g.KeyTake > most) g.KeyTake = most;
  if (g.KeyTake < 1) g.KeyTake = 1;
}

void SayFocus() {
  const SolitaireGameState& g = Solitaire;
  const int pile = FocusedPile();
  if (g.KeyHolding) {
    Say(TargetSentence(g, pile, HeldSourcePile()).text);
    return;
  }
  Sentence s = PileSentence(g, pile);
  if (pile >= PileColumn && pile < PileColumn + 7 && g.KeyTake > 1)
    s.Stop().Add("Taking ").Add(TakeSentence(g, pile - PileColumn, g.KeyTake).text);
  Say(s.text);
}

void PutBack() {
  const int source = HeldSourcePile();
  Effect(3);  // as a drag let go where it began
  ReturnHeldCards();
  Solitaire.KeyHolding = 0;
  Say(BackSentence(source).text);
}

// The card rectangle DrawCard covers for a card centred at (x, y) with `lift`.
struct Box {
  int left, top, right, bottom;
};
Box CardBox(int x, int y, int lift) {
  const int w = CardBack.width, h = CardBack.height;
  const int left = x - w / 2 + 2 * lift, top = y - h / 2 - 2 * lift;
  return Box{left, top, left + w - 1, top + h - 1};
}
Box Join(const Box& a, const Box& b) {
  return Box{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
             a.bottom > b.bottom ? a.bottom : b.bottom};
}
// An empty pile's outline: 90 x 110 from its corner.
Box Outline(int left, int top) { return Box{left, top, left + 89, top + 109}; }

Box PileBox(int pile, int take) {
  const SolitaireGameState& g = Solitaire;
  const int H = Screen.height;
  if (pile == PileStock) {
    const int i = g.Stock.count - 1;
    return i < 0 ? Outline(207, H - 135) : CardBox(252 + i / 16, H - 80 - i / 16, i / 4);
  }
  if (pile == PileWaste) {
    const int n = g.Waste.count;
    if (n == 0) return Outline(379, H - 135);
    const int fanned = n < g.DrawCount ? n : g.DrawCount, i = n - 1, j = fanned - 1;
    return CardBox(424 + i / 16 + 14 * j, H - 80 - i / 16 + 14 * j, i / 4);
  }
  if (pile < PileColumn) {
    const int i = g.FoundationCount[pile] - 1, x = 100 + 100 * pile;
    return i < 0 ? Outline(55 + 100 * pile, 45) : CardBox(x + i / 16, 100 - i / 16, i / 4);
  }
  const int k = pile - PileColumn, n = g.TableauCount[k], x = 100 + 100 * k;
  if (n == 0) return Outline(55 + 100 * k, 205);
  const int first = n - (take < 1 ? 1 : take);
  return Join(CardBox(x, 260 + 16 * first, first / 4), CardBox(x, 260 + 16 * (n - 1), (n - 1) / 4));
}

}  // namespace

void SolitaireKeysBeginFrame() {
  SolitaireGameState& g = Solitaire;
  g.KeyAct = g.KeyHome = g.KeyBack = 0;
  if (PanelJustClosed(&g.KeyCovered)) Say(SolitaireScreenSentence(g).text);
  const FocusKeys k = ReadFocusKeys();
  if (g.KeyRow < 0 || g.KeyRow >= kRows) g.KeyRow = 2;
  for (int r = 0; r < kRows; ++r)
    if (g.KeyPlace[r] < 0 || g.KeyPlace[r] >= kRowLength[r]) g.KeyPlace[r] = 0;
  // The mouse took over while the keys held cards: they go back.
  if (g.KeyHolding && !FocusMarkShown) PutBack();
  if (k.state) Say(SolitaireTableSentence(g).text);
  if (k.reveal) {
    KeepTakeInColumn();
    SayFocus();
    return;
  }
  if (k.dx || k.dy) {
    const int before = FocusedPile();
    if (k.dx) {
      const int to = g.KeyPlace[g.KeyRow] + k.dx;
      if (to >= 0 && to < kRowLength[g.KeyRow]) g.KeyPlace[g.KeyRow] = to;
    } else {
      const int to = g.KeyRow + k.dy;
      if (to >= 0 && to < kRows) {
        g.KeyPlace[to] = PlaceBelowOrAbove(to);
        g.KeyRow = to;
      }
    }
    if (FocusedPile() != before) g.KeyTake = 1;
    SayFocus();
  }
  if ((k.more || k.fewer || k.home) && g.KeyHolding) Say(Sentence().Add("Holding ").Add(HeldSentence(g).text).text);
  if ((k.more || k.fewer) && !g.KeyHolding) {
    const int pile = FocusedPile();
    g.KeyTake += k.more ? 1 : -1;
    KeepTakeInColumn();
    if (pile >= PileColumn && g.TableauCount[pile - PileColumn] > 0) Say(TakeSentence(g, pile - PileColumn, g.KeyTake).text);
    else SayFocus();
  }
  g.KeyAct = k.act ? 1 : 0;
  g.KeyHome = k.home ? 1 : 0;
  g.KeyBack = k.back ? 1 : 0;
}

void SolitaireKeysPlayStep() {
  SolitaireGameState& g = Solitaire;
  if (g.SolitaireState != SolPlay || g.HeldCards.count != 0 || !(g.KeyAct || g.KeyHome)) return;
  const int pile = FocusedPile();
  if (pile == PileStock) {
    if (!g.KeyAct) return;
    if (g.Stock.count || g.Waste.count) ClickStock(1);  // as a quick double click
    else SayFocus();
    return;
  }
  if (pile == PileWaste) {
    if (g.Waste.count == 0) {
      SayFocus();
      return;
    }
    PickFromWaste(g.KeyHome);
  } else if (pile >= PileColumn) {
    const int k = pile - PileColumn, n = g.TableauCount[k];
    if (n == 0) {
      SayFocus();
      return;
    }
    KeepTakeInColumn();
    // H sends the top card home; Enter picks as many face-up cards as chosen.
    PickFromColumn(k, g.KeyHome ? n - 1 : n - g.KeyTake, g.KeyHome);
  } else {
    Say(PileSentence(g, pile).Stop().Add("Cards stay on the foundations").text);
    return;
  }
  if (g.KeyHome) {
    // Sent home (AutoMove said where), or nowhere to go: back where it came from.
    if (g.HeldCards.count) {
      const Sentence what = HeldSentence(g);
      Effect(3);
      ReturnHeldCards();
      Say(NowhereSentence(what.text).text);
    }
    return;
  }
  g.KeyHolding = 1;
  Say(PickedSentence(g).text);
}

void SolitaireKeysHeldStep() {
  SolitaireGameState& g = Solitaire;
  if (!g.HeldCards.count) {
    g.KeyHolding = 0;
    return;
  }
  const int pile = FocusedPile(), source = HeldSourcePile();
  if (g.KeyBack || (g.KeyAct && pile == source)) {
    PutBack();
    return;
  }
  if (!g.KeyAct) return;
  const Sentence what = HeldSentence(g);
  const int went = DropHeldCardsOn(pile);
  g.KeyHolding = 0;
  g.KeyTake = 1;
  if (went < 0) Say(RefusedSentence(what.text, pile, source).text);
  else Say(MovedSentence(what.text, went, went < PileColumn ? g.ScorePopup.value : 0).text);
}

void SolitaireKeysHeldPlace(int* x, int* y) {
  const SolitaireGameState& g = Solitaire;
  const int pile = FocusedPile();
  if (pile == PileStock) *x = 252, *y = Screen.height - 80;
  else if (pile == PileWaste) *x = 424, *y = Screen.height - 80;
  else if (pile < PileColumn) *x = 100 + 100 * pile, *y = 100;
  else *x = 100 + 100 * (pile - PileColumn), *y = 260 + 16 * g.TableauCount[pile - PileColumn];
}

void SolitaireKeysEndFrame() {
  if (OptionsOpen) Solitaire.KeyCovered = 1;
  // A frame the panel or the name entry is about to freeze behind it keeps no mark.
  if (!FocusMarkShown || OptionsOpen || HighScoreOfferDue()) return;
  const SolitaireGameState& g = Solitaire;
  if (g.KeyHolding && g.HeldCards.count) {
    int x, y;
    SolitaireKeysHeldPlace(&x, &y);
    const int h = g.HeldCards.count;
    const Box b = Join(CardBox(x, y, 10), CardBox(x + (h - 1) / 16, y + 16 * (h - 1), (h - 1) / 4 + 10));
    DrawFocusMark(b.left, b.top, b.right, b.bottom);
    return;
  }
  const Box b = PileBox(FocusedPile(), g.KeyTake);
  DrawFocusMark(b.left, b.top, b.right, b.bottom);
}
