// The Tavro game: frame step, states, grid and hand row, score panel, payouts, prompts, its panel rows and record.
#include "games/tavro.h"

#include <cstdio>

#include "display/cursors.h"
#include "games/high_scores.h"
#include "games/menu_images.h"
#include "games/poker_hands.h"
#include "games/screen_layout.h"
#include "games/sentences.h"
#include "games/tavro_keys.h"
#include "gfx/blitters.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "scene/location.h"
#include "scene/scene_objects.h"
#include "shell/app.h"
#include "shell/input.h"
#include "shell/speech.h"
#include "shell/ticks.h"
#include "sound/channels.h"
#include "sound/effects.h"

// Runs a poker game on a 5 x 5 grid of cards, one step per frame. RunTavroFrame deals with a win
// or a loss first, else calls the step for TavroState; the steps draw their part of the screen and
// move the state on. A hand is dealt, up to 13 cards are chosen and turned up, five are chosen as
// the poker hand, and the result is paid before the next deal. Choices travel in the cell flags:
// DrawGrid marks cells selected, CommitSelection turns those face up, and BuildHand collects them.
TavroGameState Tavro;
const int RiskLevels[10] = {10, 25, 50, 100, 150, 200, 250, 500, 750, 1000};

namespace {

constexpr int kWinningPoints = 5000000;
// Feeds only the amount still to win: 2000 points show as $5000000. The win itself is tested
// against kWinningPoints.
constexpr int kPointsGoal = 5002000;
constexpr int kFrameMs = 33;
constexpr int kGameOverFrames = 60;

int ScreenW() { return Screen.width; }
int ScreenH() { return Screen.height; }

void Effect(int number) { PlayEffect(number, EffectsLevel, EffectsLevel); }

// Cells run row by row and these give a card's centre: cell 7 is column 2 of row 1, at (246, 170).
int HomeX(int cell) { return 60 + 93 * (cell % 5); }
int HomeY(int cell) { return 60 + 110 * (cell / 5); }

// Draws `text` so that it ends at x = right.
void DrawTextEndingAt(const char* text, int right, int y) { DrawText(text, right - MeasureText(text), y); }

void PanelTextSettings() {
  SetTextShadow(0, -1, 1);
  SetTextBlend(1);
  SetFont(0, 60, 60, 60);
}

// Moves one coordinate an eighth of the way to its target, snapping when the step rounds to 0.
void Ease(int& value, int target) {
  // Division truncates towards zero, so a gap below 8 in either direction gives 0 and snaps
  // instead of stalling short of the target. From 500 to 720 the first step is 27.
  const int step = (target - value) / 8;
  if (step == 0) value = target;
  value += step;
}

// The status prompt uncovers itself from the left, 12 pixels per frame.
void ShowPrompt(const char* prompt) {
  // The steps set PromptReveal to 0 before a new prompt is due, so that it uncovers from the
  // start. The clip rectangle outlives this call, so it is widened to the whole screen again at
  // the end, or later drawing would be cut off.
  if (Tavro.PromptReveal < 1024) Tavro.PromptReveal += 12;
  SetClipRect(4, ScreenH() - 32, Tavro.PromptReveal + 4, ScreenH());
  SetFont(0, 60, 60, 60);
  DrawTextClipped(prompt, kPromptX, ScreenH() - kPromptRise);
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
  Tavro.Points = 2000;
  Tavro.BestPoints = 2000;
  for (int& total : Tavro.HandTotals) total = 0;
  Tavro.ResultFrames = 0;
  Effect(2);
  for (int i = 0; i < 10; ++i) ShuffleCards(kCardCount);
  Tavro.DealPosition = 0;
  Tavro.TavroState = NewHand;
  Tavro.RevealCount = 0;
  Tavro.KeyWinSaid = 0;
  DealButton(0);
}

void StepNewHand() {
  Tavro.DealCounter = 0;
  for (GridCell& cell : Tavro.Grid) {
    cell.card = 0;
    cell.flags = 0;
  }
  // Shuffles unless more than 25 cards are left. With 52 cards, hands start at positions 0 and 25,
  // and at 50 the deck is shuffled again.
  if (Tavro.DealPosition + 25 >= kCardCount) {
    Effect(2);
    ShuffleCards(kCardCount);
    Tavro.DealPosition = 0;
  }
  Tavro.TavroState = Dealing;
  Tavro.RevealCount = 0;
  // The stake is paid before the deal, and one larger than the balance takes what is left: 40
  // points at risk level 100 become 0 and the hand is still played.
  Tavro.Points -= Tavro.RiskLevel;
  if (Tavro.Points < 0) Tavro.Points = 0;
  DealButton(0);
}

void StepDealing() {
  Effect(3);
  // Keeps both array indices in range. The counters below advance either way, so dealing ends even
  // if no card could be placed.
  if (Tavro.DealCounter >= 0 && Tavro.DealCounter < 25 && Tavro.DealPosition >= 0 && Tavro.DealPosition < kCardCount) {
    GridCell& cell = Tavro.Grid[Tavro.DealCounter];
    cell.card = DeckOrder[Tavro.DealPosition];
    cell.flags = CellOccupied;
    cell.x = cell.targetX = HomeX(Tavro.DealCounter);
    cell.y = cell.targetY = HomeY(Tavro.DealCounter);
  }
  Tavro.DealCounter += 1;
  Tavro.DealPosition += 1;
  Tavro.SelectLimit = 0;
  if (Tavro.DealCounter == 25) {
    Tavro.TavroState = RevealSelect;
    Say(DealtSentence(Tavro).text);
  } else if (Tavro.DealCounter > 25) {
    Tavro.TavroState = RevealSelect;
  }
  Tavro.PromptReveal = 0;
  DrawPayoutColumn();
  DrawGrid();
  Tavro.RevealCount = 0;
  DealButton(0);
}

void StepRevealSelect() {
  Tavro.SelectionEnabled = 1;
  Tavro.SelectLimit = 13;
  // Counts the picks DrawGrid took in the previous frame, before they enable DEAL and set the
  // payouts shown.
  CountSelected();
  ShowPrompt("Select 1-13 cards then select 'DEAL'.");
  Tavro.RevealCount = Tavro.SelectedCount;
  DrawPayoutColumn();
  if (DealButton(Tavro.SelectedCount >= 1)) {
    Tavro.PromptReveal = 0;
    Tavro.TavroState = HandSelect;
    CommitSelection();
    // With the limit at 0, DrawGrid below refuses picks for the rest of this frame; one accepted
    // now would carry over into the choice of the hand.
    Tavro.SelectLimit = 0;
    Tavro.RevealCount = Tavro.SelectedCount;
    Say(TurnedSentence(Tavro).text);
  }
  DrawGrid();
}

void StepHandSelect() {
  Tavro.SelectionEnabled = 1;
  // Together with the test for at least 5 below, this means exactly five cards. DrawGrid lets
  // face-down cards be picked too, and after turning only three, two must be. RevealCount is left
  // alone, so the payouts stay at the number turned.
  Tavro.SelectLimit = 5;
  CountSelected();
  ShowPrompt("Select 5 cards for a poker hand, then select 'DEAL'.");
  DrawPayoutColumn();
  if (DealButton(Tavro.SelectedCount >= 5)) {
    Tavro.PromptReveal = 0;
    Tavro.TavroState = ShowResult;
    // The order matters: BuildHand gathers the cells that CommitSelection has just turned up, and
    // PayHand needs its result.
    CommitSelection();
    Tavro.SelectLimit = 0;
    Tavro.HandResult = BuildHand();
    PayHand(Tavro.HandResult);
    Say(HandResultSentence(Tavro.HandResult, Tavro.LastWin, Tavro.Points).text);
    if (Tavro.HandResult > 3) {
      Effect(8);
    } else {
      StartPoundAnimations(Tavro.HandResult);
    }
  }
  DrawGrid();
}

void StepShowResult() {
  SetTextShadow(0, 0, 0);
  SetTextBlend(1);
  int font = 2;
  if (Tavro.ResultFrames <= 1) font = 0;
  else if (Tavro.ResultFrames <= 3) font = 1;
  else if (Tavro.ResultFrames <= 5) font = 3;
  SetFont(font, 220, 220, 220);
  char text[64];
  const int type = Tavro.HandResult >= 0 && Tavro.HandResult < kHandTypes ? Tavro.HandResult : 0;
  std::snprintf(text, sizeof text, "%.31s = %d", HandNames[type], Tavro.LastWin);
  DrawText(text, kResultCentreX - MeasureText(text) / 2, 4 * (125 - Tavro.ResultFrames));
  Tavro.ResultFrames += 1;
  ShowPrompt("Select 'DEAL' to start the next hand.");
  DrawPayoutColumn();
  if (DealButton(1)) {
    Tavro.TavroState = NewHand;
    Tavro.PromptReveal = 0;
  }
  DrawGrid();
  DrawHandRow();
}

void EnterGameOver() {
  Tavro.TavroState = GameOver;
  StopStream(0);
  PlayEffectAsStream(11, 0);
  Tavro.GameOverFrames = kGameOverFrames;
  Say(TavroEndSentence(Tavro, false).text);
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
  Tavro.GameOverFrames -= 1;
  // After 60 frames, about 2 seconds, the panel opens; the counter stays at or below 0, so this
  // repeats for as long as the state is GameOver.
  if (Tavro.GameOverFrames <= 0) OptionsOpen = 1;
}

void StepWinner() {
  SetTextShadow(1, 1, 1);
  SetFont(2, 200, 200, 200);
  const char* text = "YOU'RE A WINNER!!!";
  DrawText(text, ScreenW() / 2 - MeasureText(text) / 2, ScreenH() - kEndLineRise);
  StopStream(0);
  PlayEffectAsStream(10, 0);
  OptionsOpen = 1;
  // This step runs again in every frame while the win stands, so the flag keeps the sentence to
  // one saying. StepNewGame clears it.
  if (!Tavro.KeyWinSaid) Say(TavroEndSentence(Tavro, true).text);
  Tavro.KeyWinSaid = 1;
}

void StepCurrentState() {
  switch (Tavro.TavroState) {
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

// --- The Tavro panel's own rows and the record -------------------------------------------------

int RiskIndex() {
  for (int i = 0; i < 10; ++i)
    if (RiskLevels[i] == Tavro.RiskLevel) return i;
  return 0;
}

void RiskHint(int value, char* out, int size) {
  std::snprintf(out, static_cast<size_t>(size), "%d", RiskLevels[value]);
}

void RiskSaid(int value, char* out, int size) {
  std::snprintf(out, static_cast<size_t>(size), "%s", RiskLevelSentence(value + 1, RiskLevels[value]).text);
}

// Only asks for a new game: StepNewGame resets the points, totals and deck when the next frame
// runs. RiskLevel is kept.
void NewTavroGame() { Tavro.TavroState = NewGame; }

// A new game in the current location, with nothing left to offer to the high scores.
void RestartInLocation() {
  LoadLocation(CurrentLocation);
  NewTavroGame();
  PendingScore = 0;
}

void ChooseRiskLevel(int value) {
  Tavro.RiskLevel = RiskLevels[value];
  RestartInLocation();
}

void StartNewGame(int) { RestartInLocation(); }

const GamePanelRow kTavroPanelRows[] = {
    {.kind = GamePanelRow::Choice, .row = 1, .x = 0, .text = "Point Risk Level:", .closes = 1,
     .onClick = ChooseRiskLevel, .values = 10, .valueOffset = 70, .valueStep = 20,
     .valueWidth = 15, .selected = RiskIndex, .hint = RiskHint, .said = RiskSaid},
    {.kind = GamePanelRow::Button, .row = 0, .x = 0, .text = "Start New Game", .closes = 1,
     .onClick = StartNewGame},
};

}  // namespace

const GameRecord TavroGame = {
    .mode = GameModeTavro,
    .id = "tavro",
    .name = "Tavro",
    .runFrame = RunTavroFrame,
    .newGame = NewTavroGame,
    .switchIn = NewTavroGame,
    .panelRows = kTavroPanelRows,
    .panelRowCount = sizeof kTavroPanelRows / sizeof kTavroPanelRows[0],
    .highScoreTable = 1,
    .locationFolderBase = 10 * GameModeTavro,
    .switchButton = &MenuImages[MenuTavro],
    .switchButtonOver = &MenuImages[MenuTavroOver],
    .logoPlace = LogoPlace::TopRight,
};

int TavroPanel() { return RunGamePanel ? RunGamePanel(TavroGame) : 0; }

// NewGame is excluded because Points holds the winning total until StepNewGame runs; without that,
// the winner step would keep taking the frame and no new game could start.
int TavroGameWon(const TavroGameState& t) { return t.TavroState != NewGame && t.Points >= kWinningPoints; }

void RunTavroFrame() {
  WaitUntilElapsed(Tavro.FrameStart, kFrameMs);
  Tavro.FrameStart = TickCount();
  PanelCallback = TavroPanel;
  PanelTextSettings();
  SelectCursor(NormalCursor);
  if (IsMouseHeld(0, 0, ScreenW(), ScreenH(), 1)) SelectCursor(PressedCursor);
  TavroKeysBeginFrame();
  // Off unless RevealSelect or HandSelect turns it on; otherwise DrawGrid would take picks during
  // the deal or over a result.
  Tavro.SelectionEnabled = 0;
  DrawScorePanel();

  if (TavroGameWon(Tavro)) {
    StepWinner();
  } else if (Tavro.Points < 1 && (Tavro.TavroState == NewHand || Tavro.TavroState == ShowResult)) {
    EnterGameOver();
    StepGameOver();
  } else {
    StepCurrentState();
  }

  if (IsMouseClicked(0, 0, ScreenW(), ScreenH(), 2)) OptionsOpen = 1;
  TavroKeysEndFrame();
}

int DealButton(int enabled) {
  Image& normal = MenuImages[MenuDealButton];
  const int x = kDealButtonX, y = kDealButtonY;
  // Asked even when the button is disabled, so that the press can be answered with the reason.
  const int keys = TavroKeyPressesDeal();
  if (enabled && ((IsMouseOver(x, y, x + normal.width, y + normal.height) &&
                   IsMouseClicked(0, 0, ScreenW(), ScreenH(), 1)) || keys)) {
    Effect(1);
    DrawImageBlended(&MenuImages[MenuPlayButton], &MenuImages[MenuPlayButtonMask], x, y);
    return 1;
  }
  DrawImageBlended(&normal, &MenuImages[MenuDealButtonMask], x, y);
  if (keys) Say(DealSentence(Tavro).text);  // the keys asked for DEAL, which does nothing now: why
  return 0;
}

void CountSelected() {
  int count = 0;
  for (const GridCell& cell : Tavro.Grid)
    if (cell.flags & CellSelected) ++count;
  Tavro.SelectedCount = count;
}

void CommitSelection() {
  for (GridCell& cell : Tavro.Grid) {
    if (cell.flags & CellSelected) {
      Effect(3);
      cell.flags = static_cast<uint8_t>((cell.flags & ~CellSelected) | CellFaceUp);
    } else {
      // Cards turned up earlier but not picked go face down again: of eight turned and five
      // picked, three turn back, leaving just the five for BuildHand.
      cell.flags = static_cast<uint8_t>(cell.flags & ~CellFaceUp);
    }
  }
}

int BuildHand() {
  int slot = 0;
  for (GridCell& cell : Tavro.Grid) {
    if (cell.flags & CellFaceUp) {
      if (slot < 5) {
        // The slot starts where the card lay, so DrawHandRow glides it into the row. Clearing
        // CellOccupied keeps DrawGrid from drawing the same card as well.
        HandSlot& s = Tavro.HandSlots[slot];
        s.card = cell.card;
        s.x = cell.x;
        s.y = cell.y;
        s.targetX = 60 + 93 * slot;
        s.targetY = 500;
        cell.flags = static_cast<uint8_t>(cell.flags & ~CellOccupied);
        ++slot;
      }
    } else {
      cell.flags = static_cast<uint8_t>(cell.flags | CellDropping);
      // The other cards sink past y 500, the height the hand row shares with the grid's bottom
      // row.
      cell.targetY = 720;
    }
  }
  Card cards[5];
  // EvaluateHand gets the cards without their face-down bit. Five face-up cells are a
  // precondition: with fewer, the last slots would still hold what an earlier hand left there.
  for (int i = 0; i < 5; ++i) cards[i] = Tavro.HandSlots[i].card & ~CardFaceDown;
  return EvaluateHand(cards);
}

void DrawGrid() {
  const Image& marker = LocationPounder;
  for (GridCell& cell : Tavro.Grid) {
    if (cell.flags & CellOccupied) {
      const Card shown = (cell.flags & CellFaceUp) ? cell.card : (cell.card | CardFaceDown);
      DrawCard(shown, cell.x, cell.y, (cell.flags & CellDropping) ? -1 : 1, 0);
      const int index = static_cast<int>(&cell - Tavro.Grid);
      if (Tavro.SelectionEnabled && ((IsMouseOver(cell.x - 45, cell.y - 52, cell.x + 45, cell.y + 52) &&
                                      IsMouseClicked(0, 0, ScreenW(), ScreenH(), 1)) ||
                                     TavroKeyClicksCell(index))) {
        bool refused = false;
        if (cell.flags & CellSelected) {
          cell.flags = static_cast<uint8_t>(cell.flags & ~CellSelected);
        } else if (Tavro.SelectedCount < Tavro.SelectLimit) {
          cell.flags = static_cast<uint8_t>(cell.flags | CellSelected);
        } else {
          refused = true;
        }
        Effect(1);
        // Recounted at once, so the limit also holds for the cells still to come in this pass.
        CountSelected();
        Say(PickSentence((cell.flags & CellSelected) != 0, refused, Tavro.SelectedCount, Tavro.SelectLimit).text);
      }
    }
    if ((cell.flags & CellSelected) && marker.pixels) {
      const int mw = marker.width, mh = marker.height;
      ShadeThroughImage(&marker, cell.x - mw / 2 - 2, cell.y - mh / 2 + 2, -6);
      DrawImageBlended(&LocationPounder, &LocationPounderMask, cell.x - mw / 2, cell.y - mh / 2);
    }
    // Moved only after drawing and hit testing, so that a click is judged against the place where
    // the card was just drawn.
    Ease(cell.x, cell.targetX);
    Ease(cell.y, cell.targetY);
  }
}

void DrawHandRow() {
  for (HandSlot& slot : Tavro.HandSlots) {
    DrawCard(slot.card, slot.x, slot.y, 1, 1);
    Ease(slot.x, slot.targetX);
    Ease(slot.y, slot.targetY);
  }
}

void DrawScorePanel() {
  PanelTextSettings();
  char text[32];
  std::snprintf(text, sizeof text, "$%d", Tavro.Points);
  DrawTextEndingAt(text, kBankValueRight, kScoreBaseline);
  std::snprintf(text, sizeof text, "$%d", kPointsGoal - Tavro.Points);
  DrawTextEndingAt(text, kToWinValueRight, kScoreBaseline);
  // Type 0 has no row, so type 1 sits on the first baseline. DrawPayoutColumn uses the same rows,
  // which keeps the two columns level.
  for (int type = 1; type < kHandTypes; ++type) {
    std::snprintf(text, sizeof text, "%d", Tavro.HandTotals[type]);
    DrawTextEndingAt(text, kPayTotalsRight, kPayRowBaseline + kPayRowStep * (type - 1));
  }
}

void DrawPayoutColumn() {
  PanelTextSettings();
  char text[32];
  for (int type = 1; type < kHandTypes; ++type) {
    // RevealCount follows the picks while cards are chosen for turning and then stays fixed for
    // the hand. A payout of 4 units at risk level 25 shows as 100.
    std::snprintf(text, sizeof text, "%d", PayoutUnits(type, Tavro.RevealCount) * Tavro.RiskLevel);
    DrawTextEndingAt(text, kPayoutRight, kPayRowBaseline + kPayRowStep * (type - 1));
  }
}
