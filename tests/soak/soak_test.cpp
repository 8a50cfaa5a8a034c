// Soak: a long headless session of random but plausible play over both games, watching the block table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/wiring.h"
#include "cards/cards.h"
#include "platform/headless/headless.h"
#include "scene/location.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/input.h"
#include "sound/channels.h"
#include "sound/effects.h"
#include "support/default_data.h"
#include "support/temp_data.h"

namespace {

struct Size { int w = 0, h = 0; };

Size TgaSize(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  unsigned char h[18] = {};
  f.read(reinterpret_cast<char*>(h), 18);
  return {h[12] | (h[13] << 8), h[14] | (h[15] << 8)};
}

// The layout the random player aims at: panel, pickers and the two tables.
struct Layout {
  Size panel, exitButton, decks, locs;
  int px() const { return 400 - panel.w / 2; }
  int py() const { return 300 - panel.h / 2; }
};

class ScriptWriter {
 public:
  ScriptWriter(uint32_t seed, const Layout& l) : rng_(seed), l_(l) {}

  std::string Make(int frames) {
    while (frame_ < frames) Step();
    out_ << "@frame " << frames << " close\n";
    return out_.str();
  }

 private:
  int Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  void At(const std::string& ev) { out_ << "@frame " << frame_ << " " << ev << "\n"; }
  bool OnExit(int x, int y) const {
    int ex = l_.px() + 353, ey = l_.py() + 353;
    return x >= ex - 4 && x <= ex + l_.exitButton.w + 4 && y >= ey - 4 && y <= ey + l_.exitButton.h + 4;
  }
  void Move(int x, int y) {
    x = std::clamp(x, 0, 799);
    y = std::clamp(y, 0, 599);
    if (OnExit(x, y)) y = std::max(0, l_.py() + 300);  // never press Exit: the run must last
    if (OnExit(x, y)) x = 10;
    At("move " + std::to_string(x) + " " + std::to_string(y));
  }
  void Click(int x, int y, const char* down = "ldown", const char* up = "lup") {
    Move(x, y);
    ++frame_;
    At(down);
    frame_ += 1 + Rand(0, 1);
    At(up);
    frame_ += Rand(1, 6);
  }
  void Key(int code) {
    At("key " + std::to_string(code) + " down");
    frame_ += 1 + Rand(0, 2);
    At("key " + std::to_string(code) + " up");
    frame_ += Rand(1, 4);
  }
  void PanelRow(int row, int x0, int x1) { Click(l_.px() + 26 + Rand(x0, x1), l_.py() + 35 * row + 120); }

  void Step() {
    int r = Rand(0, 99);
    if (r < 22) {  // a Tavro grid card
      Click(60 + 93 * Rand(0, 4) + Rand(-30, 30), 60 + 110 * Rand(0, 4) + Rand(-35, 35));
    } else if (r < 32) {  // DEAL
      Click(200 + Rand(5, 80), 550 + Rand(4, 20));
    } else if (r < 44) {  // a Solitaire pile: stock, waste, a column card, a foundation
      int k = Rand(0, 6);
      switch (Rand(0, 3)) {
        case 0: Click(252, 520); break;
        case 1: Click(424 + Rand(0, 28), 520); break;
        case 2: Click(100 + 100 * k, 260 + 16 * Rand(0, 8)); break;
        default: Click(100 + 100 * Rand(0, 3), 100); break;
      }
    } else if (r < 52) {  // a drag from one column to another
      Move(100 + 100 * Rand(0, 6), 260 + 16 * Rand(0, 6));
      ++frame_;
      At("ldown");
      for (int i = 0, n = Rand(2, 6); i < n; ++i) {
        ++frame_;
        Move(100 + 100 * Rand(0, 6) + Rand(-20, 20), Rand(80, 560));
      }
      ++frame_;
      At("lup");
      frame_ += Rand(1, 4);
    } else if (r < 56) {  // a double click on the waste or a column top
      int x = Rand(0, 1) ? 424 + 28 : 100 + 100 * Rand(0, 6);
      int y = x == 452 ? 520 : 260 + 16 * Rand(0, 7);
      Move(x, y);
      ++frame_;
      At("ldown");
      ++frame_;
      At("lup");
      ++frame_;
      At("ldown");
      ++frame_;
      At("lup");
      frame_ += Rand(2, 6);
    } else if (r < 62) {  // Escape or a right click: open or leave a menu
      if (Rand(0, 1)) Key(VK_ESCAPE);
      else Click(Rand(0, 799), Rand(0, 599), "rdown", "rup");
    } else if (r < 70) {  // panel rows 0 to 4: new game / deal, undo, risk or draw count, volumes
      int row = Rand(0, 4);
      PanelRow(row, row == 0 ? 20 : 150, row == 0 ? 440 : 440);
    } else if (r < 73) {  // the game switch button
      Click(l_.px() + 7 + Rand(10, 60), l_.py() + 353 + Rand(5, 25));
    } else if (r < 77) {  // music track chooser, then maybe an entry
      PanelRow(5, 20, 200);
      if (Rand(0, 1)) Click(l_.px() + 26 + 228 * Rand(0, 1) + Rand(20, 120), l_.py() + 35 * Rand(0, 1) + 120);
    } else if (r < 83) {  // a picker, then an entry in it (or leave it)
      bool deck = Rand(0, 1);
      PanelRow(6, deck ? 10 : 290, deck ? 100 : 380);
      Size bg = deck ? l_.decks : l_.locs;
      int ox = 400 - bg.w / 2, oy = 300 - bg.h / 2;
      if (Rand(0, 4) == 0) Key(VK_ESCAPE);
      else if (deck) Click(ox + 50 + 64 * Rand(0, 3), oy + 156);
      else Click(ox + 70 + 110 * Rand(0, 2), oy + 140);
    } else if (r < 91) {  // keys of the name entry
      static const int keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_UP, VK_DOWN, VK_ENTER};
      Key(keys[Rand(0, 5)]);
    } else if (r < 93) {  // focus lost for a while
      At("focus lost");
      frame_ += Rand(2, 20);
      At("focus gained");
      frame_ += 2;
    } else {  // just move and wait
      Move(Rand(0, 799), Rand(0, 599));
      frame_ += Rand(1, 30);
    }
  }

  std::mt19937 rng_;
  Layout l_;
  int frame_ = 10;
  std::ostringstream out_;
};

// ---- checks run in the child after every present --------------------------------------------

struct Figures {
  long frames = 0, mainFrames = 0, checks = 0, changes = 0, peakBlocks = 0;
  unsigned long peakBytes = 0;
};
Figures figures;
bool inMainPresent = false;
void (*mainPresent)() = nullptr;
std::string figuresPath;

struct Visit { int key = -1, settled = 0; int live = 0; uint32_t total = 0; };
Visit visit;
std::map<int, std::pair<int, uint32_t>> baselines;  // key -> (blocks, bytes) without sound sources

uint32_t BlockSize(const void* p) {
  if (!p) return 0;
  for (int i = 0; i < kBlockSlots; ++i)
    if (BlockTable.slotAddresses[i] == p) return BlockTable.slotSizes[i];
  return 0;
}

// The blocks whose number and size legitimately depend on what was played before: loaded
// effects (a later location may leave an earlier one's extra effects) and stream sources.
void SoundSources(int* blocks, uint32_t* bytes) {
  *blocks = 0;
  *bytes = 0;
  auto count = [&](const void* p) {
    if (uint32_t s = BlockSize(p)) { ++*blocks; *bytes += s; }
  };
  for (const EffectEntry& e : EffectTable) count(e.sound);
  for (const SoundStream& s : SoundStreams) count(s.source);
}

void WriteFigures() {
  std::ofstream f(figuresPath);
  f << figures.frames << " " << figures.mainFrames << " " << figures.checks << " " << figures.changes << " "
    << figures.peakBlocks << " " << figures.peakBytes << "\n";
}

[[noreturn]] void Fail(const std::string& why) {
  WriteFigures();
  std::fprintf(stderr, "soak failure at frame %ld: %s\n", figures.frames, why.c_str());
  std::fflush(stderr);
  std::_Exit(3);
}

void CheckAfterPresent() {
  ++figures.frames;
  figures.peakBlocks = std::max<long>(figures.peakBlocks, LiveBlockCount());
  figures.peakBytes = std::max<unsigned long>(figures.peakBytes, BlockTable.totalAllocated);
  if (!HeadlessMessageBoxes().empty()) Fail("message box: " + HeadlessMessageBoxes().back());
  if (figures.frames % 5000 == 0) WriteFigures();
  if (!inMainPresent) return;  // modal screens hold snapshots and previews of their own
  ++figures.mainFrames;
  int key = GameMode * 10000 + CurrentDeck * 100 + CurrentLocation;
  if (key != visit.key) {
    if (visit.key >= 0) ++figures.changes;
    visit = Visit{key, 0, 0, 0};
  }
  if (++visit.settled < 30) return;  // streams restart and effects settle after a change
  int soundBlocks;
  uint32_t soundBytes;
  SoundSources(&soundBlocks, &soundBytes);
  int live = LiveBlockCount() - soundBlocks;
  uint32_t total = BlockTable.totalAllocated - soundBytes;
  if (visit.settled == 30) {
    auto it = baselines.find(key);
    if (it == baselines.end()) {
      baselines[key] = {live, total};
    } else if (it->second.first != live || it->second.second != total) {
      Fail("blocks after returning to game/deck/location " + std::to_string(key) + ": " + std::to_string(live) +
           " blocks, " + std::to_string(total) + " bytes; first visit " + std::to_string(it->second.first) + ", " +
           std::to_string(it->second.second));
    }
    ++figures.checks;
    visit.live = live;
    visit.total = total;
  } else if (live != visit.live || total != visit.total) {
    Fail("blocks changed within one visit: " + std::to_string(live) + " (was " + std::to_string(visit.live) + ")");
  }
}

void CountingPresent() {
  inMainPresent = true;
  mainPresent();
  inMainPresent = false;
}

// Runs the whole program on the headless backend from soak.txt; ends through the program's exit.
void RunSoakChild(int frames) {
  InstallAppHooks();
  mainPresent = Hooks.presentFrame;
  Hooks.presentFrame = CountingPresent;
  static char a0[] = "tavro-headless", a1[] = "--max-frames", a3[] = "soak.txt", a4[] = "-G1";
  static std::string cap;
  cap = std::to_string(frames + 10000);
  char* argv[] = {a0, a1, cap.data(), a3, a4, nullptr};
  HeadlessSetPresentHook(CheckAfterPresent);
  TavroMain(5, argv);
}

class Soak : public TempDataTest {};

TEST_F(Soak, RandomPlayOverBothGamesKeepsTheBlockTableFlat) {
  const char* env = std::getenv("TAVRO_SOAK_FRAMES");
  const int frames = env ? std::atoi(env) : 10000;
  // The default content (on Windows the folder the Linux build made, as it ships).
  ASSERT_NO_FATAL_FAILURE(MakeDefaultData());
  Layout l{TgaSize("data/menu/mainmenu.tga"), TgaSize("data/menu/exit.tga"), TgaSize("data/menu/decks.tga"),
           TgaSize("data/menu/locs.tga")};
  ASSERT_GT(l.panel.w, 0);
  {
    std::ofstream s("soak.txt");
    s << ScriptWriter(20261218, l).Make(frames);
  }
  figuresPath = Root() + "/figures.txt";
  EXPECT_EXIT(RunSoakChild(frames), ::testing::ExitedWithCode(1), "");
  std::ifstream f(figuresPath);
  Figures got;
  f >> got.frames >> got.mainFrames >> got.checks >> got.changes >> got.peakBlocks >> got.peakBytes;
  std::printf("soak: %ld frames (%ld in the game loop), %ld block checks over %ld game/deck/location changes, "
              "peak %ld blocks, peak %lu bytes\n",
              got.frames, got.mainFrames, got.checks, got.changes, got.peakBlocks, got.peakBytes);
  EXPECT_GE(got.frames, frames);
  EXPECT_GT(got.changes, 3);
  EXPECT_GT(got.checks, got.changes / 2);
}

}  // namespace

// Figures are also written when the program exits normally (the close at the end of the script).
struct FiguresAtExit {
  ~FiguresAtExit() {
    if (!figuresPath.empty() && figures.frames > 0) WriteFigures();
  }
} figuresAtExit;
