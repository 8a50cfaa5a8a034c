// Painters for the location scenes: tables, pay card, windows, fireplaces, candles, clocks, skies.
#include "location_art.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "games/screen_layout.h"
#include "textures.h"

namespace {
// Printed in this order down the pay card: PaintGridTable reads entry t - 1 for row t, with t from
// 1 to 10. The position of a name therefore decides which row it labels, and the table must keep
// exactly as many entries as that loop has rows.
const char* kHandNames[10] = {"PAIR", "TWO PAIR", "THREE OF A KIND", "STRAIT", "FLUSH", "FULL HOUSE",
                              "FOUR OF A KIND", "STRAIT FLUSH", "FIVE OF A KIND", "ROYAL FLUSH"};

// Draws a sheet in three layers: a soft shadow moved 2 right and 3 down, a face running from a
// lighter tint of `paper` at the top to a slightly darker one below, and a gold edge. Nothing is
// saved here, so the line width of 1.5 stays set on the context afterwards; a caller that wants
// another width has to set it.
void Paper(cairo_t* cr, double x, double y, double w, double h, double r, uint32_t paper) {
  RoundedRect(cr, x + 2, y + 3, w, h, r);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_fill(cr);
  RoundedRect(cr, x, y, w, h, r);
  cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x, y + h);
  uint32_t top = MixRgb(paper, 0xffffff, 0.25), bot = MixRgb(paper, 0x000000, 0.08);
  cairo_pattern_add_color_stop_rgb(p, 0, ((top >> 16) & 255) / 255.0, ((top >> 8) & 255) / 255.0, (top & 255) / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1, ((bot >> 16) & 255) / 255.0, ((bot >> 8) & 255) / 255.0, (bot & 255) / 255.0);
  cairo_set_source(cr, p);
  // Keeps the path, so the gold edge follows the same outline. The context holds its own reference
  // to the pattern, which is why it can be destroyed before the next source is set.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetGold(cr, x, y, x + w, y + h, 0.9);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void Rivet(cairo_t* cr, double x, double y) {
  cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
  SetGold(cr, x - 2, y - 2, x + 2, y + 2, 1.1);
  cairo_fill(cr);
}

// Measures with the font currently selected on the context, so UseFont has to come first. The
// string then starts its own width to the left of `right`.
void TextRight(cairo_t* cr, const std::string& s, double right, double y) {
  ShowText(cr, s, right - TextAdvance(cr, s), y);
}

// A faint emblem pressed into the cloth: a double oval with the suits and the table's name.
void FeltEmblem(cairo_t* cr, double cx, double cy, double rx, double ry, const char* name) {
  // The two ovals are unit circles under a scaled matrix, the inner one 8 units smaller in each
  // radius: 150 by 110 gives 142 by 102.
  cairo_save(cr);
  for (int k = 0; k < 2; ++k) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx - k * 8, ry - k * 8);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restored before stroking: the path keeps its oval shape, but the pen is no longer scaled, so
    // the line has the same thickness all the way round.
    cairo_restore(cr);
    SetRgb(cr, 0xf0d890, k ? 0.06 : 0.09);
    cairo_set_line_width(cr, k ? 1 : 2);
    cairo_stroke(cr);
  }
  UseFont(cr, Face::SerifBold, 40);
  SetRgb(cr, 0xf0d890, 0.07);
  ShowTextCentred(cr, name, cx, cy + 14);
  for (int k = 0; k < 4; ++k) {
    // The four suits lie at -39, -13, 13 and 39 from the centre, a symmetric row 30 below the top
    // of the outer oval.
    SuitPath(cr, k, cx + (k - 1.5) * 26, cy - ry + 30, 14);
    SetRgb(cr, 0xf0d890, 0.08);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}
}  // namespace

// Paints from back to front, and later layers hide the seams of earlier ones: wall, felt, rails,
// then the paper plates with their text. Changing the order would expose the overlaps left under
// the rails.
void PaintGridTable(Canvas& c, const TablePalette& p) {
  cairo_t* cr = c.cr;
  // wall behind the scenery: cloth with a faint damask of suits, and a dado rail
  const int railRight = kFeltRight + 10;  // the wooden rail right of the felt
  // Starts 4 px inside the right rail, which is painted later and covers that edge.
  PaintCloth(c, railRight - 4, 0, 800 - railRight + 4, 600, p.wall, 0.08, p.seed + 1);
  for (int row = 0; row < 14; ++row)
    for (int col = 0; col < 9; ++col) {
      // Odd rows shift by 19, half the column pitch of 38, which staggers the motifs. The last
      // columns reach x = 804 and 823, past the canvas edge, so the pattern is cut off there
      // instead of ending in a bare strip.
      double x = 500 + col * 38 + (row % 2) * 19, y = 14 + row * 28;
      SuitPath(cr, (row + col) % 4, x, y, 9, 2);
      SetRgb(cr, 0xffffff, 0.035);
      cairo_fill(cr);
      StarPath(cr, x + 19, y + 14, 2.5, 0.8, 4, 0);
      SetRgb(cr, 0xffffff, 0.04);
      cairo_fill(cr);
    }
  cairo_rectangle(cr, railRight, kPayCardTop - 9, 800 - railRight, 5);
  SetRgb(cr, p.woodLight, 0.5);
  cairo_fill(cr);
  cairo_rectangle(cr, railRight, kPayCardTop - 4, 800 - railRight, 1);
  SetRgb(cr, 0x000000, 0.35);
  cairo_fill(cr);
  // felt
  const int feltH = kFeltBottom + 4;
  // A separate canvas as wide as the felt, so its cloth, emblem and vignette cannot spill over the
  // wall. It is 4 px taller than the felt area, and the bottom rail later covers the surplus.
  Canvas felt(kFeltRight, feltH);
  PaintCloth(felt, 0, 0, kFeltRight, feltH, p.felt, 0.09, p.seed + 2);
  FeltEmblem(felt.cr, kFeltRight / 2.0, 280, 150, 110, "TAVRO");
  Vignette(felt, 0, 0, kFeltRight, feltH, 0.55);
  cairo_set_source_surface(cr, felt.surface, 0, 0);
  cairo_paint(cr);
  // a faint pinstripe frame on the felt around the grid
  RoundedRect(cr, 9.5, 2.5, kFeltRight - 10, kFeltBottom - 8, 10);
  SetRgb(cr, 0xffffff, 0.07);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // wooden rails: right of the felt and along the bottom
  PaintWood(c, kFeltRight, 0, railRight - kFeltRight, feltH, p.woodDark, p.woodLight, p.seed + 3, true);
  // Comes after the right rail and runs the full width, so it covers the lower end of that rail as
  // well as the felt's extra rows.
  PaintWood(c, 0, kFeltBottom, 800, 600 - kFeltBottom, p.woodDark, p.woodLight, p.seed + 4);
  cairo_rectangle(cr, kFeltRight, 0, 1, kFeltBottom);
  cairo_rectangle(cr, 0, kFeltBottom, railRight, 1);
  SetRgb(cr, 0x000000, 0.6);
  cairo_fill(cr);
  cairo_rectangle(cr, railRight - 1, 0, 1, kFeltBottom);
  SetRgb(cr, 0xffffff, 0.12);
  cairo_fill(cr);
  // the bottom plate where the prompt and the points are printed
  Paper(cr, kPlateLeft, kPlateTop, kPlateRight - kPlateLeft, kPlateBottom - kPlateTop, 4, p.paper);
  UseFont(cr, Face::SansCondBold, 10);
  SetRgb(cr, p.ink, 0.75);
  ShowText(cr, "BANK", kBankLabelX, kScoreBaseline - 1);
  ShowText(cr, "TO WIN", kToWinLabelX, kScoreBaseline - 1);
  // The loop only collects both divider lines in one path; the single stroke after it draws them
  // together.
  for (double x : {kPromptRight + 0.5, kToWinDividerX + 0.5}) {
    cairo_move_to(cr, x, kPlateTop + 4);
    cairo_line_to(cr, x, kPlateBottom - 3);
  }
  SetRgb(cr, p.ink, 0.25);
  cairo_stroke(cr);
  // pay card: the won column, the hand names and what each hand pays, one band per row
  Paper(cr, kPayCardLeft, kPayCardTop, kPayCardRight - kPayCardLeft, kPayCardBottom - kPayCardTop, 6, p.paper);
  Rivet(cr, kPayCardLeft + 7, kPayCardTop + 7);
  Rivet(cr, kPayCardLeft + 7, kPayCardBottom - 7);
  Rivet(cr, kPayCardRight - 6, kPayCardBottom - 6);
  UseFont(cr, Face::SansCondBold, 9.5);
  SetRgb(cr, p.ink, 0.65);
  TextRight(cr, "WON", kPayTotalsRight, kPayHeadingBaseline);
  ShowText(cr, "HAND", kPayNamesX, kPayHeadingBaseline);
  TextRight(cr, "PAYS", kPayoutRight, kPayHeadingBaseline);
  cairo_move_to(cr, kPayTotalsLeft + 4, kPayHeadingBaseline + 3.5);
  cairo_line_to(cr, kPayoutRight - 9, kPayHeadingBaseline + 3.5);
  SetRgb(cr, p.ink, 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  for (int t = 1; t <= 10; ++t) {
    // Row 1 sits on kPayRowBaseline and row 10 nine steps below it. Each row's band, name and
    // leader are placed from this baseline.
    const double base = kPayRowBaseline + kPayRowStep * (t - 1);
    // Odd rows get a faint tint. The band is one step high and ends kPayRowDescent below the
    // baseline, so it leaves room under the letters and meets the next row's area without a gap.
    if (t % 2) {
      cairo_rectangle(cr, kPayTotalsLeft, base - kPayRowStep + kPayRowDescent, kPayoutRight - 3 - kPayTotalsLeft,
                      kPayRowStep);
      SetRgb(cr, p.ink, 0.06);
      cairo_fill(cr);
    }
    UseFont(cr, Face::SansCondBold, 10);
    SetRgb(cr, p.ink, 0.9);
    double a = ShowText(cr, kHandNames[t - 1], kPayNamesX, base);
    // dotted leader towards the payout column
    for (double x = kPayNamesX + a + 5; x < kPayoutLeft - 4; x += 4) {
      // Dots one pixel square, 4 px apart, are gathered into one path and filled together. A name
      // that already reaches the payout column gets no dots, because the loop then ends at once.
      cairo_rectangle(cr, x, base - 1, 1, 1);
    }
    SetRgb(cr, p.ink, 0.4);
    cairo_fill(cr);
  }
  cairo_move_to(cr, kPayTotalsRight + 4.5, kPayCardTop + 5);
  cairo_line_to(cr, kPayTotalsRight + 4.5, kPayCardBottom - 7);
  SetRgb(cr, p.ink, 0.2);
  cairo_stroke(cr);
}

// Unlike the grid table, the cloth goes straight onto the canvas, since it fills the whole screen.
// The frame must follow the vignette, or its wood would be darkened too. Each plank gets its own
// seed offset so that the planks are seeded differently.
void PaintPatienceTable(Canvas& c, const TablePalette& p) {
  cairo_t* cr = c.cr;
  PaintCloth(c, 0, 0, 800, 600, p.felt, 0.09, p.seed + 2);
  FeltEmblem(c.cr, 400, 330, 170, 100, "SOLITAIRE");
  Vignette(c, 0, 0, 800, 600, 0.5);
  // wooden frame
  PaintWood(c, 0, 0, 800, 7, p.woodDark, p.woodLight, p.seed + 3);
  PaintWood(c, 0, 593, 800, 7, p.woodDark, p.woodLight, p.seed + 4);
  PaintWood(c, 0, 0, 7, 600, p.woodDark, p.woodLight, p.seed + 5, true);
  PaintWood(c, 793, 0, 7, 600, p.woodDark, p.woodLight, p.seed + 6, true);
  // The line is centred on the inner edge of the 7 px frame, so it darkens half on the wood and
  // half on the cloth.
  cairo_rectangle(cr, 7, 7, 786, 586);
  SetRgb(cr, 0x000000, 0.55);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  RoundedRect(cr, 14.5, 14.5, 771, 571, 12);
  SetRgb(cr, 0xffffff, 0.06);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // faint gold flourishes in the corners of the cloth
  for (int k = 0; k < 4; ++k) {
    // One flourish is mirrored into four corners: k % 2 picks left or right, k / 2 top or bottom,
    // and sx, sy point inwards. For k = 3 the corner is (772, 572) with both signs -1, so the
    // outer curve runs from (772, 532) to (732, 572).
    double cx = k % 2 ? 772 : 28, cy = k / 2 ? 572 : 28, sx = k % 2 ? -1 : 1, sy = k / 2 ? -1 : 1;
    cairo_move_to(cr, cx, cy + sy * 40);
    cairo_curve_to(cr, cx, cy + sy * 12, cx + sx * 12, cy, cx + sx * 40, cy);
    cairo_move_to(cr, cx + sx * 6, cy + sy * 28);
    cairo_curve_to(cr, cx + sx * 6, cy + sy * 14, cx + sx * 14, cy + sy * 6, cx + sx * 28, cy + sy * 6);
    SetRgb(cr, 0xe8c870, 0.22);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    SuitPath(cr, k, cx + sx * 9, cy + sy * 9, 9);
    SetRgb(cr, 0xe8c870, 0.25);
    cairo_fill(cr);
  }
  // score plaque behind the score labels and their numbers
  Paper(cr, kSolPlaqueLeft, kSolPlaqueTop, kSolPlaqueRight - kSolPlaqueLeft, kSolPlaqueBottom - kSolPlaqueTop, 6, p.paper);
  // Uses the same k % 2 and k / 2 scheme to put a rivet 6 px inside each corner of the plaque.
  for (int k = 0; k < 4; ++k)
    Rivet(cr, k % 2 ? kSolPlaqueRight - 6 : kSolPlaqueLeft + 6, k / 2 ? kSolPlaqueBottom - 6 : kSolPlaqueTop + 6);
}

// x, y, w and h describe the glass alone; the frame and sill reach beyond it. Glass of 60 by 80 at
// (100, 100) has a frame from 92 to 168 across and a sill from 86 to 174, with the sill's shadow
// ending at y = 195. Callers must leave that margin.
void PaintWindow(cairo_t* cr, double x, double y, double w, double h, uint32_t frame, uint32_t skyTop,
                 uint32_t skyBottom, const std::function<void(cairo_t*)>& content) {
  // shadow and frame
  cairo_rectangle(cr, x - 6, y - 4, w + 14, h + 14);
  SetRgb(cr, 0x000000, 0.35);
  cairo_fill(cr);
  cairo_rectangle(cr, x - 8, y - 8, w + 16, h + 16);
  SetRgb(cr, frame);
  cairo_fill(cr);
  // The fill above consumed the path, so the rectangle is laid again for a translucent shade,
  // light at the upper left and dark at the lower right.
  cairo_rectangle(cr, x - 8, y - 8, w + 16, h + 16);
  cairo_pattern_t* sh = cairo_pattern_create_linear(x - 8, y - 8, x + w + 8, y + h + 8);
  cairo_pattern_add_color_stop_rgba(sh, 0, 1, 1, 1, 0.18);
  cairo_pattern_add_color_stop_rgba(sh, 1, 0, 0, 0, 0.25);
  cairo_set_source(cr, sh);
  cairo_fill(cr);
  cairo_pattern_destroy(sh);
  // glass
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  // Confines the sky, the caller's view and the sheen to the glass.
  cairo_clip(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(g, 0, ((skyTop >> 16) & 255) / 255.0, ((skyTop >> 8) & 255) / 255.0, (skyTop & 255) / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, ((skyBottom >> 16) & 255) / 255.0, ((skyBottom >> 8) & 255) / 255.0, (skyBottom & 255) / 255.0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // `content` must hold a callable, even one that draws nothing, since calling an empty
  // std::function throws. It should also finish its own path: leftovers would be filled along with
  // the sheen.
  content(cr);
  // reflection sheen
  cairo_move_to(cr, x, y + h * 0.7);
  cairo_line_to(cr, x + w * 0.45, y);
  cairo_line_to(cr, x + w * 0.6, y);
  cairo_line_to(cr, x, y + h * 0.95);
  cairo_close_path(cr);
  SetRgb(cr, 0xffffff, 0.05);
  cairo_fill(cr);
  // Lifts the clip, which the sill needs because it lies outside the glass, and undoes state such
  // as a transform or colour set by `content`. The muntins follow, so they cross in front of the
  // view.
  cairo_restore(cr);
  // muntins
  cairo_rectangle(cr, x + w / 2 - 2, y, 4, h);
  cairo_rectangle(cr, x, y + h / 2 - 2, w, 4);
  SetRgb(cr, frame);
  cairo_fill(cr);
  // sill
  cairo_rectangle(cr, x - 14, y + h + 6, w + 28, 8);
  SetRgb(cr, MixRgb(frame, 0xffffff, 0.12));
  cairo_fill(cr);
  cairo_rectangle(cr, x - 14, y + h + 13, w + 28, 2);
  SetRgb(cr, 0x000000, 0.4);
  cairo_fill(cr);
}

// `height` counts the wax only, which starts 4 below the wick point. With y = 100 and height = 30
// the wax spans 104 to 134 and the holder reaches 138.5.
void PaintCandle(cairo_t* cr, double x, double y, double height, uint32_t wax) {
  double w = 12;
  cairo_rectangle(cr, x - w / 2, y + 4, w, height);
  cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
  uint32_t lo = MixRgb(wax, 0x000000, 0.35), hi = MixRgb(wax, 0xffffff, 0.3);
  cairo_pattern_add_color_stop_rgb(p, 0, ((lo >> 16) & 255) / 255.0, ((lo >> 8) & 255) / 255.0, (lo & 255) / 255.0);
  // The highlight sits left of the middle between two dark edges, which makes the flat rectangle
  // look round.
  cairo_pattern_add_color_stop_rgb(p, 0.4, ((hi >> 16) & 255) / 255.0, ((hi >> 8) & 255) / 255.0, (hi & 255) / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1, ((lo >> 16) & 255) / 255.0, ((lo >> 8) & 255) / 255.0, (lo & 255) / 255.0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // melted top and a drip
  cairo_save(cr);
  cairo_translate(cr, x, y + 4);
  cairo_scale(cr, w / 2, 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SetRgb(cr, MixRgb(wax, 0xffffff, 0.45));
  cairo_fill(cr);
  cairo_move_to(cr, x + 3, y + 4);
  cairo_curve_to(cr, x + 4, y + 10, x + 3, y + 14, x + 4, y + 16);
  cairo_set_line_width(cr, 2);
  SetRgb(cr, MixRgb(wax, 0xffffff, 0.35));
  cairo_stroke(cr);
  cairo_move_to(cr, x, y + 4);
  cairo_line_to(cr, x + 0.5, y - 1);
  cairo_set_line_width(cr, 1.2);
  SetRgb(cr, 0x201810);
  cairo_stroke(cr);
  // brass holder
  cairo_save(cr);
  cairo_translate(cr, x, y + 4 + height);
  cairo_scale(cr, 15, 4.5);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SetGold(cr, x - 15, y + height, x + 15, y + height + 8, 0.95);
  cairo_fill(cr);
}

void PaintFlame(cairo_t* cr, double cx, double cy, double size, double t, uint32_t seed) {
  // The lean follows one sine cycle per loop and the stretch two, so the last frame leads smoothly
  // back to the first. The small jitter changes in 64 steps of t, and t = 1 would pick a different
  // step from t = 0, so the phase has to stay below 1. At t = 0.25 the sine part of the lean is at
  // its peak of 0.18 and the stretch is about 0.9.
  double sway = std::sin(t * 2 * M_PI) * 0.18 + (HashUnit(uint32_t(t * 64), 3, seed) - 0.5) * 0.08;
  double stretch = 1.0 + 0.12 * std::sin(t * 4 * M_PI + 1.0);
  // The stretch ranges from 0.88 to 1.12, so a frame needs room for 1.12 times `size` above the
  // wick.
  double h = size * stretch, w = size * 0.42;
  // Every layer starts and ends at the wick, so a smaller scale shrinks the flame towards its
  // base. The sideways shift of the tip is not scaled, so all tips lean equally far.
  auto layer = [&](double scale, double r, double g, double b, double a) {
    double hh = h * scale, ww = w * scale;
    cairo_move_to(cr, cx, cy);
    cairo_curve_to(cr, cx - ww, cy - hh * 0.05, cx - ww * 0.8, cy - hh * 0.55, cx + sway * size, cy - hh);
    cairo_curve_to(cr, cx + ww * 0.8, cy - hh * 0.55, cx + ww, cy - hh * 0.05, cx, cy);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_fill(cr);
  };
  // Largest first: each later layer is smaller and paler and must lie on top to form the hot core.
  layer(1.0, 1.0, 0.45, 0.08, 0.85);
  layer(0.78, 1.0, 0.72, 0.2, 0.95);
  layer(0.5, 1.0, 0.95, 0.7, 1.0);
  cairo_arc(cr, cx, cy - size * 0.08, size * 0.09, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.35, 0.45, 1.0, 0.55);
  cairo_fill(cr);
}

void PaintClockFace(cairo_t* cr, double cx, double cy, double r, uint32_t rim, uint32_t face) {
  cairo_arc(cr, cx + 1.5, cy + 2, r + 3, 0, 2 * M_PI);
  SetRgb(cr, 0x000000, 0.4);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r + 3, 0, 2 * M_PI);
  SetRgb(cr, rim);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r + 3, 0, 2 * M_PI);
  SetGold(cr, cx - r, cy - r, cx + r, cy + r, 1.0);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The face has radius r over a disc of r + 3, which leaves a ring of the rim showing around it.
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  SetRgb(cr, face);
  cairo_fill(cr);
  for (int k = 0; k < 60; ++k) {
    double a = k * M_PI / 30;
    // Ticks are 6 degrees apart. Every fifth is an hour mark, starting further in and drawn
    // thicker; k = 0 lies at three o'clock.
    double r0 = k % 5 ? r * 0.9 : r * 0.8;
    cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
    cairo_line_to(cr, cx + r * 0.95 * std::cos(a), cy + r * 0.95 * std::sin(a));
    cairo_set_line_width(cr, k % 5 ? 0.5 : 1.3);
    SetRgb(cr, 0x2a2018);
    cairo_stroke(cr);
  }
}

// Each hand is placed only from its own argument, so the caller passes fractional hours: 3.5 sets
// the hour hand midway between three and four. Values past a full turn wrap, so 15 hours looks
// like 3. The round line cap stays set on the context after the call.
void PaintClockHands(cairo_t* cr, double cx, double cy, double r, double hours, double minutes, double seconds) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  auto hand = [&](double turns, double len, double width, uint32_t rgb) {
    // Angle 0 points right and y grows downwards, so angles run clockwise and a quarter turn is
    // taken off to start at twelve. Three o'clock is 0.25 turns, which gives angle 0.
    double a = turns * 2 * M_PI - M_PI / 2;
    // Starts 15% of the length behind the centre, giving each hand a short tail.
    cairo_move_to(cr, cx - 0.15 * len * std::cos(a), cy - 0.15 * len * std::sin(a));
    cairo_line_to(cr, cx + len * std::cos(a), cy + len * std::sin(a));
    cairo_set_line_width(cr, width);
    SetRgb(cr, rgb);
    cairo_stroke(cr);
  };
  hand(hours / 12.0, r * 0.5, 2.4, 0x1a1410);
  hand(minutes / 60.0, r * 0.75, 1.6, 0x1a1410);
  hand(seconds / 60.0, r * 0.85, 0.8, 0xb02020);
  // Drawn last to cover the point where the hands cross.
  cairo_arc(cr, cx, cy, 1.8, 0, 2 * M_PI);
  SetGold(cr, cx - 2, cy - 2, cx + 2, cy + 2);
  cairo_fill(cr);
}

void PaintFireplace(cairo_t* cr, double x, double y, double w, double h, uint32_t stone) {
  // stones
  for (int row = 0; row * 14 < h; ++row)
    for (int col = -1; col * 26 < w; ++col) {
      // Odd rows shift by half a stone, and column -1 fills the gap this leaves at the left edge.
      double sx = x + col * 26 + (row % 2) * 13, sy = y + row * 14;
      // Hashed from the stone's position with a fixed seed, so repeated calls give the same wall.
      // Adding 50 keeps column -1 from becoming a huge unsigned number.
      double jitter = HashUnit(uint32_t(col + 50), uint32_t(row), 31) * 0.2;
      // Stones are trimmed to the sides. With w = 100, column 3 of an odd row starts at offset 91
      // and is cut from 24 to 8 wide.
      RoundedRect(cr, std::max(x, sx + 1), sy + 1, std::min(24.0, x + w - sx - 1), 12, 3);
      // Jitter above 0.1 lightens the stone and the rest darkens it, so one value picks both
      // direction and strength.
      SetRgb(cr, MixRgb(stone, jitter > 0.1 ? 0xc0b0a0 : 0x000000, jitter));
      cairo_fill(cr);
    }
  // opening
  double ox = x + w * 0.18, ow = w * 0.64, oy = y + h * 0.3, oh = h * 0.62;
  // The opening is centred, with 18% of the width on each side, and stops at 92% of the height so
  // that stone remains below. Both control points of the arch lie at oy, but the curve peaks a
  // little lower: with w = 100 it springs 19.2 below oy and peaks 4.8 below.
  cairo_move_to(cr, ox, oy + oh);
  cairo_line_to(cr, ox, oy + ow * 0.3);
  cairo_curve_to(cr, ox, oy, ox + ow, oy, ox + ow, oy + ow * 0.3);
  cairo_line_to(cr, ox + ow, oy + oh);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, oy, 0, oy + oh);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.03, 0.02);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.28, 0.1, 0.03);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // logs
  for (int k = 0; k < 2; ++k) {
    // Saved and restored for each log, so the second tilts from level and crosses the first
    // instead of adding to its rotation.
    cairo_save(cr);
    cairo_translate(cr, ox + ow / 2, oy + oh - 8);
    cairo_rotate(cr, k ? 0.22 : -0.22);
    RoundedRect(cr, -ow * 0.38, -5, ow * 0.76, 10, 5);
    SetRgb(cr, 0x4a2a14);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // mantel
  cairo_rectangle(cr, x - 10, y - 8, w + 20, 12);
  SetRgb(cr, 0x3a2212);
  cairo_fill(cr);
  cairo_rectangle(cr, x - 10, y + 3, w + 20, 2);
  SetRgb(cr, 0x000000, 0.45);
  cairo_fill(cr);
}

// Adds light over what is already painted, so it belongs after the backdrop and before the object
// that shines.
void Glow(cairo_t* cr, double cx, double cy, double r, uint32_t rgb, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  double R = ((rgb >> 16) & 255) / 255.0, G = ((rgb >> 8) & 255) / 255.0, B = (rgb & 255) / 255.0;
  cairo_pattern_add_color_stop_rgba(p, 0, R, G, B, alpha);
  // At 40% of the radius the alpha is already down to 45%, where a straight fade would leave 60%.
  // This gives a bright core with a long faint edge.
  cairo_pattern_add_color_stop_rgba(p, 0.4, R, G, B, alpha * 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, R, G, B, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void PaintMoon(cairo_t* cr, double cx, double cy, double r) {
  // The halo comes first so that the disc covers its bright middle.
  Glow(cr, cx, cy, r * 3, 0xc8d8ff, 0.25);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // The inner circle is moved up and left, so the brightest part of the disc lies off centre.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.94);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.82, 0.84, 0.78);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  for (int k = 0; k < 5; ++k) {
    // The fixed seed gives the same spots on every call. Centres stay within r / 2 of the middle
    // on each axis and radii below about 0.22 r, so the farthest edge is near 0.93 r, inside the
    // disc.
    cairo_arc(cr, cx + (HashUnit(k, 1, 5) - 0.5) * r, cy + (HashUnit(k, 2, 5) - 0.5) * r, r * (0.1 + 0.12 * HashUnit(k, 3, 5)), 0, 2 * M_PI);
    SetRgb(cr, 0x8a8a80, 0.25);
    cairo_fill(cr);
  }
}

void PaintStars(cairo_t* cr, double x, double y, double w, double h, int count, uint32_t seed) {
  for (int k = 0; k < count; ++k) {
    // Each value depends only on k and the seed, so raising `count` adds stars without moving the
    // earlier ones, and the same seed repeats the sky.
    double sx = x + HashUnit(k, 1, seed) * w, sy = y + HashUnit(k, 2, seed) * h;
    double r = 0.35 + HashUnit(k, 3, seed) * 0.8;
    cairo_arc(cr, sx, sy, r, 0, 2 * M_PI);
    SetRgb(cr, 0xffffff, 0.3 + HashUnit(k, 4, seed) * 0.7);
    cairo_fill(cr);
  }
}

// Returns a row-major copy: with w = 10, the pixel at column 3 of row 2 is element 23. Nothing is
// clipped, so the region must lie wholly inside the canvas.
std::vector<uint32_t> CopyRegion(Canvas& c, int x, int y, int w, int h) {
  // Finishes pending cairo drawing before the pixels are read directly.
  cairo_surface_flush(c.surface);
  std::vector<uint32_t> px(size_t(w) * h);
  for (int r = 0; r < h; ++r)
    for (int k = 0; k < w; ++k) px[size_t(r) * w + k] = c.row(y + r)[x + k];
  return px;
}

// Writes at the top left of `dst`, replacing pixels, alpha included, instead of blending. `px`
// needs at least w * h elements and the same w it was copied with, or the rows shear; `dst` must
// be at least w by h.
void PasteRegion(Canvas& dst, const std::vector<uint32_t>& px, int w, int h) {
  cairo_surface_flush(dst.surface);
  for (int r = 0; r < h; ++r)
    for (int k = 0; k < w; ++k) dst.row(r)[k] = px[size_t(r) * w + k];
  // Tells cairo that the pixels changed behind its back, so later drawing uses the new contents.
  cairo_surface_mark_dirty(dst.surface);
}

void MakeCornerUnique(Image16& img) {
  // Skips the corner itself, so a value that occurs only there does not count as taken. The image
  // needs at least one pixel.
  std::set<uint16_t> used(img.pixels.begin() + 1, img.pixels.end());
  uint16_t v = img.pixels[0];
  for (int d = 0; d < 32768; ++d) {
    // Tries the present value first, then counts up within 15 bits, wrapping to 0 after 0x7FFF. If
    // all 32768 values are taken, the loop ends and the corner stays as it was.
    uint16_t cand = uint16_t((v + d) & 0x7FFF);
    if (!used.count(cand)) { img.pixels[0] = cand; return; }
  }
}
