// The Tavro game: frame step, states, the grid and hand row, score panel, payout column and prompts.
#include "games/tavro.h"

#include <cstdio>

#include "display/cursors.h"
#include "games/menu_images.h"
#include "games/poker_hands.h"
#include "games/screen_layout.h"
#include "gfx/blitters.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "scene/location.h"
#include "scene/scene_objects.h"
#include "shell/app.h"
#include "shell/input.h"
#include "shell/ticks.h"
#include "sound/channels.h"
#include "sound/effects.h"

// Runs Tavro as a state machine that takes one step per RunTavroFrame call. A hand goes from
// NewHand through 25 Dealing frames to RevealSelect, HandSelect and ShowResult, then back to
// NewHand; the winning total and an empty bank are checked before the state step. DealButton and
// DrawGrid both draw and read the click, so the select steps set SelectionEnabled and SelectLimit
// before calling them. The grid flags carry the choice from DrawGrid through CommitSelection to
// BuildHand, which moves the chosen cards to HandSlots.
int TavroState = NewGame;
int Points = 0;
int BestPoints = 0;
int RiskLevel = 10;
int RevealCount = 0;
int SelectLimit = 0;
int SelectedCount = 0;
int DealPosition = 0;
int HandResult = 0;
int LastWin = 0;
int ResultFrames = 0;
int PromptReveal = 0;
int GameOverFrames = 0;
int SelectionEnabled = 0;
int DealCounter = 0;
int HandTotals[11] = {};
const int RiskLevels[10] = {10, 25, 50, 100, 150, 200, 250, 500, 750, 1000};
GridCell Grid[25] = {};
HandSlot HandSlots[5] = {};

namespace {

constexpr int kWinningPoints = 5000000;
// Used only for the amount shown as still to go; kWinningPoints decides the win.
constexpr int kPointsGoal = 5002000;
constexpr int kFrameMs = 33;
constexpr int kGameOverFrames = 60;

uint32_t previousFrameTick = 0;

int ScreenW() { return Screen.width; }
int ScreenH() { return Screen.height; }

void Effect(int number) { PlayEffect(number, EffectsLevel, EffectsLevel); }

// Cell 7 is in column 2 of row 1, so its home is (246, 170).
int HomeX(int cell) { return 60 + 93 * (cell % 5); }
int HomeY(int cell) { return 60 + 110 * (cell / 5); }

// Draws `text` so that it ends at x = right.
void DrawTextEndingAt(const char* text, int right, int y) { DrawText(text, right - MeasureText(text), y); }

// Font, shadow and blend are shared text state that the result and end lines change, so the panel
// drawing sets them again each time.
void PanelTextSettings() {
  SetTextShadow(0, -1, 1);
  SetTextBlend(1);
  SetFont(0, 60, 60, 60);
}

// Moves one coordinate an eighth of the way to its target, snapping when the step rounds to 0.
void Ease(int& value, int target) {
  // The division drops the fraction, so a distance below 8 gives step 0 and would never close
  // without the snap. From 0 to 100 the first step is 12.
  const int step = (target - value) / 8;
  if (step == 0) value = target;
  value += step;
}

// The status prompt uncovers itself from the left, 12 pixels per frame.
void ShowPrompt(const char* prompt) {
  // Callers restart the effect by setting PromptReveal to 0. Counting from there, it stops at
  // 1032, the first multiple of 12 past 1024.
  if (PromptReveal < 1024) PromptReveal += 12;
  SetClipRect(4, ScreenH() - 32, PromptReveal + 4, ScreenH());
  SetFont(0, 60, 60, 60);
  DrawTextClipped(prompt, kPromptX, ScreenH() - kPromptRise);
  // The clip rectangle is shared; left narrowed, it would cut off later clipped drawing.
  SetClipRect(0, 0, ScreenW(), ScreenH());
}

void StartPoundAnimations(int handType) {
  constexpr int X = 246, Y = 335;
  if (handType == 0) {
    StartInstance("SmallPounder2", 226, 425, AnimLoop, 0, -1, -1);
    StartInstance("BigPounder2", X - 10, Y + 90, AnimLoop, 0, -2, -1);
    StartInstance("BigPounder", X, Y + 90, AnimLoop, 0, -3, -1);
    StartInstance("BigPounder2", X + 10, Y + 90, AnimLoop, 0, -2, -1);
    StartInstance("SmallPounder2", X + 20, Y + 90, AnimLoop, 0, -1, -1);
  } else {
    StartInstance("SmallPounder", 226, 395, AnimLoop, 0, -1, -1);
    StartInstance("BigPounder2", X, Y + 60, AnimLoop, 0, -2, -1);
    StartInstance("SmallPounder2", X + 20, Y + 60, AnimLoop, 0, -1, -1);
  }
}

void StepNewGame() {
  Points = 2000;
  BestPoints = 2000;
  for (int& total : HandTotals) total = 0;
  ResultFrames = 0;
  Effect(2);
  for (int i = 0; i < 10; ++i) ShuffleCards(kCardCount);
  DealPosition = 0;
  TavroState = NewHand;
  RevealCount = 0;
  DealButton(0);
}

void StepNewHand() {
  DealCounter = 0;
  for (GridCell& cell : Grid) {
    cell.card = 0;
    cell.flags = 0;
  }
  // Reshuffles with 25 cards or fewer left, so the 25 steps of StepDealing cannot run past the end
  // of the deck.
  if (DealPosition + 25 >= kCardCount) {
    Effect(2);
    ShuffleCards(kCardCount);
    DealPosition = 0;
  }
  TavroState = Dealing;
  RevealCount = 0;
  Points -= RiskLevel;
  // 20 points at a RiskLevel of 50 leave 0, not -30. The hand is still played, because the next
  // state, Dealing, is not one in which RunTavroFrame ends the game.
  if (Points < 0) Points = 0;
  DealButton(0);
}

void StepDealing() {
  Effect(3);
  if (DealCounter >= 0 && DealCounter < 25 && DealPosition >= 0 && DealPosition < kCardCount) {
    GridCell& cell = Grid[DealCounter];
    cell.card = DeckOrder[DealPosition];
    // Without CellFaceUp, DrawGrid shows the back of the card.
    cell.flags = CellOccupied;
    // Position and target are set together, so the card appears in place instead of gliding from
    // where the last hand left the cell.
    cell.x = cell.targetX = HomeX(DealCounter);
    cell.y = cell.targetY = HomeY(DealCounter);
  }
  DealCounter += 1;
  DealPosition += 1;
  SelectLimit = 0;
  if (DealCounter >= 25) TavroState = RevealSelect;
  PromptReveal = 0;
  DrawPayoutColumn();
  DrawGrid();
  RevealCount = 0;
  DealButton(0);
}

void StepRevealSelect() {
  SelectionEnabled = 1;
  SelectLimit = 13;
  CountSelected();
  ShowPrompt("Select 1-13 cards then select 'DEAL'.");
  // Follows the selection, so the payout column changes with each card chosen, before it is turned
  // over.
  RevealCount = SelectedCount;
  DrawPayoutColumn();
  if (DealButton(SelectedCount >= 1)) {
    PromptReveal = 0;
    TavroState = HandSelect;
    CommitSelection();
    // DrawGrid runs later in this frame with selection still enabled and can see the same click; a
    // limit of 0 keeps it from selecting a cell.
    SelectLimit = 0;
    RevealCount = SelectedCount;
  }
  DrawGrid();
}

void StepHandSelect() {
  SelectionEnabled = 1;
  SelectLimit = 5;
  CountSelected();
  ShowPrompt("Select 5 cards for a poker hand, then select 'DEAL'.");
  DrawPayoutColumn();
  // DrawGrid stops selecting at the limit of 5, so this means exactly five, as BuildHand needs.
  // Cells not turned over earlier may be chosen too.
  if (DealButton(SelectedCount >= 5)) {
    PromptReveal = 0;
    TavroState = ShowResult;
    // The order matters: CommitSelection leaves only the chosen five face up, BuildHand collects
    // the face-up cells, and PayHand takes the type it returns.
    CommitSelection();
    SelectLimit = 0;
    HandResult = BuildHand();
    PayHand(HandResult);
    if (HandResult > 3) {
      Effect(8);
    } else {
      StartPoundAnimations(HandResult);
    }
  }
  DrawGrid();
}

void StepShowResult() {
  SetTextShadow(0, 0, 0);
  SetTextBlend(1);
  int font = 2;
  if (ResultFrames <= 1) font = 0;
  else if (ResultFrames <= 3) font = 1;
  else if (ResultFrames <= 5) font = 3;
  SetFont(font, 220, 220, 220);
  char text[64];
  // A type out of range falls back to 0, which keeps the name index within the hand types.
  const int type = HandResult >= 0 && HandResult < kHandTypes ? HandResult : 0;
  std::snprintf(text, sizeof text, "%.31s = %d", HandNames[type], LastWin);
  // The line rises 4 pixels per frame: ResultFrames 0 gives y = 500, and 25 gives 400.
  DrawText(text, kResultCentreX - MeasureText(text) / 2, 4 * (125 - ResultFrames));
  ResultFrames += 1;
  ShowPrompt("Select 'DEAL' to start the next hand.");
  DrawPayoutColumn();
  if (DealButton(1)) {
    TavroState = NewHand;
    PromptReveal = 0;
  }
  DrawGrid();
  DrawHandRow();
}

void EnterGameOver() {
  TavroState = GameOver;
  StopStream(0);
  PlayEffectAsStream(11, 0);
  // StepGameOver counts this down and opens the options after 60 calls, about two seconds at 33 ms
  // each.
  GameOverFrames = kGameOverFrames;
}

void StepGameOver() {
  DealButton(0);
  DrawPayoutColumn();
  DrawGrid();
  DrawHandRow();
  // Shadowed like the winner line: the dark edge of the title font then shows over the white cards.
  SetTextShadow(1, 1, 1);
  SetFont(2, 200, 200, 200);
  const char* text = "GAME OVER!!!";
  DrawText(text, kGameOverCentreX - MeasureText(text) / 2, ScreenH() - kEndLineRise);
  GameOverFrames -= 1;
  if (GameOverFrames <= 0) OptionsOpen = 1;
}

// Takes the place of the state step, so the grid is not drawn and TavroState keeps its value.
void StepWinner() {
  SetTextShadow(1, 1, 1);
  SetFont(2, 200, 200, 200);
  const char* text = "YOU'RE A WINNER!!!";
  DrawText(text, ScreenW() / 2 - MeasureText(text) / 2, ScreenH() - kEndLineRise);
  StopStream(0);
  PlayEffectAsStream(10, 0);
  OptionsOpen = 1;
}

void StepCurrentState() {
  switch (TavroState) {
    case NewGame: StepNewGame(); break;
    case NewHand: StepNewHand(); break;
    case Dealing: StepDealing(); break;
    case RevealSelect: StepRevealSelect(); break;
    case HandSelect: StepHandSelect(); break;
    case ShowResult: StepShowResult(); break;
    case GameOver: StepGameOver(); break;
    default: break;
  }
}

}  // namespace

void RunTavroFrame() {
  WaitUntilElapsed(previousFrameTick, kFrameMs);
  // Read after the wait, so the next frame is timed from the start of this one and its work counts
  // towards the 33 ms.
  previousFrameTick = TickCount();
  PanelCallback = TavroPanelRoutine;
  PanelTextSettings();
  SelectCursor(NormalCursor);
  if (IsMouseHeld(0, 0, ScreenW(), ScreenH(), 1)) SelectCursor(PressedCursor);
  // Only the two select steps set this again, so clicks in other states leave the grid alone.
  SelectionEnabled = 0;
  DrawScorePanel();

  // NewGame is left out because Points can still hold the last game's total until StepNewGame
  // resets it.
  if (TavroState != NewGame && Points >= kWinningPoints) {
    StepWinner();
  } else if (Points < 1 && (TavroState == NewHand || TavroState == ShowResult)) {
    // Tested only between hands, so a player who staked the last points can still win: PayHand has
    // run before ShowResult begins.
    EnterGameOver();
    StepGameOver();
  } else {
    StepCurrentState();
  }

  if (IsMouseClicked(0, 0, ScreenW(), ScreenH(), 2)) OptionsOpen = 1;
}

// The button is on screen only in frames that call this, so steps with nothing to confirm pass 0.
// Disabled and idle look alike.
int DealButton(int enabled) {
  Image& normal = MenuImages[MenuDealButton];
  const int x = kDealButtonX, y = kDealButtonY;
  if (enabled && IsMouseOver(x, y, x + normal.width, y + normal.height) &&
      IsMouseClicked(0, 0, ScreenW(), ScreenH(), 1)) {
    Effect(1);
    DrawImageBlended(&MenuImages[MenuPlayButton], &MenuImages[MenuPlayButtonMask], x, y);
    return 1;
  }
  DrawImageBlended(&normal, &MenuImages[MenuDealButtonMask], x, y);
  return 0;
}

void CountSelected() {
  int count = 0;
  for (const GridCell& cell : Grid)
    if (cell.flags & CellSelected) ++count;
  SelectedCount = count;
}

// Flags 3 (occupied, selected) become 5 (occupied, face up), while a 5 not selected again goes
// back to 1. In HandSelect, a card turned over earlier is therefore hidden again unless chosen.
void CommitSelection() {
  for (GridCell& cell : Grid) {
    if (cell.flags & CellSelected) {
      Effect(3);
      cell.flags = static_cast<uint8_t>((cell.flags & ~CellSelected) | CellFaceUp);
    } else {
      cell.flags = static_cast<uint8_t>(cell.flags & ~CellFaceUp);
    }
  }
}

// Needs five face-up cells; with fewer, the remaining slots would keep the cards of an earlier
// hand.
int BuildHand() {
  int slot = 0;
  for (GridCell& cell : Grid) {
    if (cell.flags & CellFaceUp) {
      if (slot < 5) {
        HandSlot& s = HandSlots[slot];
        s.card = cell.card;
        // Starting at the cell's position lets DrawHandRow glide the card from the grid to its
        // place in the row.
        s.x = cell.x;
        s.y = cell.y;
        s.targetX = 60 + 93 * slot;
        s.targetY = 500;
        // Otherwise DrawGrid would go on drawing a card that now belongs to the hand row.
        cell.flags = static_cast<uint8_t>(cell.flags & ~CellOccupied);
        ++slot;
      }
    } else {
      cell.flags = static_cast<uint8_t>(cell.flags | CellDropping);
      cell.targetY = 720;
    }
  }
  Card cards[5];
  for (int i = 0; i < 5; ++i) cards[i] = HandSlots[i].card & ~CardFaceDown;
  return EvaluateHand(cards);
}

void DrawGrid() {
  const Image& marker = LocationPounder;
  for (GridCell& cell : Grid) {
    if (cell.flags & CellOccupied) {
      const Card shown = (cell.flags & CellFaceUp) ? cell.card : (cell.card | CardFaceDown);
      DrawCard(shown, cell.x, cell.y, (cell.flags & CellDropping) ? -1 : 1, 0);
      // The box is 90 x 104 and the homes are 93 x 110 apart, so a click on resting cells hits one
      // at most.
      if (SelectionEnabled && IsMouseOver(cell.x - 45, cell.y - 52, cell.x + 45, cell.y + 52) &&
          IsMouseClicked(0, 0, ScreenW(), ScreenH(), 1)) {
        if (cell.flags & CellSelected) {
          // Deselecting works at the limit too, so a full selection can still be changed.
          cell.flags = static_cast<uint8_t>(cell.flags & ~CellSelected);
        } else if (SelectedCount < SelectLimit) {
          cell.flags = static_cast<uint8_t>(cell.flags | CellSelected);
        }
        Effect(1);
        CountSelected();
      }
    }
    if ((cell.flags & CellSelected) && marker.pixels) {
      const int mw = marker.width, mh = marker.height;
      ShadeThroughImage(&marker, cell.x - mw / 2 - 2, cell.y - mh / 2 + 2, -6);
      DrawImageBlended(&LocationPounder, &LocationPounderMask, cell.x - mw / 2, cell.y - mh / 2);
    }
    // Eased after drawing, so a cell is shown where it was and moves in the next frame.
    Ease(cell.x, cell.targetX);
    Ease(cell.y, cell.targetY);
  }
}

void DrawHandRow() {
  for (HandSlot& slot : HandSlots) {
    DrawCard(slot.card, slot.x, slot.y, 1, 1);
    Ease(slot.x, slot.targetX);
    Ease(slot.y, slot.targetY);
  }
}

void DrawScorePanel() {
  PanelTextSettings();
  char text[32];
  std::snprintf(text, sizeof text, "$%d", Points);
  DrawTextEndingAt(text, kBankValueRight, kScoreBaseline);
  std::snprintf(text, sizeof text, "$%d", kPointsGoal - Points);
  DrawTextEndingAt(text, kToWinValueRight, kScoreBaseline);
  // Type 0 has no row, so type 1 takes the first one.
  for (int type = 1; type < kHandTypes; ++type) {
    std::snprintf(text, sizeof text, "%d", HandTotals[type]);
    DrawTextEndingAt(text, kPayTotalsRight, kPayRowBaseline + kPayRowStep * (type - 1));
  }
}

void DrawPayoutColumn() {
  PanelTextSettings();
  char text[32];
  for (int type = 1; type < kHandTypes; ++type) {
    // RevealCount stays as committed during HandSelect, so the column keeps the rates for the
    // number of cards turned over.
    std::snprintf(text, sizeof text, "%d", PayoutUnits(type, RevealCount) * RiskLevel);
    DrawTextEndingAt(text, kPayoutRight, kPayRowBaseline + kPayRowStep * (type - 1));
  }
}
