// Generator "menus": the options panel, its buttons, the top-ten table, the pickers, DEAL buttons.
#include <cmath>
#include <memory>
#include <string>

#include "draw.h"
#include "games/screen_layout.h"
#include "generators.h"
#include "image16.h"
#include "menu_art.h"
#include "surfaces.h"
#include "textures.h"

namespace {

// On an 800 x 600 screen (800 - 510) / 2 = 145 and (600 - 440) / 2 = 80 give that origin.
// PanelFrame writes the cloth width out as 486, which is 510 less a 12 px border on each side, so
// a change of width has to be carried over there.
constexpr int kPanelW = 510, kPanelH = 440;  // centred: origin (145, 80), as the pointer previews expect
constexpr int kButtonW = 150, kButtonH = 56;

// Painting `src` shifted by (-x, -y) brings its pixel (x, y) to the new canvas's origin, and the
// canvas bounds cut off the rest. The result is a copy owned by the caller, so drawing on it
// leaves `src` as it was.
std::unique_ptr<Canvas> Crop(Canvas& src, int x, int y, int w, int h) {
  auto c = std::make_unique<Canvas>(w, h);
  cairo_set_source_surface(c->cr, src.surface, -x, -y);
  cairo_paint(c->cr);
  return c;
}

// `name` is relative to the menu folder and has no extension. `twin` is handed on to WriteTga;
// just the two full panels, "mainmenu" and "tracks", set it.
void Save(const std::string& root, const char* name, Canvas& c, bool twin = false) {
  WriteTga(root + "/menu/" + name, SurfaceColour(c.surface), twin);
}

// The panel's wood with its brass-framed cloth, `clothH` pixels of cloth from the top inset.
std::unique_ptr<Canvas> PanelFrame(int clothH) {
  auto c = std::make_unique<Canvas>(kPanelW, kPanelH);
  cairo_t* cr = c->cr;
  PaintWood(*c, 0, 0, kPanelW, kPanelH, 0x2a140a, 0x6e3c1e, 101);
  // The cloth gets a canvas of its own so that the vignette darkens towards the cloth's edges and
  // leaves the wood alone.
  Canvas inner(486, clothH);
  PaintCloth(inner, 0, 0, 486, clothH, 0x123a2a, 0.10, 7);
  Vignette(inner, 0, 0, 486, clothH, 0.5);
  cairo_set_source_surface(cr, inner.surface, 12, 12);
  cairo_paint(cr);
  // A shadow under the top border: black at 0.55 fading to nothing over the cloth's first 12 rows.
  // The gradient runs in canvas coordinates, so its 12 to 24 must match the rectangle filled with
  // it.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 12, 0, 24);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 12, 12, 486, 12);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  BrassFrame(cr, 9.5, 9.5, 491, clothH + 6, 3, 3);
  // The half-pixel offset centres the 1 px stroke on the outermost pixels, which keeps the dark
  // edge sharp. The light line after it reuses the line width but lies on whole coordinates, so it
  // spreads softly over two pixels.
  cairo_rectangle(cr, 0.5, 0.5, kPanelW - 1, kPanelH - 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.85);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_rectangle(cr, 2, 2, kPanelW - 4, kPanelH - 4);
  cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.22);
  cairo_stroke(cr);
  return c;
}

// One bar per row under the row's buttons and texts.
void RowBars(cairo_t* cr, int rows) {
  // Even rows are slightly brighter than odd ones, which sets neighbours apart; both are faint
  // enough for the cloth to show through.
  for (int r = 0; r < rows; ++r) {
    double y = kPanelBarTop + kPanelRowStep * r;
    RoundedRect(cr, kPanelBarLeft, y, kPanelBarRight - kPanelBarLeft, kPanelBarHeight, 5);
    cairo_set_source_rgba(cr, 1, 1, 1, r % 2 ? 0.035 : 0.06);
    cairo_fill(cr);
    cairo_move_to(cr, kPanelBarLeft + 10, y + kPanelBarHeight + 2.5);
    cairo_line_to(cr, kPanelBarRight - 10, y + kPanelBarHeight + 2.5);
    cairo_set_source_rgba(cr, 0.85, 0.7, 0.4, 0.16);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

// The cloth runs from y = 12 to 12 + 331 = 343 and leaves 97 px of wood below, where the last
// ornament sits at y = 381.
std::unique_ptr<Canvas> OptionsPanel() {
  auto c = PanelFrame(331);
  cairo_t* cr = c->cr;

  // Header: the pointer previews are drawn at the top left by the game panels only, so the
  // picture neither frames nor names them (the track list shows this header without them).
  GoldTitle(cr, "TAVRO", Face::SerifBold, 44, 330, 62);
  UseFont(cr, Face::SerifBoldItalic, 13);
  cairo_set_source_rgba(cr, 0.9, 0.82, 0.62, 0.8);
  // \xC2\xB7 is the UTF-8 form of the middle dot. A hex escape swallows every hex digit that
  // follows it, so the space after it has to stay.
  ShowTextCentred(cr, "cards  \xC2\xB7  table  \xC2\xB7  options", 330, 84);
  // The two ornaments stand 140 px either side of x = 330, the centre of the title and subtitle;
  // all four move together.
  SuitOrnament(cr, 190, 42, 11, 14);
  SuitOrnament(cr, 470, 42, 11, 14);

  RowBars(cr, kPanelRows);
  SuitOrnament(cr, 255, 381, 14, 22);
  return c;
}

// The track list's panel: the options panel's frame with a heading of its own, cloth for its
// eight rows of names and the way back on the wood below.
void TrackList(const std::string& root) {
  // Bottom edge of the last bar: the last row is one step less than the row count below the first,
  // plus the bar's own height.
  const int rowsBottom = kPanelBarTop + kPanelRowStep * (kTrackListRows - 1) + kPanelBarHeight;
  // Leaves 10 px of cloth under the last bar. The cloth starts at y = 12, so that inset comes off
  // the height again: 12 + (rowsBottom - 2) = rowsBottom + 10.
  auto c = PanelFrame(rowsBottom + 10 - 12);
  cairo_t* cr = c->cr;
  GoldTitle(cr, "Music Tracks", Face::SerifBold, 30, kPanelW / 2.0, kTrackHeadingBaseline);
  UseFont(cr, Face::SerifBoldItalic, 12);
  cairo_set_source_rgba(cr, 0.9, 0.82, 0.62, 0.75);
  ShowTextCentred(cr, "click a track to play it", kPanelW / 2.0, kTrackSubheadingBaseline);
  SuitOrnament(cr, 75, 50, 11, 14);
  SuitOrnament(cr, kPanelW - 75, 50, 11, 14);
  RowBars(cr, kTrackListRows);
  UseFont(cr, Face::SerifBoldItalic, 12);
  cairo_set_source_rgba(cr, 0.9, 0.82, 0.62, 0.9);
  ShowTextCentred(cr, "right click to go back  \xC2\xB7  the wheel or the arrow keys scroll", kPanelW / 2.0,
                  kTrackHintBaseline);
  Save(root, "tracks", *c, true);
}

// A brass plaque button over a crop of the panel.
void PlaqueButton(Canvas& c, const std::string& label, bool hover) {
  cairo_t* cr = c.cr;
  double w = c.width, h = c.height;
  // On a 150 x 56 button the shadow covers (4, 6) to (148, 54) and the gold plate (3, 3) to (147,
  // 51), so 1 px of shadow shows at the right and 3 px below.
  RoundedRect(cr, 4, 6, w - 6, h - 8, 9);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_fill(cr);
  RoundedRect(cr, 3, 3, w - 6, h - 8, 9);
  SetGold(cr, 0, 3, 0, h - 5, hover ? 1.18 : 0.95);
  cairo_fill(cr);
  // The dark face is inset 4 px from the plate on all sides, which leaves the gold rim. The path
  // is kept after the fill so the same outline can be stroked.
  RoundedRect(cr, 7, 7, w - 14, h - 16, 6);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 7, 0, h - 9);
  if (hover) {
    cairo_pattern_add_color_stop_rgb(p, 0, 0.36, 0.12, 0.08);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.58, 0.2, 0.1);
  } else {
    cairo_pattern_add_color_stop_rgb(p, 0, 0.16, 0.06, 0.04);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.32, 0.12, 0.06);
  }
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_stroke(cr);
  UseFont(cr, Face::SerifBold, 21);
  // The advance depends on the selected font, so UseFont must come first. The baseline lies 5 px
  // below the middle: 33 on a button 56 high.
  double a = TextAdvance(cr, label);
  double tx = w / 2 - a / 2, ty = h / 2 + 5;
  if (hover) {
    // The halo is blurred on a separate canvas, since blurring the button itself would smear the
    // plate. That canvas has its own context, so the font is selected again. It is painted before
    // the letters to lie behind them.
    Canvas glow(c.width, c.height);
    UseFont(glow.cr, Face::SerifBold, 21);
    cairo_move_to(glow.cr, tx, ty);
    cairo_text_path(glow.cr, label.c_str());
    cairo_set_source_rgba(glow.cr, 1, 0.8, 0.4, 1);
    cairo_fill(glow.cr);
    BlurSurface(glow.surface, 2);
    cairo_set_source_surface(cr, glow.surface, 0, 0);
    cairo_paint_with_alpha(cr, 0.9);
  }
  cairo_move_to(cr, tx + 1, ty + 1);
  cairo_text_path(cr, label.c_str());
  cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
  cairo_fill(cr);
  cairo_move_to(cr, tx, ty);
  cairo_text_path(cr, label.c_str());
  if (hover) cairo_set_source_rgb(cr, 1, 0.96, 0.82);
  else SetGold(cr, 0, ty - 16, 0, ty + 2, 1.1);
  cairo_fill(cr);
}

void OptionsImages(const std::string& root) {
  auto panel = OptionsPanel();
  struct B { const char* name; const char* label; int x; bool hover; };
  const B buttons[] = {
      {"sol", "Solitaire", kPanelSwitchX, false}, {"solply", "Solitaire", kPanelSwitchX, true},
      {"tavro", "Tavro", kPanelSwitchX, false},   {"tavroply", "Tavro", kPanelSwitchX, true},
      {"exit", "Exit", kPanelExitX, false},       {"exitover", "Exit", kPanelExitX, true},
  };
  for (auto& b : buttons) {
    // Each button is cut from the panel at its own place, so the corners around the plaque
    // continue the panel's picture. The plain and hover images of a button share one x and can
    // replace each other without a shift.
    auto c = Crop(*panel, b.x, kPanelImageButtonY, kButtonW, kButtonH);
    PlaqueButton(*c, b.label, b.hover);
    Save(root, b.name, *c);
  }
  // The buttons were drawn on copies, so the panel is saved without them.
  Save(root, "mainmenu", *panel, true);
}

void TopTen(const std::string& root) {
  const int w = 300, h = 470;
  Canvas c(w, h);
  PaintPanel(c, 12, 0x2a1838, 202);
  cairo_t* cr = c.cr;
  GoldTitle(cr, "Hall of Fame", Face::SerifBold, 30, w / 2.0, 58);
  UseFont(cr, Face::SerifBoldItalic, 12);
  cairo_set_source_rgba(cr, 0.9, 0.82, 0.62, 0.75);
  ShowTextCentred(cr, "arrow keys spell  \xC2\xB7  Enter signs", w / 2.0, 82);
  // One bar per entry, the best (entry 9) at the top, with its rank left of the initials.
  for (int rank = 1; rank <= 10; ++rank) {
    // kTopTenRowBaseline belongs to the bottom row: rank 10 subtracts nothing, rank 1 lies nine
    // steps higher.
    const double base = kTopTenRowBaseline - kTopTenRowStep * (10 - rank);
    RoundedRect(cr, kTopTenRowLeft, base - kTopTenRowRiseAboveBaseline, kTopTenRowRight - kTopTenRowLeft,
                kTopTenRowRiseAboveBaseline + kTopTenRowDropBelowBaseline, 5);
    cairo_set_source_rgba(cr, 1, 1, 1, rank % 2 ? 0.07 : 0.035);
    cairo_fill(cr);
    UseFont(cr, Face::SerifBold, 12);
    cairo_set_source_rgba(cr, 0.95, 0.8, 0.45, 0.85);
    std::string n = std::to_string(rank);
    double a = TextAdvance(cr, n);
    // Subtracting the advance aligns the ranks on the right, so "1" and "10" both end 6 px before
    // the initials.
    ShowText(cr, n, kTopTenInitialsX - 6 - a, base - 1);
  }
  WriteTga(root + "/menu/topten", SurfaceColour(c.surface));

  // Text cursor of the name entry: a glowing bar under the letter, one letter step wide, its
  // underline just below the baseline.
  const int cw = kTopTenLetterStep, ch = kTopTenRowBaseline - kTopTenCursorTop + 4;
  Canvas t(cw, ch);
  RoundedRect(t.cr, 0.5, 1, cw - 1, ch - 4, 2);
  cairo_set_source_rgba(t.cr, 1, 0.85, 0.3, 0.28);
  cairo_fill(t.cr);
  // The translucent bar ends at ch - 3, exactly where this underline begins. With the image's top
  // at kTopTenCursorTop that is 1 px below the baseline.
  RoundedRect(t.cr, 0, ch - 3, cw, 3, 1);
  cairo_set_source_rgba(t.cr, 1, 0.9, 0.45, 1);
  cairo_fill(t.cr);
  WriteTga(root + "/menu/tcursor", SurfaceStraightColour(t.surface));
  WriteTga(root + "/menu/tcursora", SurfaceAlpha(t.surface));
}

void Pickers(const std::string& root) {
  {
    const int w = 356, h = 440;
    Canvas c(w, h);
    PaintPanel(c, 12, 0x14283e, 303);
    GoldTitle(c.cr, "Card Decks", Face::SerifBold, 30, w / 2.0, 60);
    UseFont(c.cr, Face::SerifBoldItalic, 12);
    cairo_set_source_rgba(c.cr, 0.9, 0.82, 0.62, 0.75);
    ShowTextCentred(c.cr, "click a deck to play with it", w / 2.0, 84);
    Well(c.cr, 22, 108, w - 44, 290, 8);
    // faint places for up to twenty decks (previews of an 86 x 104 card)
    const PickerGrid& g = kDeckPickerGrid;
    // Multiplying before dividing keeps a whole-number percentage from being cut to zero: at 50
    // percent the place is 86 * 50 / 100 = 43 by 52 px.
    const int pw = 86 * g.percent / 100, ph = 104 * g.percent / 100;
    for (int i = 0; i < 20; ++i) {
      // `left` and `top` give the centre of the first place, hence the half sizes taken off. With
      // five columns, i = 7 would land in column 2 of row 1.
      double x = (i % g.columns) * g.dx - pw / 2 + g.left, y = (i / g.columns) * g.dy - ph / 2 + g.top;
      // This outline runs along the place's outermost pixels, inside the preview's area.
      RoundedRect(c.cr, x + 0.5, y + 0.5, pw - 1, ph - 1, 4);
      cairo_set_source_rgba(c.cr, 1, 0.9, 0.7, 0.07);
      cairo_set_line_width(c.cr, 1);
      cairo_stroke(c.cr);
    }
    cairo_set_source_rgba(c.cr, 0.9, 0.82, 0.62, 0.9);
    ShowTextCentred(c.cr, "right click to keep the current deck", w / 2.0, 418);
    WriteTga(root + "/menu/decks", SurfaceColour(c.surface));
  }
  {
    const int w = 360, h = 450;
    Canvas c(w, h);
    PaintPanel(c, 12, 0x183020, 404);
    GoldTitle(c.cr, "Locations", Face::SerifBold, 30, w / 2.0, 56);
    UseFont(c.cr, Face::SerifBoldItalic, 12);
    cairo_set_source_rgba(c.cr, 0.9, 0.82, 0.62, 0.75);
    ShowTextCentred(c.cr, "click a place to sit down at", w / 2.0, 80);
    Well(c.cr, 14, 94, w - 28, 318, 8);
    // faint places for up to twelve locations (previews of an 800 x 600 backdrop)
    const PickerGrid& g = kLocationPickerGrid;
    const int pw = 800 * g.percent / 100, ph = 600 * g.percent / 100;
    for (int j = 0; j < 12; ++j) {
      double x = (j % g.columns) * g.dx - pw / 2 + g.left, y = (j / g.columns) * g.dy - ph / 2 + g.top;
      // Unlike the deck places, this outline runs one pixel outside the preview's area, so it can
      // still frame a preview put there.
      RoundedRect(c.cr, x - 0.5, y - 0.5, pw + 1, ph + 1, 3);
      cairo_set_source_rgba(c.cr, 1, 0.9, 0.7, 0.07);
      cairo_set_line_width(c.cr, 1);
      cairo_stroke(c.cr);
    }
    cairo_set_source_rgba(c.cr, 0.9, 0.82, 0.62, 0.9);
    ShowTextCentred(c.cr, "right click to stay where you are", w / 2.0, 428);
    WriteTga(root + "/menu/locs", SurfaceColour(c.surface));
  }
}

// The DEAL button of the grid game and its pressed look, each with an alpha mask.
void DealButtons(const std::string& root) {
  const int w = 100, h = 32;
  for (int pressed = 0; pressed < 2; ++pressed) {
    Canvas c(w, h);
    cairo_t* cr = c.cr;
    // Pressing moves the plate, face and label 1 px right and down while the shadow stays put. The
    // visible shadow shrinks from 2 to 1 px at the right and from 3 to 2 px below, so the button
    // seems to sink.
    double off = pressed ? 1 : 0;
    RoundedRect(cr, 2, 3, w - 3, h - 4, 13);
    cairo_set_source_rgba(cr, 0, 0, 0, pressed ? 0.3 : 0.55);
    cairo_fill(cr);
    RoundedRect(cr, 1 + off, 1 + off, w - 4, h - 5, 13);
    SetGold(cr, 0, 1, 0, h - 4, pressed ? 0.85 : 1.05);
    cairo_fill(cr);
    RoundedRect(cr, 4 + off, 4 + off, w - 10, h - 11, 10);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 4, 0, h - 7);
    // The pressed gradient is dark at the top and light at the bottom, the reverse of the raised
    // one, so the face reads as hollow.
    if (pressed) {
      cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.06, 0.05);
      cairo_pattern_add_color_stop_rgb(p, 1, 0.7, 0.14, 0.08);
    } else {
      cairo_pattern_add_color_stop_rgb(p, 0, 0.72, 0.14, 0.1);
      cairo_pattern_add_color_stop_rgb(p, 1, 0.42, 0.05, 0.04);
    }
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    RoundedRect(cr, 7 + off, 5 + off, w - 16, 8, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, pressed ? 0.06 : 0.16);
    cairo_fill(cr);
    UseFont(cr, Face::SerifBold, 17);
    double a = TextAdvance(cr, "DEAL");
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    ShowText(cr, "DEAL", w / 2.0 - a / 2 + 1 + off, 21 + off);
    cairo_set_source_rgb(cr, 1, pressed ? 0.86 : 0.95, pressed ? 0.5 : 0.78);
    ShowText(cr, "DEAL", w / 2.0 - a / 2 + off, 20 + off);
    const char* name = pressed ? "/menu/playbut" : "/menu/dealbut";
    // The area around the rounded plate stays transparent, so colour and coverage go into two
    // files, the mask's name ending in "a".
    WriteTga(root + name, SurfaceStraightColour(c.surface));
    WriteTga(root + name + "a", SurfaceAlpha(c.surface));
  }
}

void Menus(const std::string& root) {
  OptionsImages(root);
  TrackList(root);
  TopTen(root);
  Pickers(root);
  DealButtons(root);
}

// Constructing this object registers the generator before main runs. Order 0 includes it in a
// plain run, on a thread beside the other generators of that order, so Menus must not write or
// depend on their files.
GeneratorRegistrar reg("menus", 0, Menus);

}  // namespace
