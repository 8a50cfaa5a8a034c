// Generators "deck01" to "deck04": card base, back, masks, every face piece and the deck script.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw.h"
#include "generators.h"
#include "image16.h"
#include "surfaces.h"
#include "textures.h"

namespace {

// Card size (grid pitch 93 x 110): 104 rows keep the third card of a three-card waste fan, whose
// centre lies 52 rows above the frame's bottom, wholly on the frame.
constexpr int kW = 86, kH = 104;
// The colour that marks transparent pixels in the piece pictures. SavePiece moves a drawn pixel
// that happens to match it one step of blue away.
constexpr uint16_t kKey = Rgb555(255, 0, 255);

// This suit order is shared by the colour arrays, SuitPath and the script names. Odd indices are
// the red suits, which Ink relies on.
const char* kSuitWord[4] = {"spade", "heart", "club", "diam"};
// Ranks run downwards from the ace, so indices 1 to 3 are the courts and a pip card's number is 14
// minus its index.
const char* kRankText[13] = {"A", "K", "Q", "J", "10", "9", "8", "7", "6", "5", "4", "3", "2"};

// Everything that differs between decks. kDecks fills it by position, so new fields belong at the
// end with a default, as `rim` has; colours are 0xRRGGBB.
struct DeckStyle {
  // Names the output folder and varies the paper grain.
  int number;
  uint32_t face, faceEdge;        // card face and its border line
  uint32_t red, black;            // suit inks
  Face indexFace;
  double indexPx;
  int suitStyle;                  // SuitPath style
  uint32_t robeA[4], robeB[4];    // court colours per suit
  // `hair` colours only the king's beard and moustache; queen and jack use a fixed brown.
  uint32_t gold, hair, frame;
  // Selects a pattern from 0 to 3 in PaintBack; 3 also swaps the suit marks of the medallion for a
  // moon.
  int back;                       // back design
  uint32_t backA, backB, backC;   // back colours
  // Must exceed 2, because the border line is drawn with a radius 2 smaller, to run parallel to
  // the card's edge.
  double corner;                  // corner radius
  bool paper;                     // faint paper grain on the face
  bool flat;                      // flat pips without a highlight, taller indices
  uint32_t rim = 0;               // a light band round the edge of face and back (0: none)
};

uint32_t Ink(const DeckStyle& d, int suit) { return (suit & 1) ? d.red : d.black; }

// A light band along the card's edge, so that dark cards stand out on dark cloth.
void Rim(cairo_t* cr, const DeckStyle& d) {
  if (!d.rim) return;
  // A stroke 2 wide on a path 1 pixel inside covers exactly the outer two pixels.
  RoundedRect(cr, 1, 1, kW - 2, kH - 2, d.corner - 1);
  SetRgb(cr, d.rim);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// The card base: face colour with a fine border line, paper grain on some decks.
std::unique_ptr<Canvas> CardBase(const DeckStyle& d) {
  auto c = std::make_unique<Canvas>(kW, kH);
  if (d.paper) PaintCloth(*c, 0, 0, kW, kH, d.face, 0.035, 900 + d.number);
  else {
    cairo_set_source_rgb(c->cr, ((d.face >> 16) & 255) / 255.0, ((d.face >> 8) & 255) / 255.0, (d.face & 255) / 255.0);
    cairo_paint(c->cr);
  }
  cairo_t* cr = c->cr;
  Rim(cr, d);
  // The half-pixel inset centres the 1-pixel line on a pixel row, covering 2 to 3, so it stays
  // crisp and begins where the rim ends.
  RoundedRect(cr, 2.5, 2.5, kW - 5, kH - 5, d.corner - 2);
  SetRgb(cr, d.faceEdge, 0.8);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // a soft sheen towards the top-left
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, kW, kH);
  // White at 10 percent in the top-left corner fades out by the middle, then black rises to 6
  // percent at the bottom right. It is painted last, so it shades rim and border too.
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.10);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.06);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  return c;
}

// Only builds the path; both masks use it, so their outlines match.
void CardOutline(cairo_t* cr, double r) { RoundedRect(cr, 0, 0, kW, kH, r); }

// Keyed piece: transparent pixels become the key colour, edges blend into the card base
// beneath the place the piece is drawn at.
void SavePiece(const std::string& path, Canvas& piece, Canvas& base, int atX, int atY) {
  Canvas under(piece.width, piece.height);
  // Shifts the base so that its pixel (atX, atY) falls on the piece's (0, 0). The position must be
  // the one where the piece is shown, or the blended edges will not match the card.
  cairo_set_source_surface(under.cr, base.surface, -atX, -atY);
  cairo_paint(under.cr);
  cairo_set_source_surface(under.cr, piece.surface, 0, 0);
  cairo_paint(under.cr);
  Image16 col = SurfaceColour(under.surface);
  // Pending drawing has to reach memory before the pixels are read directly.
  cairo_surface_flush(piece.surface);
  for (int y = 0; y < piece.height; ++y)
    for (int x = 0; x < piece.width; ++x) {
      // Coverage is read from the piece itself, because `under` is opaque everywhere once the base
      // is painted.
      int a = int(piece.row(y)[x] >> 24);
      if (a < 6) col.at(x, y) = kKey;
      else if (col.at(x, y) == kKey) col.at(x, y) = kKey ^ 1;
    }
  // The top-left pixel is set to the key even if something was drawn there, so pieces must keep
  // that corner free; most leave a one-pixel border.
  col.at(0, 0) = kKey;
  WriteTga(path, col);
}

// --- corner indices -----------------------------------------------------------------------
// The index is one line, rank then suit mark, in the top eight rows of the piece: a card covered
// in a fanned column still shows rows 0 to 13 (the piece starts at row 6), so both stay in sight.
constexpr int kIdxW = 18, kIdxH = 8;
// Drawing units: (0, 0) is the card's pixel (5, 7); the ink spans card rows 6 to 13.
constexpr double kIdxRankW = 9.5, kIdxInkTop = -0.8, kIdxInkH = 7.5;
// Centre of the suit mark, to the right of the 9.5 units reserved for the rank.
constexpr double kIdxSuitX = 14.3, kIdxSuitSize = 7.6;

void DrawIndex(cairo_t* cr, const DeckStyle& d, const std::string& rank, int suit, uint32_t ink) {
  // One size for every rank of the deck: the figure 8 is kIdxInkH tall.
  UseFont(cr, d.indexFace, d.indexPx);
  // Measures an "8" at the nominal size, then sets the font again in proportion: if it is 10 tall
  // at size 13.5, the final size is 13.5 * 7.5 / 10 = 10.125.
  cairo_text_extents_t eight;
  cairo_text_extents(cr, "8", &eight);
  UseFont(cr, d.indexFace, d.indexPx * kIdxInkH / eight.height);
  SetRgb(cr, ink);
  cairo_text_extents_t te;
  cairo_text_extents(cr, rank.c_str(), &te);
  // Wide ranks ("10") are narrowed, ranks reaching below the baseline ("J", "Q") shortened.
  const double sx = te.width > kIdxRankW ? kIdxRankW / te.width : 1.0;
  // Width and height shrink independently and are never enlarged: a rank 12 wide is scaled by 0.79
  // to fill 9.5.
  const double sy = te.height > kIdxInkH ? kIdxInkH / te.height : 1.0;
  cairo_save(cr);
  // Centres the narrowed ink in the rank box: 5 units of ink start at 2.25.
  cairo_translate(cr, (kIdxRankW - te.width * sx) / 2, kIdxInkTop);
  cairo_scale(cr, sx, sy);
  // Cancelling the bearings puts the top-left corner of the ink, not the text origin, at (0, 0).
  cairo_move_to(cr, -te.x_bearing, -te.y_bearing);
  cairo_show_text(cr, rank.c_str());
  // Ends the squeeze so that the suit mark keeps its proportions; the ink colour was set before
  // the save and is still active.
  cairo_restore(cr);
  const double cy = kIdxInkTop + kIdxInkH / 2;
  if (suit >= 0) {
    SuitPath(cr, suit, kIdxSuitX, cy, kIdxSuitSize, d.suitStyle);
    cairo_fill(cr);
  } else {  // wild: a star
    StarPath(cr, kIdxSuitX, cy, 4.2, 1.8);
    cairo_fill(cr);
  }
}

// --- pips ---------------------------------------------------------------------------------
// The top pips and the court frames start below the corner index line.
constexpr int kPipW = 46, kPipH = 88;

// Draws one suit mark about its own centre. Moving the origin there first makes the half turn
// leave it in place.
void Pip(cairo_t* cr, const DeckStyle& d, int suit, double x, double y, double s, bool flip) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  if (flip) cairo_rotate(cr, M_PI);
  SuitPath(cr, suit, 0, 0, s, d.suitStyle);
  SetRgb(cr, Ink(d, suit));
  // Flat decks stop after the plain fill; the state must be restored on this early exit too.
  if (d.flat) {
    cairo_fill(cr);
    cairo_restore(cr);
    return;
  }
  cairo_fill_preserve(cr);
  // The gradient is set in the pip's own, possibly turned, coordinates, so a flipped pip has its
  // highlight at the bottom right.
  cairo_pattern_t* p = cairo_pattern_create_linear(-s / 2, -s / 2, s / 2, s / 2);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.22);
  cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 0.0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// Pip centres in the pip piece (without its one-pixel border): two columns 12 pixels either side
// of the middle, rows from 7 pixels below the top to 7 above the bottom. Nines and tens have four
// rows, 26 pixels apart, and their middle pips sit halfway between two rows, so every pip keeps
// at least 17 pixels (centre to centre) from its neighbours.
std::vector<std::pair<double, double>> PipLayout(int n) {
  // With kPipW 46 the middle column is at 23 and the outer ones at 12 and 34.
  const double M = kPipW / 2.0, L = M - 11, R = M + 11;
  const double top = 9, bottom = kPipH - 9;
  // Maps a fraction to a height between 9 and 79: 0 gives 9, 0.5 gives 44 and 1/3 gives about
  // 32.3.
  auto at = [&](double f) { return top + f * (bottom - top); };
  std::vector<std::pair<double, double>> p;
  auto both = [&](double f) { p.push_back({L, at(f)}); p.push_back({R, at(f)}); };
  auto middle = [&](double f) { p.push_back({M, at(f)}); };
  // Handles 2 to 10; other values give an empty list. Aces and courts have pieces of their own.
  switch (n) {
    case 2: middle(0); middle(1); break;
    case 3: middle(0); middle(0.5); middle(1); break;
    case 4: both(0); both(1); break;
    case 5: both(0); both(1); middle(0.5); break;
    case 6: both(0); both(0.5); both(1); break;
    // The single middle pip of the seven sits at a quarter, 26.5, halfway between the rows at 9
    // and 44.
    case 7: both(0); both(0.5); both(1); middle(0.25); break;
    case 8: both(0); both(0.5); both(1); middle(0.25); middle(0.75); break;
    case 9: for (double f : {0.0, 1.0 / 3, 2.0 / 3, 1.0}) both(f); middle(0.5); break;
    // One sixth and five sixths lie halfway between the first two and the last two of the four
    // rows.
    case 10: for (double f : {0.0, 1.0 / 3, 2.0 / 3, 1.0}) both(f); middle(1.0 / 6); middle(5.0 / 6); break;
  }
  return p;
}

// --- courts -------------------------------------------------------------------------------
constexpr int kCourtW = 46, kCourtH = 78;
constexpr double kFigureW = 54;  // the figure is drawn 54 wide and narrowed to the frame

// Paints the upper half of a court figure from back to front: robe, emblem, hair, head, face,
// headwear. Ranks are 1 king, 2 queen, 3 jack. CourtPiece shows only the top 39 units, so shapes
// may run below that, as the robe does to 42, and the halves meet without a gap.
void CourtHalf(cairo_t* cr, const DeckStyle& d, int rank, int suit) {
  const double cx = kFigureW / 2.0;
  uint32_t robeA = d.robeA[suit], robeB = d.robeB[suit];
  // robe and shoulders
  cairo_new_path(cr);
  cairo_move_to(cr, 3, 42);
  cairo_curve_to(cr, 4, 33, 10, 29, 18, 28);
  cairo_line_to(cr, 36, 28);
  cairo_curve_to(cr, 44, 29, 50, 33, 51, 42);
  cairo_close_path(cr);
  SetRgb(cr, robeA);
  cairo_fill_preserve(cr);
  SetRgb(cr, 0x1a1410, 0.8);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // trim: a collar band and a pattern of small diamonds
  cairo_move_to(cr, 16, 29);
  cairo_curve_to(cr, 22, 36, 32, 36, 38, 29);
  cairo_set_line_width(cr, 3);
  SetRgb(cr, robeB);
  cairo_stroke(cr);
  // Diamonds at x 9, 21, 33 and 45 leave the middle, at 27, free for the suit badge.
  for (int k = 0; k < 4; ++k) {
    double x = 9 + k * 12, y = 38;
    cairo_move_to(cr, x, y - 2.5); cairo_line_to(cr, x + 2.5, y); cairo_line_to(cr, x, y + 2.5); cairo_line_to(cr, x - 2.5, y);
    cairo_close_path(cr);
  }
  SetRgb(cr, d.gold);
  cairo_fill(cr);
  // suit badge on the chest
  SuitPath(cr, suit, cx, 36.5, 7, d.suitStyle);
  SetRgb(cr, 0xffffff, 0.9);
  cairo_fill(cr);
  // The smaller mark over the white one leaves a light outline, which keeps the badge readable on
  // a robe of similar colour.
  SuitPath(cr, suit, cx, 36.5, 5.5, d.suitStyle);
  SetRgb(cr, Ink(d, suit));
  cairo_fill(cr);
  // held emblem: sword (king), flower (queen), halberd (jack)
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (rank == 1) {
    cairo_move_to(cr, 44, 6); cairo_line_to(cr, 44, 30);
    cairo_set_line_width(cr, 1.8); SetRgb(cr, 0xd8dce4); cairo_stroke(cr);
    cairo_move_to(cr, 40, 24); cairo_line_to(cr, 48, 24);
    cairo_set_line_width(cr, 2); SetRgb(cr, d.gold); cairo_stroke(cr);
  } else if (rank == 2) {
    cairo_move_to(cr, 10, 30); cairo_curve_to(cr, 9, 24, 11, 18, 10, 14);
    cairo_set_line_width(cr, 1.2); SetRgb(cr, 0x2e6a2e); cairo_stroke(cr);
    for (int k = 0; k < 5; ++k) {
      double a = k * 2 * M_PI / 5;
      cairo_arc(cr, 10 + 2.6 * std::cos(a), 12 + 2.6 * std::sin(a), 2.2, 0, 2 * M_PI);
      // Starts a new subpath so that no line joins one petal to the next.
      cairo_new_sub_path(cr);
    }
    // The flower contrasts with the suit: pale for red suits, red for black ones.
    SetRgb(cr, suit & 1 ? 0xf4f0e8 : 0xd83040); cairo_fill(cr);
    cairo_arc(cr, 10, 12, 1.5, 0, 2 * M_PI); SetRgb(cr, d.gold); cairo_fill(cr);
  } else {
    cairo_move_to(cr, 45, 4); cairo_line_to(cr, 45, 30);
    cairo_set_line_width(cr, 1.4); SetRgb(cr, 0x6a4a2a); cairo_stroke(cr);
    cairo_move_to(cr, 45, 4); cairo_line_to(cr, 50, 8); cairo_line_to(cr, 45, 11); cairo_close_path(cr);
    SetRgb(cr, 0xc8ccd4); cairo_fill(cr);
  }
  // hair behind the head
  if (rank == 2) {
    // Painted before the head, which then covers its middle and leaves hair showing at the sides.
    cairo_move_to(cr, cx - 9, 12);
    cairo_curve_to(cr, cx - 13, 20, cx - 12, 27, cx - 8, 30);
    cairo_line_to(cr, cx + 8, 30);
    cairo_curve_to(cr, cx + 12, 27, cx + 13, 20, cx + 9, 12);
    cairo_close_path(cr);
    SetRgb(cr, 0x6a3a1a); cairo_fill(cr);
  }
  // head
  cairo_save(cr);
  cairo_translate(cr, cx, 19);
  // Scales a unit circle into an ellipse. The restore comes before the stroke, so the outline
  // keeps an even width.
  cairo_scale(cr, 6.8, 8.2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SetRgb(cr, 0xf3d2ac); cairo_fill_preserve(cr);
  SetRgb(cr, 0x5a3a22, 0.9); cairo_set_line_width(cr, 0.7); cairo_stroke(cr);
  // eyes, brows, mouth
  for (int s = -1; s <= 1; s += 2) {
    cairo_arc(cr, cx + s * 2.6, 18.5, 0.9, 0, 2 * M_PI);
    SetRgb(cr, 0x2a1a10); cairo_fill(cr);
    cairo_move_to(cr, cx + s * 1.4, 16.4); cairo_line_to(cr, cx + s * 4.0, 16.0);
    cairo_set_line_width(cr, 0.6); cairo_stroke(cr);
  }
  cairo_move_to(cr, cx - 1.6, 23.6); cairo_curve_to(cr, cx - 0.5, 24.4, cx + 0.5, 24.4, cx + 1.6, 23.6);
  SetRgb(cr, 0xa02a2a); cairo_set_line_width(cr, 0.8); cairo_stroke(cr);
  if (rank == 1) {  // beard and moustache
    cairo_move_to(cr, cx - 6.5, 20);
    cairo_curve_to(cr, cx - 6, 29, cx - 2, 31, cx, 32);
    cairo_curve_to(cr, cx + 2, 31, cx + 6, 29, cx + 6.5, 20);
    cairo_curve_to(cr, cx + 4, 25, cx - 4, 25, cx - 6.5, 20);
    SetRgb(cr, d.hair); cairo_fill(cr);
    cairo_move_to(cr, cx - 3.5, 22.6); cairo_curve_to(cr, cx - 1, 21.4, cx + 1, 21.4, cx + 3.5, 22.6);
    // The stroke reuses the hair colour set for the beard.
    cairo_set_line_width(cr, 1.1); cairo_stroke(cr);
  } else if (rank == 3) {  // short hair and sideburns
    cairo_move_to(cr, cx - 7, 17); cairo_curve_to(cr, cx - 7, 9, cx + 7, 9, cx + 7, 17);
    cairo_curve_to(cr, cx + 4, 13, cx - 4, 13, cx - 7, 17);
    SetRgb(cr, 0x6a3a1a); cairo_fill(cr);
  }
  // headwear
  if (rank == 1) {
    cairo_move_to(cr, cx - 8, 13);
    cairo_line_to(cr, cx - 8.5, 4); cairo_line_to(cr, cx - 4.5, 8); cairo_line_to(cr, cx, 2);
    cairo_line_to(cr, cx + 4.5, 8); cairo_line_to(cr, cx + 8.5, 4); cairo_line_to(cr, cx + 8, 13);
    cairo_close_path(cr);
    SetGold(cr, 0, 2, 0, 13, 1.1); cairo_fill_preserve(cr);
    SetRgb(cr, 0x4a300a); cairo_set_line_width(cr, 0.6); cairo_stroke(cr);
    for (int k = -1; k <= 1; ++k) { cairo_arc(cr, cx + k * 4.5, 11, 1.1, 0, 2 * M_PI); cairo_new_sub_path(cr); }
    // Jewels take the opposite colour of the suit, blue on red suits and red on black ones.
    SetRgb(cr, (suit & 1) ? 0x2a58c8 : 0xc8202a); cairo_fill(cr);
  } else if (rank == 2) {
    cairo_move_to(cr, cx - 7, 12); cairo_curve_to(cr, cx - 4, 6, cx + 4, 6, cx + 7, 12);
    cairo_line_to(cr, cx + 5, 9.5); cairo_line_to(cr, cx, 5); cairo_line_to(cr, cx - 5, 9.5); cairo_close_path(cr);
    SetGold(cr, 0, 5, 0, 12, 1.1); cairo_fill(cr);
    cairo_arc(cr, cx, 8.2, 1.3, 0, 2 * M_PI); SetRgb(cr, 0x3a7ad8); cairo_fill(cr);
  } else {
    cairo_move_to(cr, cx - 8.5, 12.5);
    cairo_curve_to(cr, cx - 8, 5, cx + 8, 4, cx + 9, 11);
    cairo_line_to(cr, cx + 10.5, 12.5); cairo_close_path(cr);
    SetRgb(cr, robeB); cairo_fill_preserve(cr);
    SetRgb(cr, 0x1a1410, 0.7); cairo_set_line_width(cr, 0.6); cairo_stroke(cr);
    cairo_move_to(cr, cx + 6, 6); cairo_curve_to(cr, cx + 12, 1, cx + 16, 2, cx + 19, 0);
    cairo_set_line_width(cr, 1.6); SetRgb(cr, d.gold); cairo_stroke(cr);
  }
}

void CourtPiece(Canvas& c, const DeckStyle& d, int rank, int suit) {
  cairo_t* cr = c.cr;
  const double x0 = 1, y0 = 1;  // one transparent pixel around the piece
  const double w = kCourtW, h = kCourtH;
  // frame background
  RoundedRect(cr, x0 + 0.5, y0 + 0.5, w - 1, h - 1, 3);
  SetRgb(cr, MixRgb(d.face, d.robeB[suit], 0.18));
  // Keeps the rounded path after filling, so that the same shape can clip the figure below.
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  for (int half = 0; half < 2; ++half) {
    cairo_save(cr);
    cairo_translate(cr, x0, y0);
    // The second half is the first turned by 180 degrees: a point (x, y) lands on (w - x, h - y),
    // so (0, 0) goes to (46, 78).
    if (half) { cairo_translate(cr, w, h); cairo_rotate(cr, M_PI); }
    // Limits each pass to its own half; without it the robes would overlap across the middle. It
    // is set before the scaling, so it is in frame units.
    cairo_rectangle(cr, 0, 0, w, h / 2);
    cairo_clip(cr);
    // Narrows the 54-unit figure by 46/54, about 0.85, leaving heights unchanged.
    cairo_scale(cr, w / kFigureW, 1);
    CourtHalf(cr, d, rank, suit);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  // divider and frame
  cairo_move_to(cr, x0 + 2, y0 + h / 2);
  // Drawn after both halves and outside their clip, so it covers the seam.
  cairo_line_to(cr, x0 + w - 2, y0 + h / 2);
  SetRgb(cr, d.frame, 0.7);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // The frame path is built again because clipping consumed the first one. Stroking it last covers
  // the cut edges of the figure.
  RoundedRect(cr, x0 + 0.5, y0 + 0.5, w - 1, h - 1, 3);
  SetRgb(cr, d.frame);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void AcePiece(Canvas& c, const DeckStyle& d, int suit) {
  cairo_t* cr = c.cr;
  double cx = c.width / 2.0, cy = c.height / 2.0;
  // The ring has radius 24 and its dots reach 28.2, which fits the 64-pixel piece; the spade is
  // drawn at 40 instead of 44 to suit the ring.
  if (suit == 0) {  // the ace of spades gets a ring of gold
    cairo_arc(cr, cx, cy, 24, 0, 2 * M_PI);
    SetGold(cr, cx - 24, cy - 24, cx + 24, cy + 24);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int k = 0; k < 12; ++k) {
      double a = k * M_PI / 6;
      cairo_arc(cr, cx + 27 * std::cos(a), cy + 27 * std::sin(a), 1.2, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
    }
    SetRgb(cr, d.gold);
    cairo_fill(cr);
  }
  // shadow, pip, highlight
  SuitPath(cr, suit, cx + 1.2, cy + 1.6, suit == 0 ? 40 : 44, d.suitStyle);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
  cairo_fill(cr);
  // Painted over the offset shadow, which stays visible only along the lower right.
  Pip(cr, d, suit, cx, cy, suit == 0 ? 40 : 44, false);
}

void WildPiece(Canvas& c, const DeckStyle& d, int which) {
  cairo_t* cr = c.cr;
  // Raised by 6 to make room for the word below: in an 80-pixel piece the centre is 34 and the
  // largest star ends at 55.
  double cx = c.width / 2.0, cy = c.height / 2.0 - 6;
  if (which == 0) {  // a jester's star burst
    for (int k = 0; k < 3; ++k) {
      // Three stars stacked from large to small, with outer radii 21, 15.5 and 10, each turned 0.2
      // radians further so the points underneath show.
      StarPath(cr, cx, cy, 21 - k * 5.5, 9 - k * 2.3, 8, k * 0.2);
      if (k == 0) SetRgb(cr, d.red);
      else if (k == 1) SetGold(cr, cx - 20, cy - 20, cx + 20, cy + 20, 1.1);
      else SetRgb(cr, d.black);
      cairo_fill(cr);
    }
  } else {  // sun and moon
    cairo_arc(cr, cx, cy, 13, 0, 2 * M_PI);
    SetGold(cr, cx - 16, cy - 16, cx + 16, cy + 16, 1.15);
    cairo_fill(cr);
    for (int k = 0; k < 12; ++k) {
      double a = k * M_PI / 6;
      // Each ray is a triangle from radius 15 to a tip at 21, leaving a gap of 2 around the disc.
      cairo_move_to(cr, cx + 15 * std::cos(a - 0.12), cy + 15 * std::sin(a - 0.12));
      cairo_line_to(cr, cx + 21 * std::cos(a), cy + 21 * std::sin(a));
      cairo_line_to(cr, cx + 15 * std::cos(a + 0.12), cy + 15 * std::sin(a + 0.12));
      cairo_close_path(cr);
    }
    SetRgb(cr, d.gold);
    cairo_fill(cr);
    cairo_arc(cr, cx + 2, cy, 9, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx + 6, cy - 2.5, 8, 2 * M_PI, 0);
    SetRgb(cr, d.black);
    cairo_fill(cr);
  }
  UseFont(cr, Face::SerifBold, 12.5);
  SetRgb(cr, which ? d.black : d.red);
  ShowTextCentred(cr, "WILD", cx, c.height - 6.0);
}

// --- backs ----------------------------------------------------------------------------------
void PaintBack(Canvas& c, const DeckStyle& d) {
  cairo_t* cr = c.cr;
  // Fills the whole card with the face colour first; the margin is what remains of it around the
  // clipped panel.
  SetRgb(cr, d.face);
  cairo_paint(cr);
  const double m = 5;  // white margin
  // The panel is 76 by 94 pixels with the present card size.
  const double iw = kW - 2 * m, ih = kH - 2 * m;
  cairo_save(cr);
  RoundedRect(cr, m, m, iw, ih, 4);
  // Patterns may overshoot freely, since the clip holds until the restore after the medallion.
  cairo_clip(cr);
  SetRgb(cr, d.backA);
  cairo_paint(cr);
  cairo_set_line_width(cr, 1);
  switch (d.back) {
    case 0: {  // lattice with dots
      // Starts far to the left because each diagonal moves kH pixels sideways: the first, from
      // -120, ends at -16, so the left edge is fully covered.
      for (int k = -20; k < 30; ++k) {
        double o = k * 6.0;
        cairo_move_to(cr, o, 0); cairo_line_to(cr, o + kH, kH);
        cairo_move_to(cr, o + kH, 0); cairo_line_to(cr, o, kH);
      }
      SetRgb(cr, d.backB, 0.75);
      cairo_stroke(cr);
      for (int y = 0; y < kH; y += 6)
        for (int x = (y / 6) % 2 ? 3 : 0; x < kW; x += 6) { cairo_arc(cr, x, y + 3, 0.8, 0, 2 * M_PI); cairo_new_sub_path(cr); }
      SetRgb(cr, d.backC, 0.8);
      cairo_fill(cr);
      break;
    }
    case 1: {  // art-deco rays from both ends
      // The second pass mirrors the rays vertically through `s`, so both fans open towards the
      // middle.
      for (int end = 0; end < 2; ++end) {
        double oy = end ? kH - m : m;
        for (int k = 0; k < 14; ++k) {
          double a = M_PI * (k + 0.5) / 14;
          double s = end ? -1 : 1;
          cairo_move_to(cr, kW / 2.0, oy);
          // A length of 120 reaches past the panel's far corners, about 101 away.
          cairo_line_to(cr, kW / 2.0 + 120 * std::cos(a - 0.06), oy + s * 120 * std::sin(a - 0.06));
          cairo_line_to(cr, kW / 2.0 + 120 * std::cos(a + 0.06), oy + s * 120 * std::sin(a + 0.06));
          cairo_close_path(cr);
        }
      }
      SetRgb(cr, d.backB, 0.3);
      cairo_fill(cr);
      RoundedRect(cr, m + 4.5, m + 4.5, iw - 9, ih - 9, 3);
      SetRgb(cr, d.backC, 0.6);
      cairo_stroke(cr);
      break;
    }
    case 2: {  // vines: tiled rosettes of petals
      for (int ty = 0; ty < 6; ++ty)
        for (int tx = 0; tx < 5; ++tx) {
          // Odd rows move by 8.5, half the 17-pixel spacing, so rosettes sit between those of the
          // row above.
          double x = m + 8 + tx * 17 + (ty % 2) * 8.5, y = m + 9 + ty * 17;
          for (int k = 0; k < 6; ++k) {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, k * M_PI / 3);
            cairo_scale(cr, 1, 0.42);
            cairo_arc(cr, 4.2, 0, 4, 0, 2 * M_PI);
            // Restoring before the fill keeps the squeezed petals in the path but returns to card
            // coordinates for the next one.
            cairo_restore(cr);
            cairo_new_sub_path(cr);
          }
          SetRgb(cr, d.backB, 0.85);
          cairo_fill(cr);
          cairo_arc(cr, x, y, 1.6, 0, 2 * M_PI);
          SetRgb(cr, d.backC);
          cairo_fill(cr);
        }
      break;
    }
    case 3: {  // night sky: stars and a crescent
      for (int k = 0; k < 70; ++k) {
        // Positions, sizes and brightness come from hashes of k, not from a running generator, so
        // the sky is the same on every run; the second argument separates the properties.
        double x = m + HashUnit(k, 1, 77) * iw, y = m + HashUnit(k, 2, 77) * ih;
        double r = 0.4 + HashUnit(k, 3, 77) * 0.9;
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        SetRgb(cr, 0xffffff, 0.35 + HashUnit(k, 4, 77) * 0.6);
        cairo_fill(cr);
      }
      for (int k = 0; k < 5; ++k) {
        StarPath(cr, m + HashUnit(k, 5, 9) * iw, m + HashUnit(k, 6, 9) * ih, 3, 1, 4);
        SetRgb(cr, d.backC, 0.9);
        cairo_fill(cr);
      }
      break;
    }
  }
  // centre medallion
  double cx = kW / 2.0, cy = kH / 2.0;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Stretches the circle to 17 by 21.25. The restore before the outline keeps its width even.
  cairo_scale(cr, 1, 1.25);
  cairo_arc(cr, 0, 0, 17, 0, 2 * M_PI);
  cairo_restore(cr);
  // Covers the pattern with the plain back colour so the emblem reads clearly.
  SetRgb(cr, d.backA);
  cairo_fill_preserve(cr);
  SetGold(cr, cx - 17, cy - 21, cx + 17, cy + 21, 1.05);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  if (d.back == 3) {
    cairo_arc(cr, cx, cy, 10, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx + 5, cy - 3, 9, 2 * M_PI, 0);
    SetGold(cr, cx - 10, cy - 10, cx + 10, cy + 10, 1.15);
    cairo_fill(cr);
  } else {
    for (int k = 0; k < 4; ++k) {
      // Begins at the top and goes clockwise on screen: spade above, heart right, club below,
      // diamond left.
      double a = k * M_PI / 2 - M_PI / 2;
      SuitPath(cr, k, cx + 8 * std::cos(a), cy + 10 * std::sin(a), 8, d.suitStyle);
    }
    SetGold(cr, cx - 12, cy - 12, cx + 12, cy + 12, 1.1);
    cairo_fill(cr);
  }
  // Ends the panel clip; the border that follows lies just outside the panel, from 4 to 5 pixels
  // in, and would otherwise be cut off.
  cairo_restore(cr);
  RoundedRect(cr, m - 0.5, m - 0.5, iw + 1, ih + 1, 4.5);
  SetRgb(cr, d.backC, 0.9);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  Rim(cr, d);
}

// --- the deck -------------------------------------------------------------------------------
struct Layout { std::string e[5]; };

// Writes one deck: masks, back and base, then all pieces, then the script that lists them.
// `layout` collects the piece names while they are drawn, so the script must come last.
void BuildDeck(const std::string& root, const DeckStyle& d) {
  char folder[64];
  std::snprintf(folder, sizeof folder, "decks/deck%02d", d.number);
  const std::string dir = root + "/" + folder;
  const std::string pipDir = dir + "/pips/", courtDir = dir + "/court/";
  // Made first and kept to the end, because every piece is blended against it.
  auto base = CardBase(d);

  // masks: antialiased outline, and a flat translucent one for cards lying on the table
  {
    Canvas a(kW, kH);
    CardOutline(a.cr, d.corner);
    cairo_set_source_rgb(a.cr, 1, 1, 1);
    cairo_fill(a.cr);
    WriteTga(dir + "/cardalfa", SurfaceAlpha(a.surface));
    Canvas t(kW, kH);
    CardOutline(t.cr, d.corner);
    // An opacity of 0.72 becomes 22 of 31 in the five-bit mask.
    cairo_set_source_rgba(t.cr, 1, 1, 1, 0.72);
    cairo_fill(t.cr);
    WriteTga(dir + "/cardtran", SurfaceAlpha(t.surface));
  }
  {
    Canvas b(kW, kH);
    PaintBack(b, d);
    WriteTga(dir + "/cardback", SurfaceColour(b.surface), d.number % 2 == 0);
  }
  WriteTga(dir + "/cardbase", SurfaceColour(base->surface), d.number == 1);

  // corner indices (upright top-left, turned bottom-right)
  const int pw = kIdxW + 2, ph = kIdxH + 2;
  // Draws an index twice and saves it as `name` and, turned, as `name`_r. The pieces are blended
  // separately because they lie on different parts of the base.
  auto index = [&](const std::string& name, const std::string& rank, int suit, uint32_t ink) {
    Canvas up(pw, ph);
    cairo_translate(up.cr, 1, 1);
    DrawIndex(up.cr, d, rank, suit, ink);
    // With the one-pixel border, placing the piece at (4, 6) puts drawing unit (0, 0) on card
    // pixel (5, 7).
    SavePiece(pipDir + name, up, *base, 4, 6);
    Canvas dn(pw, ph);
    // Together with the half turn this maps (0, 0) to (19, 9) and (18, 8) to (1, 1), keeping the
    // border on every side.
    cairo_translate(dn.cr, pw - 1, ph - 1);
    cairo_rotate(dn.cr, M_PI);
    DrawIndex(dn.cr, d, rank, suit, ink);
    // Comes to (62, 90), four pixels from the right and bottom edges.
    SavePiece(pipDir + name + "_r", dn, *base, kW - pw - 4, kH - ph - 4);
  };
  // Top-left corner that centres a piece: 48 by 80 gives (19, 12). Sizes are even, so nothing is
  // lost in the integer halves.
  auto centreAt = [&](int w, int h) { return std::make_pair(kW / 2 - w / 2, kH / 2 - h / 2); };

  // 52 suited cards followed by two wild cards.
  std::vector<Layout> layout(54);
  for (int s = 0; s < 4; ++s) {
    for (int r = 0; r < 13; ++r) {
      // Suit by suit, 13 ranks each: the queen of clubs is 2 * 13 + 2 = 28. The script loop takes
      // suit and rank back out of this number.
      int id = s * 13 + r;
      std::string idx = std::string("i") + kRankText[r] + "_" + kSuitWord[s];
      index(idx, kRankText[r], s, Ink(d, s));
      std::string centre;
      if (r == 0) {
        centre = std::string("ace_") + kSuitWord[s];
        Canvas c(64, 72);
        AcePiece(c, d, s);
        auto at = centreAt(64, 72);
        SavePiece(courtDir + centre, c, *base, at.first, at.second);
      } else if (r <= 3) {
        centre = std::string(r == 1 ? "K_" : r == 2 ? "Q_" : "J_") + kSuitWord[s];
        // The two extra pixels are the transparent border that CourtPiece draws inside.
        Canvas c(kCourtW + 2, kCourtH + 2);
        CourtPiece(c, d, r, s);
        auto at = centreAt(kCourtW + 2, kCourtH + 2);
        SavePiece(courtDir + centre, c, *base, at.first, at.second);
      } else {
        int n = 14 - r;  // ten (rank 4) to two (rank 12)
        centre = "p" + std::to_string(n) + "_" + kSuitWord[s];
        Canvas c(kPipW + 2, kPipH + 2);
        // Pips shrink as their number grows, because the rows move closer together.
        double ps = n >= 9 ? 13 : n >= 7 ? 14.5 : 16;
        // Pips below the middle are turned upside down. The middle row lies at 44 and the limit is
        // 45, so it stays upright; the added 1 skips the border.
        for (auto& p : PipLayout(n)) Pip(c.cr, d, s, 1 + p.first, 1 + p.second, ps, p.second > kPipH / 2.0 + 1);
        auto at = centreAt(kPipW + 2, kPipH + 2);
        SavePiece(pipDir + centre, c, *base, at.first, at.second);
      }
      layout[id] = {{idx, " ", centre, " ", idx + "_r"}};
    }
  }
  for (int w = 0; w < 2; ++w) {
    std::string idx = "iwild" + std::to_string(w + 1);
    // Suit -1 makes DrawIndex put a star where the suit mark would be. The first wild card is red
    // and the second black, as in WildPiece.
    index(idx, "W", -1, w ? d.black : d.red);
    std::string centre = "wild" + std::to_string(w + 1);
    Canvas c(48, 80);
    WildPiece(c, d, w);
    auto at = centreAt(48, 80);
    SavePiece(courtDir + centre, c, *base, at.first, at.second);
    // Wild cards take places 52 and 53, behind the suited cards.
    layout[52 + w] = {{idx, " ", centre, " ", idx + "_r"}};
  }

  static const char* kSuitName[4] = {"Spades", "Hearts", "Clubs", "Diamonds"};
  static const char* kRankName[13] = {"Ace", "King", "Queen", "Jack", "Ten", "Nine", "Eight",
                                      "Seven", "Six", "Five", "Four", "Three", "Two"};
  std::string txt = "; Deck " + std::to_string(d.number) + ": piece folders, then five pieces per card\n";
  txt += "; (top-left, top-right, centre, bottom-left, bottom-right; \" \" leaves a place empty)\n";
  char path[96];
  std::snprintf(path, sizeof path, "data\\decks\\deck%02d\\pips", d.number);
  // The pips folder comes first and the court folder second; the piece names further down carry no
  // folder.
  txt += "\"" + std::string(path) + "\"\n";
  std::snprintf(path, sizeof path, "data\\decks\\deck%02d\\court", d.number);
  txt += "\"" + std::string(path) + "\"\n";
  // The order of the cards in the script is the order of `layout`; the names in the comments come
  // from id % 13 and id / 13.
  for (int id = 0; id < 54; ++id) {
    txt += id < 52 ? "; " + std::string(kRankName[id % 13]) + " of " + kSuitName[id / 13] + "\n"
                   : "; Wild Card #" + std::to_string(id - 51) + "\n";
    for (auto& e : layout[id].e) txt += "\"" + e + "\"\n";
  }
  WriteBytes(dir + "/deck.txt", std::vector<uint8_t>(txt.begin(), txt.end()));
}

// The red inks are light enough, and the black ones dark enough, that the two stay 3:1 apart in
// luminance for players without red or without green cones (simulated with the matrices of
// Machado, Oliveira and Fernandes); on the midnight deck the rose is deep enough to stay apart from
// the silver.
const DeckStyle kDecks[4] = {
    // classic ivory with a navy lattice back
    {1, 0xfbf7ec, 0xc8b88a, 0xdc5c48, 0x121216, Face::SerifBold, 13.5, 0,
     {0x2a4a9a, 0xb02a2a, 0x2a6a3a, 0xc08a20}, {0xc8a040, 0x2a4a9a, 0xc8a040, 0xb02a2a},
     0xd8a830, 0xe8e0d0, 0x8a7040, 0, 0x1c2e6e, 0x4a62b0, 0xe8d8a0, 6.5, true, false},
    // crisp white with a crimson deco back
    {2, 0xffffff, 0xe0e0e6, 0xe85c4a, 0x14141f, Face::SansCondBold, 16.5, 1,
     {0x1a1a2a, 0xe0282e, 0x2a8a6a, 0xf0a020}, {0xf0a020, 0x1a1a2a, 0xf0d040, 0xe0282e},
     0xf0b830, 0x3a2a20, 0x1a1a2a, 1, 0x8a1020, 0xf0c0a0, 0xffe0c0, 5.5, false, true},
    // parchment with a botanical green back
    {3, 0xf4ead2, 0xa08a5a, 0xc8623a, 0x161810, Face::SerifBoldItalic, 13.5, 2,
     {0x3a5a2a, 0x8a2a1a, 0x5a3a6a, 0xb07a2a}, {0xd8c070, 0x3a5a2a, 0xd8c070, 0x8a2a1a},
     0xc89a38, 0x5a3a1a, 0x6a5a3a, 2, 0x1e4a2e, 0x6aa060, 0xf0d890, 8.0, true, false},
    // midnight faces with silver and rose inks, a starry back
    {4, 0x1c2440, 0x6a78a8, 0xf04a5c, 0xe6ecf6, Face::SerifBold, 13.5, 0,
     {0x3a4aa0, 0x8a2a4a, 0x2a6a7a, 0x6a4aa0}, {0xd0b060, 0x3a4aa0, 0xd0b060, 0x8a2a4a},
     0xe0c068, 0x1a1410, 0xa8b0d0, 3, 0x0a0e1e, 0x3a4a8a, 0xe8d088, 7.0, false, false, 0xc8d0e6},
};

// Registering only stores the function under its name; the deck is built when that generator is
// run with an output root.
GeneratorRegistrar r1("deck01", 0, [](const std::string& root) { BuildDeck(root, kDecks[0]); });
GeneratorRegistrar r2("deck02", 0, [](const std::string& root) { BuildDeck(root, kDecks[1]); });
GeneratorRegistrar r3("deck03", 0, [](const std::string& root) { BuildDeck(root, kDecks[2]); });
GeneratorRegistrar r4("deck04", 0, [](const std::string& root) { BuildDeck(root, kDecks[3]); });

}  // namespace
