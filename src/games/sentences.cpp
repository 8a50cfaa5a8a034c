// What the game says: every sentence of the speech is built here, from the card names, the piles and the results.
#include "games/sentences.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "games/poker_hands.h"

namespace {

bool IsFaceDown(Card c) { return (c & CardFaceDown) != 0; }

}  // namespace

// Appends what still fits and drops the rest without a sign; one byte of kCapacity is kept for the
// terminator. A null part adds nothing. Returning the sentence itself lets the builders below
// chain their calls, and since they all end here, this is where the length limit is kept.
Sentence& Sentence::Add(const char* part) {
  if (!part) return *this;
  const size_t room = kCapacity - 1 - length;
  const size_t n = std::strlen(part) < room ? std::strlen(part) : room;
  std::memcpy(text + length, part, n);
  length += n;
  text[length] = '\0';
  return *this;
}

Sentence& Sentence::Format(const char* format, ...) {
  // One formatted piece is cut at 255 characters, before Add applies the room left in the
  // sentence. Text that may be longer should go through Add directly.
  char part[256];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(part, sizeof part, format, ap);
  va_end(ap);
  return Add(part);
}

// Writes the value with a comma between groups of three digits. 5002000 has seven digits, so
// commas go in before index 1 (six digits left) and index 4 (three left): "5,002,000". The longest
// int takes 14 characters, which fits the buffer.
Sentence& Sentence::Number(int value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", value);
  char out[24];
  size_t n = 0;
  const char* d = digits;
  // The minus sign is copied before counting; counted as a digit it would turn -123 into "-,123".
  if (*d == '-') out[n++] = *d++;
  const size_t count = std::strlen(d);
  for (size_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) out[n++] = ',';
    out[n++] = d[i];
  }
  out[n] = '\0';
  return Add(out);
}

Sentence& Sentence::CardName(Card card) {
  // The face-down bit is dropped, so a hidden card is named like an open one. Callers that must
  // not give a card away have to test the flag themselves.
  const Card id = card & ~CardFaceDown;
  if (id == 52 || id == 53) return Add("Wild card");
  if (id < 0 || id >= 52) return Add("a card");
  // "Queen of Hearts" as said in a sentence: the suit in small letters.
  char name[32];
  // The name is changed below, so it is done on a copy and the shared table keeps its capitals.
  std::memcpy(name, CardNames[id], sizeof name);
  name[sizeof name - 1] = '\0';
  // " of " is four characters long, so suit[4] is the first letter of the suit; the shift expects
  // a capital there.
  if (char* suit = std::strstr(name, " of ")) suit[4] = static_cast<char>(suit[4] - 'A' + 'a');
  return Add(name);
}

// Adds nothing to an empty sentence, so no text starts with a comma.
Sentence& Sentence::Comma() { return length ? Add(", ") : *this; }

// Closes the sentence so that another can follow: "Waste, empty" gets ". ", while text ending in
// "!" or "." gets only the space. An empty or already closed sentence stays as it is, so calling
// this twice does no harm.
Sentence& Sentence::Stop() {
  if (!length) return *this;
  const char last = text[length - 1];
  if (last == ' ' && length >= 2 && (text[length - 2] == '.' || text[length - 2] == '!')) return *this;
  return Add(last == '.' || last == '!' ? " " : ". ");
}

// A face-down card is placed but not named, so the speech tells no more than the table shows.
// Cells count from 0 in rows of five: cell 7 is row 2 card 3.
Sentence GridCardSentence(Card card, bool faceUp, bool picked, int cell) {
  Sentence s;
  if (faceUp) s.CardName(card).Add(", face up");
  else s.Add("Face down");
  s.Format(", row %d card %d", cell / 5 + 1, cell % 5 + 1);
  if (picked) s.Add(", picked");
  return s;
}

Sentence ColumnSentence(int column, const Card* cards, int count) {
  Sentence s;
  s.Format("Column %d", column + 1);
  if (count <= 0) return s.Add(", empty");
  // Hidden cards lie at the start of the array. The count stops at the first face-up card, and
  // everything from there on is taken as the open run.
  int hidden = 0;
  while (hidden < count && IsFaceDown(cards[hidden])) ++hidden;
  const int faceUp = count - hidden;
  if (faceUp == 0) return s.Format(", %d hidden", hidden);
  // The top card, last in the array, comes first because it is the one most in play; the run is
  // then named from its deepest open card. With 7 cards and 4 hidden, that is cards[6], then "run
  // of 3 from" cards[4], then "4 hidden".
  s.Comma().CardName(cards[count - 1]);
  if (faceUp > 1) s.Format(", run of %d from ", faceUp).CardName(cards[hidden]);
  if (hidden > 0) s.Format(", %d hidden", hidden);
  return s;
}

Sentence StockSentence(int count, int wasteCount) {
  Sentence s;
  s.Add("Stock");
  if (count > 0) return s.Format(", %d card%s", count, count == 1 ? "" : "s");
  s.Add(", empty");
  // The waste is mentioned only once the stock is empty, and only when it has cards to turn back.
  if (wasteCount > 0) s.Add(", the waste turns back");
  return s;
}

Sentence WasteSentence(const Card* cards, int count) {
  Sentence s;
  s.Add("Waste");
  if (count <= 0) return s.Add(", empty");
  // The last card in the array is the top of the pile.
  s.Comma().CardName(cards[count - 1]);
  return s.Format(", %d card%s", count, count == 1 ? "" : "s");
}

Sentence FoundationSentence(int foundation, const Card* cards, int count) {
  Sentence s;
  s.Format("Foundation %d", foundation + 1);
  if (count <= 0) return s.Add(", empty");
  return s.Comma().CardName(cards[count - 1]);
}

Sentence HandName(int handType) {
  Sentence s;
  // Type 0 is answered here, so the table's "NOHAND" is not spoken as one word.
  if (handType <= 0 || handType >= kHandTypes) return s.Add("No hand");
  // "TWO PAIR" as said: its first letter a capital, the rest small.
  char name[32];
  std::memcpy(name, HandNames[handType], sizeof name);
  name[sizeof name - 1] = '\0';
  // Starts at 1 to keep the first capital: "FOUR OF A KIND" becomes "Four of a kind".
  for (size_t i = 1; name[i]; ++i)
    if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
  return s.Add(name);
}

// Reads like "Flush, pays 250. Bank 5,250".
Sentence HandResultSentence(int handType, int pay, int bank) {
  Sentence s = HandName(handType);
  s.Add(", pays ").Number(pay).Add(". Bank ").Number(bank);
  return s;
}

Sentence HighScoreEntrySentence(int score, int place, const char* initials) {
  Sentence s;
  // The place is spoken as passed, so it must already count from 1, unlike table entries, which
  // run from 0 for the lowest. Exactly three initials are read, and no terminator is needed after
  // them.
  s.Add("High score ").Number(score).Format(", place %d of 10. Initials %c %c %c", place, initials[0], initials[1],
                                           initials[2]);
  return s.Add(": Left and Right choose a letter, Up and Down change it, Enter keeps them");
}

Sentence InitialsLetterSentence(int cursor, char letter) {
  Sentence s;
  return s.Format("Letter %d, %c", cursor + 1, letter);
}

Sentence InitialsKeptSentence(const char* initials) {
  Sentence s;
  return s.Format("Kept %c %c %c", initials[0], initials[1], initials[2]);
}

// ---- the Tavro table ----------------------------------------------------------------------------

namespace {

// An occupied cell still flagged CellDropping counts as empty, so its card is not announced early.
bool InGrid(const GridCell& c) { return (c.flags & CellOccupied) && !(c.flags & CellDropping); }

// Appends to the caller's sentence and returns that same sentence; the small "row" suits the
// middle of a sentence.
Sentence& Position(Sentence& s, int cell) { return s.Format("row %d card %d", cell / 5 + 1, cell % 5 + 1); }

// The singular is for exactly 1, so none picked reads "0 cards picked".
Sentence& Cards(Sentence& s, int count, const char* one, const char* many) {
  return s.Format("%d %s", count, count == 1 ? one : many);
}

}  // namespace

Sentence GridCellSentence(const TavroGameState& t, int cell) {
  // The cell must be 0 to 24; it is used as an index before anything else is tested.
  const GridCell& c = t.Grid[cell];
  if (!InGrid(c)) {
    Sentence s;
    s.Format("Row %d card %d, empty", cell / 5 + 1, cell % 5 + 1);
    return s;
  }
  return GridCardSentence(c.card, (c.flags & CellFaceUp) != 0, (c.flags & CellSelected) != 0, cell);
}

Sentence DealSentence(const TavroGameState& t) {
  Sentence s;
  // Says what the button would do now, or what is still needed: one picked card is enough in
  // RevealSelect, five are needed in HandSelect.
  switch (t.TavroState) {
    case RevealSelect:
      if (t.SelectedCount >= 1) return Cards(s.Add("Deal, turns over "), t.SelectedCount, "card", "cards");
      return s.Add("Deal: pick 1 to 13 cards to turn over first");
    case HandSelect:
      if (t.SelectedCount >= 5) return s.Add("Deal, plays the hand");
      return s.Format("Deal: pick 5 cards first, %d picked", t.SelectedCount);
    case ShowResult: return s.Add("Deal, the next hand");
    case GameOver: return s.Add("Deal: the game is over");
    default: return s.Add("Deal: the cards are still coming");
  }
}

Sentence PickSentence(bool picked, bool refused, int count, int limit) {
  Sentence s;
  // A refusal is tested first, so picked has no effect on the words then.
  if (refused) return s.Format("No more: %d of %d picked", count, limit);
  return s.Format("%s, %d of %d", picked ? "Picked" : "Put back", count, limit);
}

Sentence TavroPromptSentence(const TavroGameState& t) {
  Sentence s;
  // The win comes before the state, since a won game may still be in a state whose prompt would
  // ask for more cards.
  if (TavroGameWon(t)) return s.Add("You're a winner. Start New Game plays again");
  switch (t.TavroState) {
    case RevealSelect: return s.Add("Pick 1 to 13 cards to turn over, then deal");
    case HandSelect: return s.Add("Pick 5 cards for a poker hand, then deal");
    case ShowResult: return s.Add("Deal starts the next hand");
    case GameOver: return s.Add("Game over");
    default: return s.Add("Dealing");
  }
}

Sentence DealtSentence(const TavroGameState& t) {
  Sentence s;
  s.Add("New hand. Bank ").Number(t.Points).Stop();
  // The prompt is a temporary that lives until the end of this statement, and Add copies its text,
  // so nothing points into it afterwards. The other sentences joined through .text rely on the
  // same.
  return s.Add(TavroPromptSentence(t).text);
}

Sentence TurnedSentence(const TavroGameState& t) {
  Sentence s;
  s.Add("Turned over: ");
  // Puts the commas between names only; the count of open cards is not known beforehand.
  bool first = true;
  for (const GridCell& c : t.Grid) {
    if (!(c.flags & CellFaceUp)) continue;
    if (!first) s.Add(", ");
    s.CardName(c.card);
    first = false;
  }
  return s.Stop().Add(TavroPromptSentence(t).text);
}

Sentence TavroEndSentence(const TavroGameState& t, bool won) {
  Sentence s;
  s.Add(won ? "You're a winner! Bank " : "Game over. Bank ").Number(t.Points);
  return s;
}

Sentence TavroScreenSentence(const TavroGameState& t) {
  Sentence s;
  s.Add("Tavro. Bank ").Number(t.Points).Stop();
  return s.Add(TavroPromptSentence(t).text);
}

Sentence TavroTableSentence(const TavroGameState& t) {
  Sentence s;
  // A bank of 7000 reads "Bank 7,000, to win 4,995,000".
  s.Add("Bank ").Number(t.Points).Add(", to win ").Number(5002000 - t.Points).Add(", risk ");
  s.Number(t.RiskLevel).Add(" points").Stop();
  switch (t.TavroState) {
    case RevealSelect: {
      Cards(s.Add("To turn over: "), t.SelectedCount, "card picked", "cards picked");
      // Picks are read by position alone, because the cards to turn over are still hidden from the
      // player.
      for (int i = 0; i < 25; ++i)
        if (t.Grid[i].flags & CellSelected) Position(s.Add(", "), i);
      return s.Stop().Add(TavroPromptSentence(t).text);
    }
    case HandSelect: {
      int faceUp = 0;
      for (int i = 0; i < 25; ++i) {
        if (!InGrid(t.Grid[i]) || !(t.Grid[i].flags & CellFaceUp)) continue;
        // The counter does two jobs: its old value chooses between the heading for the first card
        // and a comma for later ones, and zero after the loop means that no card was open.
        s.Add(faceUp++ ? ", " : "Face up: ").CardName(t.Grid[i].card).Add(" at ");
        Position(s, i);
      }
      if (!faceUp) s.Add("No card face up");
      s.Stop().Format("Picked %d of 5", t.SelectedCount);
      for (int i = 0; i < 25; ++i) {
        const GridCell& c = t.Grid[i];
        if (!(c.flags & CellSelected)) continue;
        s.Add(", ");
        // An open pick is named, a face-down one is given by its place, so picking does not reveal
        // it.
        if (c.flags & CellFaceUp) s.CardName(c.card);
        else Position(s.Add("face down at "), i);
      }
      return s.Stop().Add(TavroPromptSentence(t).text);
    }
    case ShowResult: {
      s.Add("Hand: ");
      for (int i = 0; i < 5; ++i) (i ? s.Add(", ") : s).CardName(t.HandSlots[i].card);
      // PayHand adds the win to Points as it sets LastWin, so the bank spoken here already
      // includes the pay.
      return s.Stop().Add(HandResultSentence(t.HandResult, t.LastWin, t.Points).text);
    }
    default: return s.Add(TavroPromptSentence(t).text);
  }
}

// ---- the Solitaire table ------------------------------------------------------------------------

Sentence PileSentence(const SolitaireGameState& g, int pile) {
  if (pile == PileStock) return StockSentence(g.Stock.count, g.Waste.count);
  if (pile == PileWaste) return WasteSentence(g.Waste.cards, g.Waste.count);
  if (pile >= PileColumn && pile < PileColumn + 7)
    return ColumnSentence(pile - PileColumn, g.Tableau[pile - PileColumn], g.TableauCount[pile - PileColumn]);
  // Foundations are piles 0 to 3. A value that matched nothing above reads as foundation 0, which
  // keeps the index in range.
  const int k = pile >= 0 && pile < 4 ? pile : 0;
  return FoundationSentence(k, g.Foundations[k], g.FoundationCount[k]);
}

Sentence TakeSentence(const SolitaireGameState& g, int column, int take) {
  Sentence s;
  const int n = g.TableauCount[column];
  // Taking one card, or more than the column holds, names just the top card. The column must not
  // be empty, as index n - 1 is read.
  if (take <= 1 || n < take) return s.Add("1 card, ").CardName(g.Tableau[column][n - 1]);
  // Names the deepest card of the run: taking 3 of 8 reads index 5.
  return s.Format("%d cards, from ", take).CardName(g.Tableau[column][n - take]);
}

Sentence HeldSentence(const SolitaireGameState& g) {
  Sentence s;
  // cards[0] is the card the held run starts from. It is read even for a count of 0, so call this
  // only while cards are held, as SolitaireTableSentence does.
  if (g.HeldCards.count <= 1) return s.CardName(g.HeldCards.cards[0]);
  return s.Format("%d cards from ", g.HeldCards.count).CardName(g.HeldCards.cards[0]);
}

Sentence PileName(int pile) {
  Sentence s;
  if (pile == PileStock) return s.Add("the stock");
  if (pile == PileWaste) return s.Add("the waste");
  // Stock and waste are answered above, before this open-ended test can take them for columns.
  if (pile >= PileColumn) return s.Format("column %d", pile - PileColumn + 1);
  return s.Format("foundation %d", pile + 1);
}

Sentence PickedSentence(const SolitaireGameState& g) {
  Sentence s;
  return s.Add("Picked ").Add(HeldSentence(g).text);
}

Sentence TargetSentence(const SolitaireGameState& g, int pile, int source) {
  Sentence s = PileSentence(g, pile);
  // The source is tested first, so the pile the cards came from is not judged as fitting or not.
  if (pile == source) return s.Add(", where they came from");
  // HeldCardsFit receives the pile but not g, so g has to be the running game for the two halves
  // to agree.
  return s.Add(HeldCardsFit(pile) ? ", fits" : ", does not fit");
}

Sentence MovedSentence(const char* what, int pile, int points) {
  Sentence s;
  s.Add(what).Add(" to ").Add(PileName(pile).text);
  // A move that earns nothing, or loses points, leaves the points unsaid.
  if (points > 0) s.Format(", %d points", points);
  return s;
}

// Builds two sentences, such as "Queen of Hearts does not go on column 2. Back on the waste".
Sentence RefusedSentence(const char* what, int pile, int source) {
  Sentence s;
  s.Add(what).Add(" does not go on ").Add(PileName(pile).text).Stop();
  return s.Add(BackSentence(source).text);
}

Sentence BackSentence(int source) {
  Sentence s;
  return s.Add("Back on ").Add(PileName(source).text);
}

Sentence NowhereSentence(const char* what) {
  Sentence s;
  return s.Add(what).Add(" has nowhere to go");
}

Sentence StockTurnSentence(int turned, Card top, int playThrough, bool wasteBack) {
  Sentence s;
  // When the waste turns back, no card was turned, so turned and top are ignored.
  if (wasteBack) return s.Format("The waste turns back into the stock, play through %d", playThrough);
  s.Format("Turned %d card%s, ", turned, turned == 1 ? "" : "s").CardName(top);
  return s.Add(" on the waste");
}

Sentence SolitaireDealtSentence(const SolitaireGameState& g) {
  Sentence s;
  s.Add("Cards dealt");
  // Stop runs before each column and so closes the part before it; the last column is closed by
  // the Stop after the loop.
  for (int k = 0; k < 7; ++k) s.Stop().Add(ColumnSentence(k, g.Tableau[k], g.TableauCount[k]).text);
  return s.Stop().Add(StockSentence(g.Stock.count, g.Waste.count).text);
}

Sentence SolitaireWinSentence(int score) {
  Sentence s;
  return s.Add("You're a winner! Score ").Number(score);
}

Sentence SolitaireScreenSentence(const SolitaireGameState& g) {
  Sentence s;
  // The range test relies on the enum order: states placed between SolNewDeal and SolFillStock
  // count as dealing, when the score and piles are left out.
  if (g.SolitaireState == SolSetup || (g.SolitaireState >= SolNewDeal && g.SolitaireState <= SolFillStock))
    return s.Add("Solitaire. Dealing");
  s.Add("Solitaire. Score ").Number(g.TotalScore).Stop();
  return s.Add(StockSentence(g.Stock.count, g.Waste.count).text);
}

Sentence SolitaireTableSentence(const SolitaireGameState& g) {
  Sentence s;
  s.Add("Score ").Number(g.TotalScore).Format(", play through %d, %d points a card", g.PlayThrough, PointsPerCard());
  s.Stop().Add(StockSentence(g.Stock.count, g.Waste.count).text);
  s.Stop().Add(WasteSentence(g.Waste.cards, g.Waste.count).text);
  for (int k = 0; k < 4; ++k) s.Stop().Add(FoundationSentence(k, g.Foundations[k], g.FoundationCount[k]).text);
  for (int k = 0; k < 7; ++k) s.Stop().Add(ColumnSentence(k, g.Tableau[k], g.TableauCount[k]).text);
  // Held cards come last, so they are the first words lost if the whole table outgrows the
  // sentence. Their source comes from HeldSourcePile, not from g.
  if (g.HeldCards.count > 0) s.Stop().Add("Holding ").Add(HeldSentence(g).text).Add(" from ").Add(PileName(HeldSourcePile()).text);
  return s;
}

// ---- the menus ----------------------------------------------------------------------------------

Sentence ControlSentence(const char* label, ControlState state) {
  Sentence s;
  while (label && *label == ' ') ++label;
  // Leading spaces of the label are skipped above; a null label leaves only the state.
  s.Add(label);
  switch (state) {
    case ControlState::Selected: return s.Add(", selected");
    case ControlState::Unavailable: return s.Add(", not available");
    case ControlState::InUse: return s.Add(", in use");
    case ControlState::Playing: return s.Add(", playing");
    default: return s;
  }
}

Sentence ValueSentence(const char* rowLabel, const char* value) {
  Sentence s;
  s.Add(rowLabel);
  // Removes a closing colon, so "Deck:" with value "3" reads "Deck 3". Length and terminator
  // change together, because Add writes at length. The length test keeps an empty label from being
  // read before its start.
  if (s.length && s.text[s.length - 1] == ':') s.text[--s.length] = '\0';
  return s.Add(" ").Add(value);
}

Sentence RiskLevelSentence(int value, int points) {
  Sentence s;
  return s.Format("Point Risk Level %d, ", value).Number(points).Add(" points");
}

Sentence SwitchSentence(const char* gameName) {
  Sentence s;
  return s.Add("Play ").Add(gameName);
}

Sentence PointerStyleSentence(int set) {
  Sentence s;
  // Sets count from 0 but are spoken from 1; PickerEntrySentence speaks its number unchanged.
  return s.Format("Pointer style %d", set + 1);
}

Sentence PickerEntrySentence(const char* item, int number) {
  Sentence s;
  return s.Add(item).Format(" %d", number);
}

Sentence TrackSentence(const char* fileName, size_t length) {
  Sentence s;
  char name[256];
  size_t n = 0;
  // Stops at the first dot, so "one.two.mp3" reads "one". The length bounds the read, so the name
  // need not be terminated, and n + 1 keeps room for the terminator.
  while (n < length && n + 1 < sizeof name && fileName[n] && fileName[n] != '.') {
    name[n] = fileName[n];
    ++n;
  }
  name[n] = '\0';
  return s.Add(name);
}

Sentence ScreenSentence(const char* title, const char* focused) {
  Sentence s;
  // Stop parts the title from the focused item, and adds nothing when the title is empty.
  return s.Add(title).Stop().Add(focused);
}
