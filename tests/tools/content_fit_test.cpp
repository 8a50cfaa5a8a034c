// The default content fits the fixed places: every text drawn at a fixed place, measured with
// the game's own fonts, lies inside the room the table, plate, pay card, plaque, panel or top-ten
// table gives it; the name entry's letters and figures keep the steps its cursor and column use.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/default_data.h"
#include "display/display.h"
#include "display/timer_display.h"
#include "frontend/options.h"
#include "games/menu_images.h"
#include "games/poker_hands.h"
#include "games/screen_layout.h"
#include "games/solitaire.h"
#include "games/tavro.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "platform/headless/headless.h"
#include "scene/location.h"
#include "shell/app.h"
#include "shell/data_files.h"
#include "shell/frame_timers.h"
#include "support/game_fixture.h"

namespace {

constexpr int kW = 800, kH = 600;
constexpr int kWinningPoints = 5000000;

// A rectangle of pixels a text must stay inside; right and bottom are exclusive.
struct Room {
  std::string name;
  int left, top, right, bottom;
};

// One text at its place: x is where its first glyph box starts, y its baseline.
struct Placed {
  std::string what;
  std::string text;
  int font;
  int x, y;
  Room room;
};

int Measure(const std::string& text, int font) {
  SetFont(font, 255, 255, 255);
  return MeasureText(text.c_str());
}
int Baseline(int font) { return Fonts[font].glyphs[0].width; }

// The three ways the program places a text: from its left end, ending at x, centred on x.
Placed From(std::string what, std::string text, int font, int x, int y, Room room) {
  return {std::move(what), std::move(text), font, x, y, std::move(room)};
}
Placed Ending(std::string what, std::string text, int font, int right, int y, Room room) {
  const int x = right - Measure(text, font);
  return {std::move(what), std::move(text), font, x, y, std::move(room)};
}
Placed Centred(std::string what, std::string text, int font, int cx, int y, Room room) {
  const int x = cx - Measure(text, font) / 2;
  return {std::move(what), std::move(text), font, x, y, std::move(room)};
}

// The result text the game shows for a hand of `type` paid with `reveal` cards turned at `risk`.
std::string ResultText(int type, int reveal, int risk) {
  char b[64];
  std::snprintf(b, sizeof b, "%.31s = %d", HandNames[type], PayoutUnits(type, reveal) * risk);
  return b;
}

// The widest result text in `font` of the hand types [firstType, lastType], at the risk levels
// given and every reveal count (the first of equal widths).
struct ResultCase {
  int type, reveal, risk;
  std::string text;
};
template <size_t N>
ResultCase WidestResultText(int font, int firstType, int lastType, const int (&risks)[N]) {
  ResultCase widest{firstType, 1, risks[0], ResultText(firstType, 1, risks[0])};
  for (int type = firstType; type <= lastType; ++type)
    for (int risk : risks)
      for (int reveal = 1; reveal <= 13; ++reveal) {
        const std::string text = ResultText(type, reveal, risk);
        if (Measure(text, font) > Measure(widest.text, font)) widest = {type, reveal, risk, text};
      }
  return widest;
}

// Left, top, right and bottom of the drawn boxes (the gap MeasureText counts after the last
// glyph is not drawn).
struct Extent { int left, top, right, bottom; };
Extent ExtentOf(const Placed& p) {
  const int top = p.y - Baseline(p.font);
  return {p.x, top, p.x + Measure(p.text, p.font) - 1, top + Fonts[p.font].lineHeight};
}

std::string Describe(const Placed& p) {
  const Extent e = ExtentOf(p);
  char b[256];
  std::snprintf(b, sizeof b, "%s: \"%s\" in font %d spans x %d..%d, y %d..%d", p.what.c_str(), p.text.c_str(), p.font,
                e.left, e.right, e.top, e.bottom);
  return b;
}

// Empty when the text fits its room; otherwise the text, its extent and every overflow.
std::string Overflow(const Placed& p) {
  const Extent e = ExtentOf(p);
  std::string out;
  char b[160];
  auto add = [&](int by, const char* side, int edge) {
    if (by <= 0) return;
    std::snprintf(b, sizeof b, "; %d px past %s's %s edge (%d)", by, p.room.name.c_str(), side, edge);
    out += b;
  };
  add(p.room.left - e.left, "left", p.room.left);
  add(e.right - p.room.right, "right", p.room.right);
  add(p.room.top - e.top, "top", p.room.top);
  add(e.bottom - p.room.bottom, "bottom", p.room.bottom);
  return out.empty() ? out : Describe(p) + out;
}

// Texts that share a row must not touch: at least a pixel between their boxes.
void ExpectApart(const std::vector<Placed>& row) {
  std::vector<Placed> sorted = row;
  std::sort(sorted.begin(), sorted.end(), [](const Placed& a, const Placed& b) { return a.x < b.x; });
  for (size_t i = 1; i < sorted.size(); ++i) {
    const int gap = ExtentOf(sorted[i]).left - ExtentOf(sorted[i - 1]).right;
    EXPECT_GE(gap, 1) << Describe(sorted[i - 1]) << " runs into " << Describe(sorted[i]);
  }
}

std::string Format(const char* format, int value) {
  char b[64];
  std::snprintf(b, sizeof b, format, value);
  return b;
}

// The table started for the Tavro game on the default content, with the game fixture's input.
class ContentFit : public GameTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeDefaultData());
    StartTable(2);
  }
  // A hand played from a new game as a player plays it: one card turned, the first row picked.
  // The pointer then rests on the grid, away from the text's rows, while the cards settle and the
  // prompt is uncovered.
  void PlayHandToResult() {
    Tavro.TavroState = NewGame;  // the game state outlives the table of an earlier test
    for (int i = 0; i < 300 && Tavro.TavroState != RevealSelect; ++i) RunFrame();
    ASSERT_EQ(Tavro.TavroState, RevealSelect);
    ClickAt(60, 60);
    ClickAt(kDealButtonX + 50, kDealButtonY + 16);
    ASSERT_EQ(Tavro.TavroState, HandSelect);
    for (int c = 0; c < 5; ++c) ClickAt(60 + 93 * c, 60);
    ClickAt(kDealButtonX + 50, kDealButtonY + 16);
    ASSERT_EQ(Tavro.TavroState, ShowResult);
    MoveTo(100, 150);
    RunFrames(90);
  }
};

// --- the Tavro table -----------------------------------------------------------------------------

std::vector<Placed> TavroTexts() {
  std::vector<Placed> out;
  const Room felt{"the felt", kFeltTextMargin, 0, kFeltRight - kFeltTextMargin, kH};
  // The result text: every hand at every risk level and reveal count, in each font it steps
  // through; its baseline starts at 500 and rises, so only the start is bounded below.
  const Room risingFelt{"the felt", felt.left, INT_MIN / 2, felt.right, kFeltBottom};
  // Centred texts grow at both ends with their width, so the widest of each hand type stands
  // for all of its payouts.
  for (int font : {0, 1, 3, 2})
    for (int type = 0; type < kHandTypes; ++type)
      out.push_back(Centred("result text", WidestResultText(font, type, type, RiskLevels).text, font, kResultCentreX,
                            500, risingFelt));
  out.push_back(Centred("game over", "GAME OVER!!!", 2, kGameOverCentreX, kH - kEndLineRise, felt));
  out.push_back(Centred("winner", "YOU'RE A WINNER!!!", 2, kW / 2, kH - kEndLineRise,
                        {"the screen", kFeltTextMargin, 0, kW - kFeltTextMargin, kH}));

  const Room prompt{"the prompt's part of the plate", kPlateLeft, kPlateTop, kPromptRight, kPlateBottom};
  for (const char* text : {"Select 1-13 cards then select 'DEAL'.", "Select 5 cards for a poker hand, then select 'DEAL'.",
                           "Select 'DEAL' to start the next hand."})
    out.push_back(From("prompt", text, 0, kPromptX, kH - kPromptRise, prompt));

  // Points stay below 5,000,000 until a hand pays at most 500,000 more.
  const int mostPoints = kWinningPoints - 1 + HandMultipliers[10] * 1000;
  const Room bank{"the bank's place on the plate", kBankValueLeft, kPlateTop, kBankValueRight, kPlateBottom};
  const Room toWin{"the to-win place on the plate", kToWinValueLeft, kPlateTop, kToWinValueRight, kPlateBottom};
  for (int points : {0, mostPoints}) {
    out.push_back(Ending("bank", Format("$%d", points), 0, kBankValueRight, kScoreBaseline, bank));
    out.push_back(Ending("points to go", Format("$%d", 5002000 - points), 0, kToWinValueRight, kScoreBaseline, toWin));
  }

  for (int type = 1; type < kHandTypes; ++type) {
    const int base = kPayRowBaseline + kPayRowStep * (type - 1);
    const int top = base - kPayRowStep + kPayRowDescent, bottom = base + kPayRowDescent;
    // seven figures won with one hand type in one game
    out.push_back(Ending("points won", "9999999", 0, kPayTotalsRight, base,
                         {"the pay card's won column", kPayTotalsLeft, top, kPayTotalsRight, bottom}));
    out.push_back(Ending("payout", Format("%d", HandMultipliers[type] * 1000), 0, kPayoutRight, base,
                         {"the pay card's pays column", kPayoutLeft, top, kPayoutRight, bottom}));
  }
  return out;
}

// --- the Solitaire table, the timer lines --------------------------------------------------------

std::vector<Placed> SolitaireAndTimerTexts() {
  std::vector<Placed> out;
  const Room plaque{"the score plaque", kSolPlaqueLeft + 3, kSolPlaqueTop + 3, kSolPlaqueRight - 3, kSolPlaqueBottom - 3};
  struct Line { const char* label; int y; const char* value; };
  // 52 cards at 30 points at most; the stock may be turned back thousands of times
  for (const Line& l : {Line{"Play Through", kSolPlayThroughY, "9999"}, Line{"Pts Per Card", kSolPointsPerCardY, "30"},
                        Line{"Total Score", kSolTotalScoreY, "1560"}}) {
    out.push_back(From("score label", l.label, 0, kSolLabelX, l.y, plaque));
    out.push_back(From("score", l.value, 0, kSolValueX, l.y + kSolValueDrop, plaque));
  }
  const int step = Fonts[0].lineHeight;
  const Room screen{"the screen", 0, 0, kW, kH};
  const char* lines[3] = {"      Compressed Objects 1,000,000", "            Windows Blit 1,000",
                          "Blit Tick Counts = 1000 Blits Per Second"};
  for (int n = 1; n <= 3; ++n) out.push_back(From("timer line", lines[n - 1], 0, 0, step * n, screen));
  return out;
}

// --- the high score table ------------------------------------------------------------------------

std::vector<Placed> NameEntryTexts() {
  std::vector<Placed> out;
  const Image& panel = MenuImages[MenuTopTen];
  const int left = kW / 2 - panel.width / 2, top = kH / 2 - panel.height / 2;
  for (int e = 0; e < 10; ++e) {
    const int base = top + kTopTenRowBaseline - kTopTenRowStep * e;
    const int barTop = base - kTopTenRowRiseAboveBaseline, barBottom = base + kTopTenRowDropBelowBaseline;
    for (const char* initials : {"WWW", "MMM", "III"})
      out.push_back(From("initials", initials, 1, left + kTopTenInitialsX, base,
                         {"the initials column", left + kTopTenInitialsX, barTop, left + kTopTenScoreX, barBottom}));
    out.push_back(From("score", Format("% 10d", 5499990), 1, left + kTopTenScoreX, base,
                       {"the score column", left + kTopTenScoreX, barTop, left + kTopTenRowRight - 4, barBottom}));
  }
  return out;
}

// --- the options panel and the track list --------------------------------------------------------

// Row r of the panel and its texts.
struct PanelRow {
  int row;
  std::vector<Placed> texts;
};

Room RowBar(int row) {
  return {"row " + std::to_string(row) + "'s bar", PanelOrigin.x + kPanelBarLeft + 2,
          PanelOrigin.y + kPanelBarTop + kPanelRowStep * row, PanelOrigin.x + kPanelBarRight - 2,
          PanelOrigin.y + kPanelBarTop + kPanelRowStep * row + kPanelBarHeight};
}
Placed InRow(const std::string& text, int row, int x, int font = 1) {
  return From("panel row " + std::to_string(row), text, font, PanelOrigin.x + kPanelLabelLeft + x,
              PanelOrigin.y + kPanelLabelBaseline + kPanelRowStep * row, RowBar(row));
}

std::vector<PanelRow> PanelRows() {
  PlaceCentred(MenuImages[MenuMain]);
  std::vector<PanelRow> rows;
  auto label = [](const char* text, int row, int x) {
    // labels that react to the pointer are drawn in the hover font then; it keeps the widths
    return std::vector<Placed>{InRow(text, row, x, 1), InRow(text, row, x, 4)};
  };
  auto values = [](std::vector<Placed>& into, int row, const char* lbl, int first, int step, int count, int offX) {
    const int lw = Measure(lbl, 1);
    for (int i = 0; i < count; ++i) {
      const bool off = offX >= 0 && i == 0;
      into.push_back(InRow(off ? "Off" : std::to_string(i + 1), row, lw + (off ? offX : first + step * i)));
    }
  };
  {
    PanelRow r{0, label("Start New Game", 0, 0)};
    rows.push_back(r);
    PanelRow s{0, label("Deal New Board", 0, 0)};
    for (auto& p : label("        Undo Last Play", 0, kPanelWideRow)) s.texts.push_back(p);
    rows.push_back(s);
  }
  {
    PanelRow r{1, {InRow("Point Risk Level:", 1, 0)}};
    values(r.texts, 1, "Point Risk Level:", 70, 20, 10, -1);
    rows.push_back(r);
    PanelRow s{1, {InRow("Number Of Cards To Draw", 1, 0)}};
    values(s.texts, 1, "Number Of Cards To Draw", 120, 25, 3, -1);
    rows.push_back(s);
  }
  struct Sound { const char* label; int row, button, off; };
  for (const Sound& snd : {Sound{"Music Volume", 2, 100, 84}, Sound{"Environment Volume", 3, 43, 27},
                           Sound{"Effects Volume", 4, 83, 67}}) {
    PanelRow r{snd.row, {InRow(snd.label, snd.row, 0)}};
    values(r.texts, snd.row, snd.label, snd.button, 20, 10, snd.off);
    rows.push_back(r);
  }
  rows.push_back({5, label("Select Music Track", 5, 0)});
  PanelRow six{6, label("Select Card Deck", 6, 0)};
  for (auto& p : label("Select Location", 6, kPanelLocationX)) six.texts.push_back(p);
  rows.push_back(six);
  return rows;
}

std::vector<Placed> TrackListTexts() {
  PlaceCentred(MenuImages[MenuMain]);
  ListFiles("data\\sounds\\themes\\*.wav");
  AppendFiles("data\\sounds\\themes\\*.vag", NameList.count);
  std::vector<Placed> out;
  for (int k = 0; k < NameList.count && k < 16; ++k) {
    std::string name = NameList.names[k];
    name = name.substr(0, name.find('.'));
    const int row = k / 2, x = (k % 2) * kPanelWideRow;
    Room column = RowBar(row);
    column.name = "track column " + std::to_string(k % 2);
    column.left = PanelOrigin.x + kPanelButtonLeft + x;
    column.right = std::min(column.right, column.left + kPanelWideRow);
    for (int font : {1, 4}) {
      Placed p = InRow(name, row, x + 10, font);
      p.room = column;
      out.push_back(p);
    }
  }
  return out;
}

// Key play's help line, while the focus mark shows: under the image buttons, above the panel's edge.
std::vector<Placed> PanelKeyHelpText() {
  const Image& panel = MenuImages[MenuMain];
  PlaceCentred(panel);
  const int buttonsBottom = kPanelImageButtonY + std::max(MenuImages[MenuSol].height, MenuImages[MenuExit].height);
  const Room strip{"the panel below its image buttons", PanelOrigin.x + 8, PanelOrigin.y + buttonsBottom + 1,
                   PanelOrigin.x + panel.width - 8, PanelOrigin.y + panel.height - 4};
  return {Centred("the keys' help", kPanelKeyHelp, 0, PanelOrigin.x + panel.width / 2,
                  PanelOrigin.y + kPanelKeyHelpBaseline, strip)};
}

TEST_F(ContentFit, EveryTextDrawnAtAFixedPlaceFitsItsRoom) {
  std::vector<Placed> all = TavroTexts();
  for (auto* more : {SolitaireAndTimerTexts, NameEntryTexts, TrackListTexts, PanelKeyHelpText})
    for (Placed& p : more()) all.push_back(p);
  for (const PanelRow& r : PanelRows()) {
    for (const Placed& p : r.texts) all.push_back(p);
    std::vector<Placed> labelFont;
    for (const Placed& p : r.texts)
      if (p.font == 1) labelFont.push_back(p);
    ExpectApart(labelFont);
  }
  ASSERT_GT(all.size(), 150u);
  int failures = 0;
  for (const Placed& p : all) {
    const std::string why = Overflow(p);
    if (why.empty()) continue;
    ADD_FAILURE() << why;
    if (++failures >= 40) break;  // enough to see the pattern
  }
  // the track list shows the default tracks
  EXPECT_GE(NameList.count, 4);
}

// --- the end lines, clear of the plates and the DEAL button -------------------------------------

// One text as the game draws it: from its start (x, its first box; y, its baseline) in a font, with
// or without the shadow (1, 1), and the rectangles its drawn pixels must not reach.
struct ClearText {
  std::string what, text;
  int font, x, y;
  bool shadow;
  std::vector<Room> avoid;
};

std::vector<ClearText> EndLines() {
  const Image& deal = MenuImages[MenuDealButton];
  const Room dealButton{"the DEAL button", kDealButtonX, kDealButtonY, kDealButtonX + deal.width, kDealButtonY + deal.height};
  const Room payCard{"the pay card", kPayCardLeft, kPayCardTop, kPayCardRight + 1, kPayCardBottom + 1};
  const Room plate{"the bottom plate", kPlateLeft, kPlateTop, kPlateRight + 1, kPlateBottom + 1};
  const Room plaque{"the Solitaire score plaque", kSolPlaqueLeft, kSolPlaqueTop, kSolPlaqueRight + 1, kSolPlaqueBottom + 1};
  const std::string winner = "YOU'RE A WINNER!!!", over = "GAME OVER!!!";
  const int winnerX = kW / 2 - Measure(winner, 2) / 2, overX = kGameOverCentreX - Measure(over, 2) / 2;
  const int y = kH - kEndLineRise;
  return {
      {"the Tavro winner line", winner, 2, winnerX, y, true, {payCard, plate}},
      {"the Solitaire winner line", winner, 2, winnerX, y, true, {plaque}},
      {"game over", over, 2, overX, y, true, {dealButton, payCard, plate}},
  };
}

// The drawn pixels' bounding box (right and bottom exclusive): the text drawn onto a plain grey
// frame changes exactly the pixels its ink, its glyphs' dark edges and its shadow cover.
Room DrawnExtent(const ClearText& t) {
  std::fill(Screen.textTarget, Screen.textTarget + kW * kH, uint16_t(0x4210));
  SetTextBlend(1);
  SetTextShadow(t.shadow ? 1 : 0, 1, 1);
  SetFont(t.font, 200, 200, 200);
  DrawText(t.text.c_str(), t.x, t.y);
  Room r{"", kW, kH, -1, -1};
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (Screen.textTarget[size_t(y) * kW + x] != 0x4210) {
        r.left = std::min(r.left, x), r.top = std::min(r.top, y);
        r.right = std::max(r.right, x + 1), r.bottom = std::max(r.bottom, y + 1);
      }
  return r;
}

TEST_F(ContentFit, TheEndLinesKeepOffThePlatesAndTheDealButton) {
  for (const ClearText& t : EndLines()) {
    SCOPED_TRACE(t.what);
    const Room e = DrawnExtent(t);
    ASSERT_LT(e.left, e.right) << "nothing drawn";
    std::printf("%s: \"%s\" in font %d from (%d, %d) covers x %d..%d, y %d..%d\n", t.what.c_str(), t.text.c_str(),
                t.font, t.x, t.y, e.left, e.right - 1, e.top, e.bottom - 1);
    for (const Room& a : t.avoid) {
      const bool apart = e.right <= a.left || a.right <= e.left || e.bottom <= a.top || a.bottom <= e.top;
      EXPECT_TRUE(apart) << "crosses " << a.name << " (x " << a.left << ".." << a.right - 1 << ", y " << a.top << ".."
                         << a.bottom - 1 << ")";
    }
  }

  // For a person to look at: the Tavro win as the game draws it, and the winner line over a dealt
  // Solitaire table (a real win needs every card played out).
  Tavro.Points = kWinningPoints;
  Tavro.TavroState = ShowResult;
  RunFrame();
  Shot("winner_tavro.png");
  Tavro.TavroState = NewGame;
  StopHeadlessTable();
  StartTable(0);
  for (int i = 0; i < 120 && Solitaire.SolitaireState != SolPlay; ++i) RunFrame();
  DrawBackdrop();
  RunSolitaireFrame();
  SetTextShadow(1, 1, 1);
  SetFont(2, 200, 200, 200);
  DrawText("YOU'RE A WINNER!!!", kW / 2 - MeasureText("YOU'RE A WINNER!!!") / 2, kH - kEndLineRise);
  PresentFrame();
  Shot("winner_solitaire.png");
}

TEST_F(ContentFit, NameEntryLettersSitOverTheCursorAndScoresFormAColumn) {
  SetFont(1, 255, 255, 255);
  auto advance = [](char c) {
    const char s[2] = {c, 0};
    return MeasureText(s);
  };
  std::string offStep;
  for (char c = 'A'; c <= 'Z'; ++c)
    if (advance(c) != kTopTenLetterStep) offStep += std::string(" ") + c + " " + std::to_string(advance(c));
  EXPECT_EQ(offStep, "") << "capitals whose advance is not the cursor's step of " << kTopTenLetterStep << " px";
  // "% 10d" pads with blanks: blanks and figures share one advance, so scores end in one column
  std::string offFigure;
  for (char c = '0'; c <= '9'; ++c)
    if (advance(c) != advance(' ')) offFigure += std::string(" ") + c + " " + std::to_string(advance(c));
  EXPECT_EQ(offFigure, "") << "figures whose advance differs from the blank's " << advance(' ') << " px";
  // the cursor covers one letter's box and no more than its step
  const Image& cursor = MenuImages[MenuTextCursor];
  EXPECT_GE(cursor.width, kTopTenLetterStep - 1);
  EXPECT_LE(cursor.width, kTopTenLetterStep);
}

// One game frame without the scene's animations, so that two frames differ only in what the
// game drew differently.
void StillTableFrame() {
  DrawBackdrop();
  RunTavroFrame();
  PresentFrame();
  PumpMessages();
}

// Columns where two frames differ within rows top..bottom - 1: {leftmost, rightmost}, or {-1, -1}.
std::pair<int, int> DifferingColumns(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, int top, int bottom) {
  int lo = -1, hi = -1;
  for (int y = std::max(top, 0); y < std::min(bottom, kH); ++y)
    for (int x = 0; x < kW; ++x)
      if (a[static_cast<size_t>(y) * kW + x] != b[static_cast<size_t>(y) * kW + x]) {
        if (lo < 0 || x < lo) lo = x;
        hi = std::max(hi, x);
      }
  return {lo, hi};
}

TEST_F(ContentFit, TheWidestResultTextAtTheHighestRiskIsDrawnOnTheFelt) {
  ASSERT_NO_FATAL_FAILURE(PlayHandToResult());

  // The widest result text font 2 can show at risk 1000.
  Tavro.RiskLevel = 1000;
  const int highest[] = {1000};
  const ResultCase widestCase = WidestResultText(2, 0, kHandTypes - 1, highest);
  const int widestType = widestCase.type, widestPay = PayoutUnits(widestCase.type, widestCase.reveal) * 1000;
  // In font 2 from the sixth frame on; at frame 40 the text has risen clear of the hand row.
  constexpr int kFrames = 40, kBaseline = 4 * (125 - kFrames);
  auto frameWith = [](int type, int pay) {
    Tavro.HandResult = type;
    Tavro.LastWin = pay;
    Tavro.ResultFrames = kFrames;
    StillTableFrame();
    return HeadlessLastFrame().pixels;
  };
  const std::vector<uint16_t> widest = frameWith(widestType, widestPay);
  const std::vector<uint16_t> plain = frameWith(0, 0), again = frameWith(0, 0);
  const int top = kBaseline - Baseline(2), bottom = top + Fonts[2].lineHeight;
  ASSERT_EQ(DifferingColumns(plain, again, top, bottom), std::make_pair(-1, -1)) << "the table is not still";
  const auto [lo, hi] = DifferingColumns(widest, plain, top, bottom);
  ASSERT_GE(lo, 0) << "no text drawn";
  EXPECT_GE(lo, kFeltTextMargin) << HandNames[widestType] << " = " << widestPay;
  EXPECT_LT(hi, kFeltRight - kFeltTextMargin) << HandNames[widestType] << " = " << widestPay;

  // the same frame with the scene running, for a person to look at
  Tavro.HandResult = widestType;
  Tavro.LastWin = widestPay;
  Tavro.ResultFrames = kFrames;
  RunFrame();
  Shot("result_text_risk_1000.png");
}

// Relative luminance (0..1) of an RGB555 pixel.
double Luminance(uint16_t v) {
  auto lin = [](int c5) {
    const double c = c5 / 31.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin((v >> 10) & 31) + 0.7152 * lin((v >> 5) & 31) + 0.0722 * lin(v & 31);
}

TEST_F(ContentFit, GameOverReadsOverTheWhiteHandRowCards) {
  // The hand row shows five white cards; then the game ends.
  ASSERT_NO_FATAL_FAILURE(PlayHandToResult());
  Tavro.TavroState = GameOver;
  Tavro.GameOverFrames = 60;
  StillTableFrame();
  const std::vector<uint16_t> over = HeadlessLastFrame().pixels;
  Shot("game_over.png");
  // The same frame with the title font's glyphs all keyed out: the table without the text.
  Image& img = Fonts[2].image;
  const std::vector<uint16_t> glyphs(img.pixels, img.pixels + size_t(img.width) * img.height);
  std::map<uint16_t, int> counts;
  for (uint16_t v : glyphs)
    if (v != glyphs[0]) ++counts[v];
  const uint16_t box = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  std::fill(img.pixels, img.pixels + glyphs.size(), box);
  Tavro.GameOverFrames = 60;
  StillTableFrame();
  const std::vector<uint16_t> table = HeadlessLastFrame().pixels;
  std::copy(glyphs.begin(), glyphs.end(), img.pixels);

  // Where the text lies over a card, its light ink and its darkest edge differ by at least 3:1.
  std::vector<double> onCard;
  for (size_t i = 0; i < over.size(); ++i)
    if (over[i] != table[i] && Luminance(table[i]) > 0.6) onCard.push_back(Luminance(over[i]));
  ASSERT_GT(onCard.size(), 200u) << "the text does not cross the hand row cards";
  std::sort(onCard.begin(), onCard.end());
  const double dark = onCard[onCard.size() / 10], light = onCard[onCard.size() * 9 / 10];
  std::printf("game over over the cards: ink %.2f, edge %.2f, contrast %.1f:1\n", light, dark, (light + 0.05) / (dark + 0.05));
  EXPECT_GE((light + 0.05) / (dark + 0.05), 3.0);
}

// Non-black pixels of the Screen in rows [top, bottom), and the first row holding one.
int ScreenInk(int top, int bottom, int* firstRow) {
  int ink = 0;
  *firstRow = -1;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < kW; ++x)
      if (Screen.textTarget[static_cast<size_t>(y) * kW + x] != 0) {
        if (*firstRow < 0) *firstRow = y;
        ++ink;
      }
  return ink;
}

TEST_F(ContentFit, TimerLinesAreWholeBelowTheTopEdge) {
  auto clear = [] { std::fill(Screen.textTarget, Screen.textTarget + kW * kH, uint16_t(0)); };
  ClearTimers();
  BlitsPerSecond = 0;
  Display.blitMilliseconds = 0;
  clear();
  DrawTimerDisplay();  // the blit rate line alone
  int first;
  const int shown = ScreenInk(0, 100, &first);
  ASSERT_GT(shown, 0);
  EXPECT_GE(first, 1) << "the first timer line touches the top edge";
  // Drawn far from any edge, the same line has the same ink: nothing of it was cut off.
  clear();
  SetFont(0, 255, 255, 255);
  DrawText("Blit Tick Counts = 1000 Blits Per Second", 0, 300);
  int lowFirst;
  EXPECT_EQ(ScreenInk(200, 400, &lowFirst), shown);
}

}  // namespace
