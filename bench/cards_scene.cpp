// Cards and scene benchmarks: deck composition, location loading and the scene update, each against a baseline.
#include <benchmark/benchmark.h>

#include "bench_folder.h"
#include "ratio_reporter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/games.h"
#include "cards/cards.h"
#include "gfx/blitters.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "gfx/sprites.h"
#include "gfx/text.h"
#include "scene/location.h"
#include "scene/scene_objects.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/data_files.h"
#ifdef TAVRO_BENCH_FIXTURES
#include "support/image_fixtures.h"
#endif

namespace {

// Times deck loading, location loading and scene updating, and sets the loads and the full-table
// update beside loops that do the same file reads or draws directly. Each benchmark calls
// EnsureData first, which settles where the data comes from and prepares fonts, screen and game
// table once for the whole run. Drawing goes through Screen into the shared Frame, which is not
// cleared between passes. The file-only benchmarks load the real deck or location once to learn
// the file names, release it, and then time the bare reads. At the end main turns the collected
// times into ratios.
std::vector<uint16_t> Frame(800 * 600);
// Set as the last step of GenerateData, so an early return there leaves it false and main reports
// ./data.
bool GeneratedData = false;

void PointScreenAtFrame() { Screen = ScreenRecord{Frame.data(), Frame.data(), 800, 600}; }

#ifdef TAVRO_BENCH_FIXTURES
// The first pixel is set to 0, unlike the fill colours passed in here, so no file is one flat
// colour. Needs w and h of at least 1.
void Write(const std::string& name, int w, int h, uint16_t colour) {
  std::vector<uint16_t> px(size_t(w) * h, colour);
  px[0] = 0;
  WriteFixtureFile(".", name, MakeTga16(w, h, px));
}

// A deck and a Tavro location of the default content's sizes: 72 x 96 cards with every piece as an
// image, and a location of 10 animations, 5 masked pictures and 5 hot spots.
void GenerateData() {
  // Static, so the folder outlives this call and stays for every later benchmark. Making it also
  // changes the working directory, which is why the relative names below land inside it.
  static BenchFolder folder;  // the run's own, removed at its end
  if (!folder.ok()) return;
  const char* deck = "data\\decks\\deck01\\";
  for (const char* f : {"cardbase.tga", "cardback.tga", "cardalfa.tga", "cardtran.tga"})
    Write(std::string(deck) + f, 72, 96, 0x7FFF);
  std::string script = "\"data\\decks\\deck01\\pips\"\n\"data\\decks\\deck01\\court\"\n";
  std::filesystem::create_directories("data/decks/deck01");
  for (int c = 0; c < kCardCount; ++c)
    for (int p = 0; p < 5; ++p) {
      // The layout gives five places for each card, and a name that begins with a space marks a
      // place with no piece.
      const char* e = FaceLayout[c][p];
      if (e[0] == ' ') continue;
      // Only place 2 can hold a court picture: the first four cards of each suit (ace, king,
      // queen, jack) and cards 52 and 53. Card 15 gives 15 % 13 = 2, so its middle piece is 48 x
      // 64 in the court folder; card 20 gives 7, so its middle piece is 36 x 44 in the pips
      // folder.
      const bool court = p == 2 && (c % 13 < 4 || c >= 52);
      const int w = p == 2 ? (court ? 48 : 36) : 12, h = p == 2 ? (court ? 64 : 44) : 14;
      Write(std::string(deck) + (court ? "court\\" : "pips\\") + e + ".tga", w, h, uint16_t(0x1000 + c));
    }
  WriteFixtureFile(".", "data\\decks\\deck01\\deck.txt", Bytes(script.begin(), script.end()));

  const char* loc = "data\\bkdrops\\back21\\";
  Write(std::string(loc) + "bkdrop.tga", 800, 600, 0x2108);
  for (const char* f : {"marker.tga", "markera.tga", "pounder.tga", "poundera.tga", "bpoundr.tga", "bpoundra.tga"})
    Write(std::string(loc) + f, 64, 64, 0x7FFF);
  std::vector<FixtureFrame> frames;
  // 0x0421 is one step in each 5-bit channel, so the eight frames are greys from 0x0421 to 0x2108.
  for (int k = 0; k < 8; ++k) frames.push_back(SolidFrame(48, 48, uint16_t(0x0421 * (k + 1)), 0x7C00));
  WriteFixtureFile(".", std::string(loc) + "anim.spr", MakeSpriteSet(frames));
  std::string ls;
  // Ten named objects, A0 to A9, share one sprite file and stand 70 pixels apart, from x = 60 to x
  // = 690. The names matter: FillTable can only start instances of a named animation.
  for (int i = 0; i < 10; ++i)
    ls += "SET_NAME A" + std::to_string(i) + "\n2DANIM data\\bkdrops\\back21\\anim.spr " + std::to_string(60 + 70 * i) +
          " 300 1 12\n";
  for (int i = 0; i < 5; ++i) {
    Write(std::string(loc) + "pic" + std::to_string(i) + ".tga", 64, 48, 0x3000);
    Write(std::string(loc) + "pic" + std::to_string(i) + "a.tga", 64, 48, 0x7FFF);
    ls += "2DTRANSFILE data\\bkdrops\\back21\\pic" + std::to_string(i) + ".tga data\\bkdrops\\back21\\pic" +
          std::to_string(i) + "a.tga " + std::to_string(100 + 120 * i) + " 500\n";
  }
  for (int i = 0; i < 5; ++i) ls += "SET_SPOT 3 " + std::to_string(10 + 100 * i) + " 10 40 40\n";
  WriteFixtureFile(".", std::string(loc) + "backdrop.txt", Bytes(ls.begin(), ls.end()));
  GeneratedData = true;
}
#endif

// The flag is set before the work, so a failed attempt is not repeated by the next benchmark.
void EnsureData() {
  static bool ready = false;
  if (ready) return;
  ready = true;
  // One missing file is enough to generate the whole set. The run then moves to the new folder, so
  // an existing ./data is no longer what the names refer to.
  if (FileSize("data\\decks\\deck01\\deck.txt") == 0 || FileSize("data\\bkdrops\\back21\\bkdrop.tga") == 0) {
#ifdef TAVRO_BENCH_FIXTURES
    GenerateData();
#else
    std::fprintf(stderr, "no default data in ./data and no fixtures built in\n");
#endif
  }
  LoadFontLookup();
  // Both fonts are loaded or neither. GenerateData writes no font files, so a generated run goes
  // on without them.
  if (FileSize("data\\fonts\\font1.tga") && FileSize("data\\fonts\\font2.tga")) {
    LoadFont(0, "data\\fonts\\font1.tga");
    LoadFont(1, "data\\fonts\\font2.tga");
  }
  PointScreenAtFrame();
  InstallGameTable();
  GameMode = 2;
}

// The deck is not released between passes, so from the second pass on the time includes whatever
// LoadDeck does with the deck already held.
void BM_LoadDeck(benchmark::State& state) {
  EnsureData();
  for (auto _ : state) {
    LoadDeck(1);
    benchmark::DoNotOptimize(CardFaces[53].pixels);
  }
  ReleaseDeck();
}
BENCHMARK(BM_LoadDeck)->Unit(benchmark::kMillisecond);

// The same image files read without composing: the base 54 times, every piece it names, the masks.
void BM_LoadDeckFilesOnly(benchmark::State& state) {
  EnsureData();
  LoadDeck(1);  // fills the folders and layout from the script
  ReleaseDeck();
  std::vector<std::string> files;
  for (int c = 0; c < kCardCount; ++c) {
    files.push_back("data\\decks\\deck01\\cardbase.tga");
    // Must pick the folder by the same court rule as GenerateData. Blank places are not tested
    // here: they give a name such as " .tga", and the size test drops names that have no file.
    for (int p = 0; p < 5; ++p) {
      const bool court = p == 2 && (c % 13 < 4 || c >= 52);
      const std::string f = std::string(court ? CourtFolder : PipFolder) + "\\" + FaceLayout[c][p] + ".tga";
      if (ImageFileSize(f.c_str())) files.push_back(f);
    }
  }
  for (const char* f : {"cardback.tga", "cardalfa.tga", "cardtran.tga"})
    if (ImageFileSize((std::string("data\\decks\\deck01\\") + f).c_str())) files.push_back(std::string("data\\decks\\deck01\\") + f);
  for (auto _ : state) {
    for (const std::string& f : files) {
      Image image{};
      uint16_t* p = LoadImageFile(f.c_str(), &image);
      benchmark::DoNotOptimize(p);
      // Each picture is freed as soon as it is read, so one pass holds at most one of them.
      FreeBlock(&image.pixels);
    }
  }
  state.counters["files"] = double(files.size());
}
BENCHMARK(BM_LoadDeckFilesOnly)->Unit(benchmark::kMillisecond);

void BM_LoadLocation(benchmark::State& state) {
  EnsureData();
  for (auto _ : state) {
    LoadLocation(1);
    benchmark::DoNotOptimize(SceneObjects[0].graphic.pixels);
  }
  FreeLocation();
}
BENCHMARK(BM_LoadLocation)->Unit(benchmark::kMillisecond);

// The location's pictures and the script objects' files loaded directly, without the script reader.
void BM_LoadLocationFilesOnly(benchmark::State& state) {
  EnsureData();
  LoadLocation(1);
  std::vector<std::pair<std::string, int>> files;  // name, -1 picture or the sprite load kind
  // CurrentLocation and LocationLogo are read while the location is still loaded; FreeLocation
  // comes after both.
  const int folder = LocationFolder(CurrentLocation);
  char dir[64];
  // Two digits at least: folder 21 gives back21, folder 3 gives back03.
  std::snprintf(dir, sizeof dir, "data\\bkdrops\\back%02d\\", folder);
  for (const char* f : {"bkdrop.tga", "marker.tga", "markera.tga", "pounder.tga", "poundera.tga", "bpoundr.tga", "bpoundra.tga"})
    files.push_back({std::string(dir) + f, -1});
  if (LocationLogo.pixels) {
    files.push_back({"data\\bkdrops\\logo.tga", -1});
    files.push_back({"data\\bkdrops\\logoa.tga", -1});
  }
  FreeLocation();
  // Object files from the script itself.
  char line[256];
  const std::string scriptPath = std::string(dir) + "backdrop.txt";
  if (DataFile* f = OpenDataFile(scriptPath.c_str(), "rb")) {
    // The first word read is the keyword and the next ones are file names. None of the five
    // keywords contains another, so the order of the tests does not matter. A file is listed once
    // for each object that names it.
    while (ReadLine(line, sizeof line, f)) {
      char a[256], b[256], c[256];
      if (std::strstr(line, "2DTRANSFILE") && std::sscanf(line, "%255s %255s %255s", a, b, c) == 3) {
        files.push_back({b, -1});
        files.push_back({c, -1});
      } else if (std::strstr(line, "2DFILE") && std::sscanf(line, "%255s %255s", a, b) == 2) {
        files.push_back({b, -1});
      } else if (std::strstr(line, "2DTRANS2ANIM") && std::sscanf(line, "%255s %255s", a, b) == 2) {
        files.push_back({b, 3});
      } else if (std::strstr(line, "2DTRANSANIM") && std::sscanf(line, "%255s %255s", a, b) == 2) {
        files.push_back({b, 2});
      } else if (std::strstr(line, "2DANIM") && std::sscanf(line, "%255s %255s", a, b) == 2) {
        files.push_back({b, 0});
      }
    }
    CloseDataFile(f);
  }
  for (auto _ : state) {
    for (const auto& [name, kind] : files) {
      if (kind < 0) {
        Image image{};
        LoadImageFile(name.c_str(), &image);
        FreeBlock(&image.pixels);
      } else {
        uint8_t* set = nullptr;
        // The kind chosen from the keyword is passed on: 0, 2 or 3, the same numbers the direct
        // drawing uses as modes.
        LoadAnimation(name.c_str(), &set, kind);
        FreeBlock(&set);
      }
    }
  }
  // The generated location without a logo gives 27: 7 fixed pictures, 10 animations and 5 pictures
  // with 5 masks.
  state.counters["files"] = double(files.size());
}
BENCHMARK(BM_LoadLocationFilesOnly)->Unit(benchmark::kMillisecond);

// The location as loaded: its animations and pictures updated and drawn over the frame.
void BM_UpdateSceneLocation(benchmark::State& state) {
  EnsureData();
  LoadLocation(1);
  PointScreenAtFrame();
  for (auto _ : state) UpdateScene(1);
  FreeLocation();
}
BENCHMARK(BM_UpdateSceneLocation)->Unit(benchmark::kMicrosecond);

// Returns the object's own name rather than a copy, or null when no object of kind 2 to 4 has a
// name.
const char* FirstAnimationName() {
  for (const SceneObject& o : SceneObjects)
    if (o.kind >= 2 && o.kind <= 4 && o.name[0]) return o.name;
  return nullptr;
}

// 1024 slots in use: the location plus looping instances of its first named animation.
void FillTable() {
  // Without a named animation the table keeps just the location's objects, and the slots counter
  // then shows the smaller number.
  LoadLocation(1);
  PointScreenAtFrame();
  const char* name = FirstAnimationName();
  if (!name) return;
  // Copied first, so the name passed on does not depend on the table that the new instances
  // change.
  std::string copy = name;
  // Runs until StartInstance returns 0. The two steps spread the instances over the screen: number
  // 22 lands at x = 814 % 800 = 14, y = 1166 % 600 = 566.
  int i = 0;
  while (StartInstance(copy.c_str(), (i * 37) % 800, (i * 53) % 600, AnimLoop, 0, 0, 0) != 0) ++i;
}

void BM_UpdateSceneFullTable(benchmark::State& state) {
  EnsureData();
  FillTable();
  int used = 0;
  for (const SceneObject& o : SceneObjects) used += o.kind > 0;
  for (auto _ : state) UpdateScene(1);
  state.counters["slots"] = used;
  FreeLocation();
}
BENCHMARK(BM_UpdateSceneFullTable)->Unit(benchmark::kMicrosecond);

// The same draws of the full table made directly, without the scene's passes.
void BM_DrawFullTableDirect(benchmark::State& state) {
  EnsureData();
  FillTable();
  for (auto _ : state) {
    SetClipRect(0, 0, 800, 600);
    for (const SceneObject& o : SceneObjects) {
      if (o.kind >= 2 && o.kind <= 4 && o.animMode != AnimHidden) {
        const uint8_t* set = reinterpret_cast<const uint8_t*>(o.graphic.pixels);
        // Indexed by kind - 2, so kinds 2, 3 and 4 draw with modes 0, 2 and 3.
        static constexpr int kModes[] = {0, 2, 3};
        DrawSpriteFrame(set, o.x, o.y, o.currentFrame, 1.0f, kModes[o.kind - 2]);
      } else if (o.kind == 1) {
        // Object positions are picture centres: a 64 x 48 picture at (100, 500) is drawn from (68,
        // 476).
        Image g = o.graphic;
        DrawImageBlended(&g, &o.mask, o.x - g.width / 2, o.y - g.height / 2);
      }
    }
  }
  FreeLocation();
}
BENCHMARK(BM_DrawFullTableDirect)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Comes before the benchmarks, which allocate and free blocks through the loaders.
  ClearBlockTable();
  benchmark::Initialize(&argc, argv);
  RatioReporter r;
  benchmark::RunSpecifiedBenchmarks(&r);
  std::printf("content: %s\n", GeneratedData ? "generated deck and location of the default sizes" : "./data");
  // The result is a ratio of times, so above 1 means slower than the baseline. The unit is only
  // printed, never converted, and must agree with the one given at registration. A benchmark
  // without a positive time prints no line.
  auto ratio = [&](const char* what, const char* a, const char* b, const char* unit) {
    const double x = r.Time(a), y = r.Time(b);
    if (x > 0 && y > 0) std::printf("%s: %.3f %s, %.2f x the baseline (%.3f %s)\n", what, x, unit, x / y, y, unit);
  };
  ratio("LoadDeck", "BM_LoadDeck", "BM_LoadDeckFilesOnly", "ms");
  ratio("LoadLocation", "BM_LoadLocation", "BM_LoadLocationFilesOnly", "ms");
  ratio("UpdateScene, 1024 slots", "BM_UpdateSceneFullTable", "BM_DrawFullTableDirect", "us");
  // 33 ms is 33000 us, so t / 33000 x 100 is t / 330: 660 us prints as 2.00%.
  if (const double t = r.Time("BM_UpdateSceneLocation"); t > 0)
    std::printf("UpdateScene of the location: %.1f us = %.2f%% of a 33 ms frame\n", t, t / 330.0);
  benchmark::Shutdown();
  return 0;
}
