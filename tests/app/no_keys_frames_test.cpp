// Without the keys of key play, every frame is the one the game drew before key play: a mouse-played run compared frame by frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/wiring.h"
#include "gfx/focus_mark.h"
#include "platform/headless/headless.h"
#include "shell/app.h"
#include "support/game_data.h"
#include "support/temp_data.h"

namespace {

std::FILE* g_hashes = nullptr;

// One line per presented frame: its number and a hash of its pixels.
void HashFrame() {
  const HeadlessFrame& f = HeadlessLastFrame();
  uint64_t h = 1469598103934665603ull;
  for (uint16_t p : f.pixels) h = (h ^ p) * 1099511628211ull;
  if (g_hashes) std::fprintf(g_hashes, "%d %016llx\n", HeadlessFrameCount(), static_cast<unsigned long long>(h));
}

class NoKeys : public TempDataTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    WriteGameData();
  }
  // Plays `script` with the game's options; every frame's hash goes to `hashes`. `drawing` 0
  // leaves out all that key play draws.
  [[noreturn]] void Run(const std::string& script, const std::string& hashes, int drawing) {
    WriteTestFile("session.txt", script);
    HeadlessReset();
    QuitRequest = 0;
    InstallAppHooks();
    FocusDrawing = drawing;
    g_hashes = std::fopen((Root() + "/" + hashes).c_str(), "w");
    HeadlessSetPresentHook(HashFrame);
    char a0[] = "tavro-headless", a1[] = "session.txt", a2[] = "-G1";
    char* argv[] = {a0, a1, a2, nullptr};
    TavroMain(3, argv);
    std::_Exit(3);
  }
};

// Panel corner for the fixture's 500 x 420 background: (150, 90); row r's buttons from y 194 + 35 r.
std::string Click(int frame, int x, int y) {
  return "@frame " + std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n@frame " +
         std::to_string(frame + 1) + " ldown\n@frame " + std::to_string(frame + 2) + " lup\n";
}
std::string Right(int frame) {
  return "@frame " + std::to_string(frame) + " rdown\n@frame " + std::to_string(frame + 1) + " rup\n";
}
std::string Escape(int frame) {
  return "@frame " + std::to_string(frame) + " key 27 down\n@frame " + std::to_string(frame + 1) + " key 27 up\n";
}

TEST_F(NoKeys, AMousePlayedRunDrawsWhatItDrewWithoutKeyPlay) {
  constexpr int ox = 150, oy = 90;
  auto row = [](int r) { return oy + 104 + 35 * r + 10; };
  std::string s;
  // The first panel: a music level, the deck picker left by a right click, the track chooser
  // left by Escape, the pointer over the risk levels; a right click closes it.
  s += Click(3, ox + 26 + 200, row(2));
  s += Click(8, ox + 26 + 5, row(6));
  s += Right(14);
  s += Click(20, ox + 26 + 5, row(5));
  s += Escape(26);
  s += "@frame 30 move " + std::to_string(ox + 230) + " " + std::to_string(row(1)) + "\n";
  s += Right(33);
  // A Tavro hand: three cards turned over, DEAL, five cards, DEAL.
  int f = 70;
  const int cells[8][2] = {{60, 60}, {153, 170}, {246, 280}, {432, 500}, {339, 390}, {60, 60}, {153, 170}, {246, 280}};
  for (int i = 0; i < 3; ++i, f += 4) s += Click(f, cells[i][0], cells[i][1]);
  s += Click(f, 250, 565);
  f += 10;
  for (int i = 3; i < 8; ++i, f += 4) s += Click(f, cells[i][0], cells[i][1]);
  s += Click(f, 250, 565);
  f += 40;
  // Escape opens the panel; its game switch starts Solitaire, whose panel a right click closes.
  s += Escape(f);
  s += Click(f + 5, ox + 7 + 5, oy + 353 + 5);
  s += Right(f + 15);
  f += 80;
  // Solitaire: the stock clicked, a drag from the stock to the waste, a double click on a column.
  s += Click(f, 252, 520);
  s += "@frame " + std::to_string(f + 10) + " move 252 520\n@frame " + std::to_string(f + 11) + " ldown\n@frame " +
       std::to_string(f + 13) + " move 424 520\n@frame " + std::to_string(f + 14) + " lup\n";
  s += Click(f + 25, 400, 300) + Click(f + 27, 400, 300);
  s += Escape(f + 40);
  s += "@frame " + std::to_string(f + 50) + " close\n";

  EXPECT_EXIT(Run(s, "with.txt", 1), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(Run(s, "without.txt", 0), ::testing::ExitedWithCode(1), "");
  const std::string with = ReadTestFile("with.txt"), without = ReadTestFile("without.txt");
  EXPECT_GT(std::count(with.begin(), with.end(), '\n'), f) << "the run ended early";
  std::istringstream a(with), b(without);
  std::string la, lb;
  int differing = 0;
  std::string first;
  while (std::getline(a, la) && std::getline(b, lb))
    if (la != lb && differing++ == 0) first = la + " / " + lb;
  EXPECT_EQ(differing, 0) << "first differing frame: " << first;
  EXPECT_EQ(with.size(), without.size());
}

}  // namespace
