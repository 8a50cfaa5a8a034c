// Graphics benchmarks: blitters, packed-alpha and sprite drawing, cards through their mask runs, text, each against memcpy of the same bytes.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gfx/blitters.h"
#include "gfx/mask_runs.h"
#include "gfx/screen.h"
#include "gfx/sprites.h"
#include "gfx/text.h"
#include "shell/blocks.h"

namespace {

// Measures the drawing routines in pixels per second and compares each with a memcpy rate from the
// same run. Setup builds the shared pictures, masks, packed image and sprite set once and points
// Screen at Frame; the card, font and SDL helpers add their own data on first use, outside the
// timed loops. Most benchmarks draw into the same Frame, so each starts from what the last one
// left there. RatioReporter stores the rate of each benchmark by name, and main looks the names up
// to print the table.
constexpr int W = 800, H = 600, N = W * H;

// A fixed start value gives the same sequence of numbers on every run.
uint32_t Seed = 12345;
uint32_t Next() {
  Seed = Seed * 1103515245u + 12345u;
  // The low bits of such a generator repeat after short periods, so the lowest eight are dropped
  // and 24 bits remain.
  return Seed >> 8;
}

std::vector<uint16_t> Frame(N), Picture(N), Mask(N), Packed;
std::vector<uint16_t> HalfPicture(N / 4);
Image Pic, HalfPic, MaskImage, PackedImage;
std::vector<uint8_t> CompressedSet;
bool FontReady = false;

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  // Both buffer pointers are Frame, so the memcpy baselines and the drawing routines write to the
  // same memory.
  Screen = {Frame.data(), Frame.data(), W, H};
  for (int i = 0; i < N; i++) {
    Frame[i] = uint16_t(Next() & 0x7FFF);
    // Runs of the key colour (0x0421) and of other colours, as in real pictures.
    Picture[i] = (i / 37) % 5 == 0 ? 0x0421 : uint16_t((i * 7 + (i / W) * 3) & 0x7FFF);
    // Alpha goes through 0 to 31, three pixels at each step, and the other two channels are
    // shifted by 7 and 13. Pixel 75 has a = 25 and gets 25, 0 and 6, so the channels need separate
    // blending.
    int a = (i / 3) % 32;
    Mask[i] = uint16_t((a << 10) | (((a + 7) & 31) << 5) | ((a + 13) & 31));
  }
  Picture[0] = 0x0421;
  // The first quarter of the pixels, rewrapped into rows of 400; it is not a scaled-down copy of
  // the picture.
  for (int i = 0; i < N / 4; i++) HalfPicture[i] = Picture[i];
  // The fourth field takes the first pixel, which is the key colour 0x0421. In the picture 37 of
  // every 185 pixels have that colour.
  Pic = {Picture.data(), W, H, Picture[0], 0, 0};
  HalfPic = {HalfPicture.data(), W / 2, H / 2, HalfPicture[0], 0, 0};
  MaskImage = {Mask.data(), W, H, Mask[0], 0, 0};
  // Packed alpha with the alpha cycling through 0..31.
  std::vector<uint16_t> greys(N);
  for (int i = 0; i < N; i++) {
    int a = (i / 3) % 32;
    // All three channels hold the same value, so each pixel has a single alpha.
    greys[i] = uint16_t((a << 10) | (a << 5) | a);
  }
  Image grey = {greys.data(), W, H, 0, 0, 0};
  uint16_t* packed = PackAlpha(&Pic, &grey);
  // Packed keeps its own copy, so the block returned by PackAlpha can be freed at once.
  Packed.assign(packed, packed + (PackedAlphaBytes(N) + 1) / 2);
  FreeBlock(&packed);
  PackedImage = {Packed.data(), W, H, 0, 0, 0};
  // A compressed 200 x 150 sprite frame: horizontal runs with some literal noise.
  const int fw = 200, fh = 150;
  std::vector<uint16_t> px(fw * fh);
  // In every 50 pixels the first 30 have one colour and the other 20 are noise. The colour i / 400
  // changes every two rows, and never inside a run because 400 is a multiple of 50.
  for (int i = 0; i < fw * fh; i++) px[i] = (i % 50) < 30 ? uint16_t(i / 400) : uint16_t(Next() & 0x7FFF);
  std::vector<uint16_t> stream;
  for (int i = 0; i < fw * fh;) {
    // A run is at most 32767 long, which keeps the top bit of its count clear; that bit marks
    // literals.
    int run = 1;
    while (i + run < fw * fh && px[i + run] == px[i] && run < 32767) run++;
    // A run takes two words, its count and its colour, so it saves space only from three pixels
    // on. Shorter ones go into the literals.
    if (run >= 3) {
      stream.push_back(uint16_t(run));
      stream.push_back(px[i]);
      i += run;
      continue;
    }
    // Literals go on until three equal pixels begin. At least one is taken, since a run of three
    // at i was handled above, so the outer loop always advances. The limit of 32766 makes the
    // largest literal word 0xFFFE, which can't be mistaken for the end word 0xFFFF.
    int lit = 0;
    while (i + lit < fw * fh && lit < 32766 && !(i + lit + 2 < fw * fh && px[i + lit] == px[i + lit + 1] &&
                                                 px[i + lit] == px[i + lit + 2]))
      lit++;
    stream.push_back(uint16_t(0x8000 | lit));
    stream.insert(stream.end(), px.begin() + i, px.begin() + i + lit);
    i += lit;
  }
  stream.push_back(0xFFFF);
  uint32_t header = 1u | kSpriteCompressed, offset = 8;
  int32_t size[2] = {fw, fh};
  // The set is the header in bytes 0 to 3, the frame's offset in 4 to 7, its width and height in 8
  // to 15, and the stream from 16. The offset 8 counts from the start of the set and points at the
  // size.
  CompressedSet.resize(8 + 8 + stream.size() * 2);
  std::memcpy(&CompressedSet[0], &header, 4);
  std::memcpy(&CompressedSet[4], &offset, 4);
  std::memcpy(&CompressedSet[8], size, 8);
  std::memcpy(&CompressedSet[16], stream.data(), stream.size() * 2);
}

// A font in slot 0 made in memory: 94 boxes of width 6 and height 12 in one row.
void SetupFont() {
  if (FontReady) return;
  FontReady = true;
  LoadFontLookup();
  // Each glyph takes 7 columns, its 6 and a separator, after one leading column: 1 + 94 x 7 = 659
  // wide. One empty row above and one below make the height 14.
  const int gw = 6, gh = 12, iw = 1 + 94 * (gw + 1), ih = gh + 2;
  // The font record keeps this block as its image, so it is not freed here.
  uint16_t* px = static_cast<uint16_t*>(AllocBlock(uint32_t(iw * ih * 2)));
  for (int i = 0; i < iw * ih; i++) px[i] = 0;
  // Glyph g begins at column 1 + 7g, so glyph 2 covers columns 15 to 20. Its left column, top row
  // and a third of the rest get 0x7C1F, the other pixels 0x7FFF; the zero pixels around it
  // separate the boxes.
  for (int g = 0; g < 94; g++)
    for (int y = 1; y <= gh; y++)
      for (int x = 0; x < gw; x++)
        px[y * iw + 1 + g * (gw + 1) + x] = (x == 0 || y == 1) ? 0x7C1F : ((x + y + g) % 3 ? 0x7FFF : 0x7C1F);
  px[10 * iw] = 0x7FFF;  // baseline marker
  FontRecord& f = Fonts[0];
  f.glyphs = static_cast<GlyphEntry*>(AllocBlock(uint32_t(FontLookup.count * sizeof(GlyphEntry))));
  // Cleared first, so an entry for which the scan finds no box stays zero.
  std::memset(f.glyphs, 0, FontLookup.count * sizeof(GlyphEntry));
  // The scan gets a copy, so nothing it does to the pixels can reach the image used for drawing.
  uint16_t* scan = static_cast<uint16_t*>(AllocBlock(uint32_t(iw * ih * 2)));
  std::memcpy(scan, px, size_t(iw) * ih * 2);
  ScanFontBoxes(scan, iw, ih, f.glyphs, FontLookup.count, nullptr);
  FreeBlock(&scan);
  f.image = {px, iw, ih, 0, 0, 0};
  f.lineHeight = gh;
  SetFont(0, 255, 230, 200);
  // Blending and the shadow are both on in the text benchmark; the shadow is why LinePixels adds a
  // column and a row.
  SetTextBlend(1);
  SetTextShadow(1, 1, 1);
}

// Sets the items per second that RatioReporter collects. A benchmark that doesn't call this has no
// rate and gets no row in main's table.
void Pixels(benchmark::State& state, int64_t perIteration) { state.SetItemsProcessed(state.iterations() * perIteration); }

// --- baselines -----------------------------------------------------------------------------------

void BM_Memcpy(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    std::memcpy(Frame.data(), Picture.data(), N * 2);
    benchmark::ClobberMemory();
  }
  Pixels(state, N);
}

// Holds SDL copies of the test pictures for the reference blits. Its constructor reads Picture and
// HalfPicture, so Setup must have run before; Sdl() sees to that.
struct SdlSurfaces {
  SDL_Surface *src555, *dst555, *srcArgb, *dstArgb, *half555;
  SdlSurfaces() {
    src555 = SDL_CreateRGBSurfaceWithFormat(0, W, H, 16, SDL_PIXELFORMAT_RGB555);
    dst555 = SDL_CreateRGBSurfaceWithFormat(0, W, H, 16, SDL_PIXELFORMAT_RGB555);
    half555 = SDL_CreateRGBSurfaceWithFormat(0, W / 2, H / 2, 16, SDL_PIXELFORMAT_RGB555);
    srcArgb = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    dstArgb = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < H; y++) {
      // Copied row by row because SDL may pad its rows: pitch is in bytes and can exceed the width
      // times the pixel size.
      std::memcpy(static_cast<uint8_t*>(src555->pixels) + y * src555->pitch, Picture.data() + y * W, W * 2);
      uint32_t* s = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(srcArgb->pixels) + y * srcArgb->pitch);
      uint32_t* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dstArgb->pixels) + y * dstArgb->pitch);
      for (int x = 0; x < W; x++) {
        // Widens the same alpha steps from 0..31 to 0..255: 15 becomes 123 and 31 becomes 255.
        uint32_t a = uint32_t(((y * W + x) / 3) % 32) * 255 / 31;
        s[x] = (a << 24) | (Next() & 0xFFFFFF);
        // The target is fully opaque, with alpha 255 in every pixel.
        d[x] = 0xFF000000u | (Next() & 0xFFFFFF);
      }
    }
    // A half-size row is 400 pixels of two bytes, hence W bytes for each copy.
    for (int y = 0; y < H / 2; y++)
      std::memcpy(static_cast<uint8_t*>(half555->pixels) + y * half555->pitch, HalfPicture.data() + y * W / 2, W);
    // Without blending these two are plain copies; only the ARGB source mixes by its alpha.
    SDL_SetSurfaceBlendMode(src555, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceBlendMode(half555, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceBlendMode(srcArgb, SDL_BLENDMODE_BLEND);
  }
};
// The surfaces are made on the first call, which the benchmarks make before their timed loop.
SdlSurfaces& Sdl() {
  Setup();
  static SdlSurfaces s;
  return s;
}

void BM_SDL_BlitCopy(benchmark::State& state) {
  SdlSurfaces& s = Sdl();
  for (auto _ : state) {
    SDL_BlitSurface(s.src555, nullptr, s.dst555, nullptr);
    benchmark::ClobberMemory();
  }
  Pixels(state, N);
}

void BM_SDL_BlitAlpha(benchmark::State& state) {
  SdlSurfaces& s = Sdl();
  for (auto _ : state) {
    SDL_BlitSurface(s.srcArgb, nullptr, s.dstArgb, nullptr);
    benchmark::ClobberMemory();
  }
  Pixels(state, N);
}

void BM_SDL_BlitScaled(benchmark::State& state) {
  SdlSurfaces& s = Sdl();
  SDL_Rect to = {0, 0, W, H};
  for (auto _ : state) {
    SDL_BlitScaled(s.half555, nullptr, s.dst555, &to);
    benchmark::ClobberMemory();
  }
  Pixels(state, N);
}

// --- ours --------------------------------------------------------------------------------------

void BM_DrawImage(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    DrawImage(&Pic, 0, 0);
    benchmark::ClobberMemory();
  }
  Pixels(state, N);
}

// A 640 x 480 picture is copied row by row (its rows are not the Screen's rows).
void BM_DrawImageRows640(benchmark::State& state) {
  Setup();
  // Reads the first 640 x 480 pixels of Picture as rows of 640. Drawn at (80, 60) it is centred
  // and fully inside the screen, so nothing is clipped.
  Image part = {Picture.data(), 640, 480, Picture[0], 0, 0};
  for (auto _ : state) {
    DrawImage(&part, 80, 60);
    benchmark::ClobberMemory();
  }
  Pixels(state, 640 * 480);
}

void BM_Memcpy640(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    // One unbroken copy of 614400 bytes, without the jumps between rows that the drawing has to
    // make.
    std::memcpy(Frame.data(), Picture.data(), 640 * 480 * 2);
    benchmark::ClobberMemory();
  }
  Pixels(state, 640 * 480);
}

void BM_DrawImageKeyed(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    DrawImageKeyed(&Pic, 0, 0);
    benchmark::ClobberMemory();
  }
  Pixels(state, N);
}

void BM_DrawImageBlended(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    DrawImageBlended(&Pic, nullptr, 0, 0);
    benchmark::ClobberMemory();
  }
  Pixels(state, N);
}

void BM_DrawImageBlendedMask(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    DrawImageBlended(&Pic, &MaskImage, 0, 0);
    benchmark::ClobberMemory();
  }
  Pixels(state, N);
}

// A card-sized picture and its outline mask: transparent rounded corners, a one-pixel blended
// edge, opaque inside, as the decks have.
constexpr int kCardW = 86, kCardH = 106;
std::vector<uint16_t> CardPixels(kCardW * kCardH), CardMaskPixels(kCardW * kCardH);
Image CardPic, CardMaskImage;
MaskRuns CardRuns;

void SetupCard() {
  static bool done = false;
  if (done) return;
  done = true;
  // The card benchmarks draw to Screen, which Setup points at Frame.
  Setup();
  constexpr int r = 6;
  for (int y = 0; y < kCardH; y++)
    for (int x = 0; x < kCardW; x++) {
      CardPixels[y * kCardW + x] = uint16_t((x * 31 + y * 977) & 0x7FFF);
      // cx and cy tell how far a pixel reaches into a corner zone, and are 0 between the zones.
      // Across the width of 86, x = 0 and x = 85 both give 6, while x = 5 and x = 80 give 1.
      const int cx = x < r ? r - x : (x >= kCardW - r ? x - (kCardW - 1 - r) : 0);
      const int cy = y < r ? r - y : (y >= kCardH - r ? y - (kCardH - 1 - r) : 0);
      // Squared distances avoid a root. Pixel (0, 0) has 72, above 36, and is transparent; (2, 2)
      // has 32, above 25, and is blended; (3, 3) has 18 and is opaque.
      const int d2 = cx * cx + cy * cy, edge = (r - 1) * (r - 1), out = r * r;
      const bool border = x == 0 || y == 0 || x == kCardW - 1 || y == kCardH - 1;
      uint16_t m = 0x7FFF;
      if (d2 > out) m = 0;
      else if (d2 > edge || border) m = uint16_t((16 << 10) | (16 << 5) | 16);
      CardMaskPixels[y * kCardW + x] = m;
    }
  CardPic = {CardPixels.data(), kCardW, kCardH, CardPixels[0], 0, 0};
  CardMaskImage = {CardMaskPixels.data(), kCardW, kCardH, 0, 0, 0};
  // The runs describe this mask as it is now; if the mask pixels change, they have to be built
  // again.
  BuildMaskRuns(CardMaskImage, &CardRuns);
}

void BM_MemcpyCard(benchmark::State& state) {
  SetupCard();
  for (auto _ : state) {
    // Copies the card row by row to (300, 200), where the two card drawings also put it, so all
    // three touch the same part of Frame.
    for (int y = 0; y < kCardH; y++)
      std::memcpy(&Frame[size_t(200 + y) * W + 300], &CardPixels[size_t(y) * kCardW], kCardW * 2);
    benchmark::ClobberMemory();
  }
  Pixels(state, kCardW * kCardH);
}

void BM_DrawCardThroughMask(benchmark::State& state) {
  SetupCard();
  for (auto _ : state) {
    DrawImageBlended(&CardPic, &CardMaskImage, 300, 200);
    benchmark::ClobberMemory();
  }
  Pixels(state, kCardW * kCardH);
}

void BM_DrawCardThroughRuns(benchmark::State& state) {
  SetupCard();
  for (auto _ : state) {
    // Same picture, mask and place as BM_DrawCardThroughMask; the difference is the runs prepared
    // ahead of time.
    DrawImageBlendedRuns(&CardPic, &CardMaskImage, CardRuns, 300, 200);
    benchmark::ClobberMemory();
  }
  Pixels(state, kCardW * kCardH);
}

void BM_ShadeThroughImage(benchmark::State& state) {
  Setup();
  // The sign changes on each pass, so Frame isn't driven steadily towards black, which would
  // change the data being timed.
  int delta = -6;
  for (auto _ : state) {
    ShadeThroughImage(&Pic, 0, 0, delta);
    delta = -delta;
    benchmark::ClobberMemory();
  }
  Pixels(state, N);
}

void BM_DrawImageScaled(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    // Doubles 400 x 300 to the full screen. The rate counts the pixels written, not those read.
    DrawImageScaled(&HalfPic, 0, 0, W, H);
    benchmark::ClobberMemory();
  }
  Pixels(state, N);
}

void BM_DrawImageBlendedScaled(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    DrawImageBlendedScaled(&HalfPic, nullptr, 0, 0, W, H);
    benchmark::ClobberMemory();
  }
  Pixels(state, N);
}

void BM_ShadeThroughImageScaled(benchmark::State& state) {
  Setup();
  int delta = -6;
  for (auto _ : state) {
    ShadeThroughImageScaled(&HalfPic, 0, 0, W, H, delta);
    delta = -delta;
    benchmark::ClobberMemory();
  }
  Pixels(state, N);
}

void BM_DrawAlphaImage(benchmark::State& state) {
  Setup();
  // Sets the clip to the full screen, so the result doesn't depend on a clip left from before.
  SetClipRect(0, 0, W, H);
  for (auto _ : state) {
    DrawAlphaImage(&PackedImage, 0, 0);
    benchmark::ClobberMemory();
  }
  Pixels(state, N);
}

void BM_DrawAlphaImageScaled(benchmark::State& state) {
  Setup();
  SetClipRect(0, 0, W, H);
  for (auto _ : state) {
    // One pixel less than the source each way, so the scaling is not one to one; 799 x 599 =
    // 478601 pixels are counted.
    DrawAlphaImageScaled(&PackedImage, 0, 0, W - 1, H - 1);
    benchmark::ClobberMemory();
  }
  Pixels(state, int64_t(W - 1) * (H - 1));
}

void BM_DrawSpriteFrameCompressed(benchmark::State& state) {
  Setup();
  SetClipRect(0, 0, W, H);
  for (auto _ : state) {
    DrawSpriteFrame(CompressedSet.data(), 400, 300, 0, 1.0f, 0);
    benchmark::ClobberMemory();
  }
  // Counts the full 30000 pixels of the frame, whichever way they are stored in the stream.
  Pixels(state, 200 * 150);
}

// One line of 60 characters in the 6 x 12 font, blended and shadowed, against memcpy of the
// pixels it covers (its width plus the shadow's column, by the line height plus the shadow's
// row), row by row at the same place. Both count those pixels.
constexpr char kLine60[] = "The quick brown fox jumps over the lazy dog: 0123456789, ok!";
static_assert(sizeof kLine60 - 1 == 60, "the text benchmark's line holds 60 characters");
constexpr int kTextX = 10, kTextY = 100;
// The former goal of 12 us a line as a ratio: measured here, the line's memcpy takes about 105 ns
// (97 to 111 ns in three runs on one core), so 12 us is a pixel rate of 0.009 x memcpy's.
constexpr double kTextGoal = 0.009;

// Also makes the font on first use, so the size can be measured. The height is 12 + 1 = 13 rows.
// Both text benchmarks use this count, which keeps their rates comparable.
int LinePixels(int* width, int* height) {
  SetupFont();
  *width = MeasureText(kLine60) + 1;
  *height = Fonts[0].lineHeight + 1;
  return *width * *height;
}

void BM_DrawText60(benchmark::State& state) {
  Setup();
  int w, h;
  const int pixels = LinePixels(&w, &h);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DrawText(kLine60, kTextX, kTextY));
    benchmark::ClobberMemory();
  }
  Pixels(state, pixels);
}

void BM_MemcpyText60(benchmark::State& state) {
  Setup();
  int w, h;
  const int pixels = LinePixels(&w, &h);
  for (auto _ : state) {
    // Copies to the place where the text is drawn, in the same short rows.
    for (int y = 0; y < h; y++)
      std::memcpy(&Frame[size_t(kTextY + y) * W + kTextX], &Picture[size_t(y) * W], size_t(w) * 2);
    benchmark::ClobberMemory();
  }
  Pixels(state, pixels);
}

// These function names are the keys that main looks up. A renamed benchmark disappears from the
// table without a message unless its row is changed too.
BENCHMARK(BM_Memcpy);
BENCHMARK(BM_SDL_BlitCopy);
BENCHMARK(BM_SDL_BlitAlpha);
BENCHMARK(BM_SDL_BlitScaled);
BENCHMARK(BM_DrawImage);
BENCHMARK(BM_Memcpy640);
BENCHMARK(BM_DrawImageRows640);
BENCHMARK(BM_DrawImageKeyed);
BENCHMARK(BM_DrawImageBlended);
BENCHMARK(BM_DrawImageBlendedMask);
BENCHMARK(BM_MemcpyCard);
BENCHMARK(BM_DrawCardThroughMask);
BENCHMARK(BM_DrawCardThroughRuns);
BENCHMARK(BM_ShadeThroughImage);
BENCHMARK(BM_DrawImageScaled);
BENCHMARK(BM_DrawImageBlendedScaled);
BENCHMARK(BM_ShadeThroughImageScaled);
BENCHMARK(BM_DrawAlphaImage);
BENCHMARK(BM_DrawAlphaImageScaled);
BENCHMARK(BM_DrawSpriteFrameCompressed);
BENCHMARK(BM_MemcpyText60);
BENCHMARK(BM_DrawText60);

// Console output plus the items-per-second figure of every run, for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keyed by benchmark name, so a later run of the same name replaces the earlier figure.
  std::map<std::string, double> rate;
  void ReportRuns(const std::vector<Run>& runs) override {
    // The base class still prints the normal console lines.
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      auto it = r.counters.find("items_per_second");
      if (it != r.counters.end()) rate[r.benchmark_name()] = it->second.value;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Every figure is a pixel rate against memcpy of the same bytes in this run; SDL's own blits
  // are shown beside them for reference only.
  struct Row { const char* name; const char* baseline; double goal; };
  // Names the benchmark, its baseline and the lowest ratio wanted; 0 means no goal, and the goal
  // column stays empty. The baseline should cover the same kind of area: card against card, 640 x
  // 480 against 640 x 480.
  const Row rows[] = {
      {"BM_DrawImage", "BM_Memcpy", 0.7},
      {"BM_DrawImageRows640", "BM_Memcpy640", 0},
      {"BM_DrawImageKeyed", "BM_Memcpy", 0},
      {"BM_DrawImageBlended", "BM_Memcpy", 0},
      {"BM_DrawImageBlendedMask", "BM_Memcpy", 0},
      {"BM_DrawCardThroughMask", "BM_MemcpyCard", 0},
      {"BM_DrawCardThroughRuns", "BM_MemcpyCard", 0.5},
      {"BM_ShadeThroughImage", "BM_Memcpy", 0},
      {"BM_DrawAlphaImage", "BM_Memcpy", 0},
      {"BM_DrawAlphaImageScaled", "BM_Memcpy", 0},
      {"BM_DrawImageScaled", "BM_Memcpy", 0},
      {"BM_DrawImageBlendedScaled", "BM_Memcpy", 0},
      {"BM_ShadeThroughImageScaled", "BM_Memcpy", 0},
      {"BM_DrawSpriteFrameCompressed", "BM_Memcpy", 0},
      {"BM_DrawText60", "BM_MemcpyText60", kTextGoal},
      {"BM_SDL_BlitCopy", "BM_Memcpy", 0},
      {"BM_SDL_BlitAlpha", "BM_Memcpy", 0},
      {"BM_SDL_BlitScaled", "BM_Memcpy", 0},
  };
  std::printf("\n%-30s %12s  %-20s %8s  %s\n", "benchmark", "Mpixel/s", "baseline", "ratio", "goal");
  for (const Row& r : rows) {
    auto it = reporter.rate.find(r.name);
    auto base = reporter.rate.find(r.baseline);
    // With a filter on the command line either benchmark may not have run, and the row is then
    // left out.
    if (it == reporter.rate.end() || base == reporter.rate.end()) continue;
    // A ratio of rates, so higher is better and 1 means as fast as memcpy.
    const double ratio = it->second / base->second;
    char goal[32] = "";
    if (r.goal > 0) std::snprintf(goal, sizeof goal, ">= %.3g %s", r.goal, ratio >= r.goal ? "met" : "MISSED");
    std::printf("%-30s %12.1f  %-20s %8.3f  %s\n", r.name, it->second / 1e6, r.baseline, ratio, goal);
  }
  auto text = reporter.rate.find("BM_DrawText60");
  if (text != reporter.rate.end()) {
    int w, h;
    // Pixels divided by pixels per second gives seconds, and 1e6 makes them microseconds: 4000
    // pixels at 1000 Mpixel/s take 4 us. The call also fills w and h for the next line.
    const double us = LinePixels(&w, &h) / text->second * 1e6;
    std::printf("%-30s %9.2f us per line of 60 characters (%d x %d pixels)\n", "BM_DrawText60", us, w, h);
  }
  benchmark::Shutdown();
  return 0;
}
