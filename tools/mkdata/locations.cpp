// Generators "back01" to "back03" (patience) and "back21" to "back23" (grid game): backdrops,
// location pictures, sprite sets with their twins, and the backdrop.txt scripts.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "draw.h"
#include "generators.h"
#include "image16.h"
#include "location_art.h"
#include "scene_sprites.h"
#include "sprite_sets.h"
#include "surfaces.h"
#include "textures.h"

namespace {

// Writes one location folder and collects its script.
class LocationWriter {
 public:
  LocationWriter(const std::string& root, int folder) : root_(root), folder_(folder) {
    char b[64];
    std::snprintf(b, sizeof b, "bkdrops/back%02d", folder);
    dir_ = root + "/" + b;
    std::snprintf(b, sizeof b, "data\\bkdrops\\back%02d\\", folder);
    name_ = b;
  }
  // Gives a file's path as the script spells it. name_ already ends in a backslash, so the file
  // name is simply added.
  std::string Name(const std::string& file) const { return name_ + file; }
  // Lines are collected in memory in call order and reach the disk in Finish, so the order of
  // calls in a location function is the order of its script.
  void Line(const std::string& s) { script_ += s + "\n"; }
  void Comment(const std::string& s) { script_ += "; " + s + "\n"; }
  // A sprite set file; `twinKind` >= 0 also writes its paletted twin for that load kind.
  std::string Set(const std::string& file, const std::vector<Image16>& frames, bool compressed, int twinKind = -1) {
    WriteBytes(dir_ + "/" + file + ".ani", SpriteSetBytes(frames, compressed));
    // Kind 0 is a real load kind, used for the rain, so "no twin" has to be -1 and the test has to
    // be >= 0. Callers pair the kind with the way the frames were built: 0 with OpaqueFrames, 2
    // with AlphaPairs, 3 with ColourThenAlphas.
    if (twinKind >= 0) {
      std::vector<Image16> colours, alphas;
      SplitAlphaFrames(frames, twinKind, &colours, &alphas);
      WriteBytes(dir_ + "/" + file + ".S16", S16Bytes(colours, alphas));
    }
    // The script gets the .ani name even when a .S16 twin was written next to it. The line's verb
    // must suit the frames: 2DANIM for OpaqueFrames, 2DTRANSANIM for AlphaPairs, 2DTRANS2ANIM for
    // ColourThenAlphas.
    return Name(file + ".ani");
  }
  std::string Picture(const std::string& file, const Image16& img, bool twin = false) {
    WriteTga(dir_ + "/" + file, img, twin);
    // The file name is passed without an extension; .tga is added here for the script.
    return Name(file + ".tga");
  }
  // A picture with its mask from a transparent canvas.
  void PicturePair(const std::string& file, Canvas& c) {
    WriteTga(dir_ + "/" + file, SurfaceStraightColour(c.surface));
    // The mask takes the picture's name plus "a", so inkwell gets inkwella. Picture2D builds its
    // script line on the same rule, so change both together.
    WriteTga(dir_ + "/" + file + "a", SurfaceAlpha(c.surface));
  }
  // Must be the last call on a writer: a line added afterwards would stay in script_ and miss the
  // file.
  void Finish() {
    WriteBytes(dir_ + "/backdrop.txt", std::vector<uint8_t>(script_.begin(), script_.end()));
  }
  int folder() const { return folder_; }

 private:
  std::string root_, dir_, name_, script_;
  int folder_;
};

// Takes whole numbers. Callers with double coordinates cast to int first, which drops the
// fraction.
std::string Num(int v) { return std::to_string(v); }
// Sound(1, "fx7") gives data\sounds\loc01_fx7.vag. The name has to fit in 63 characters, as
// snprintf cuts off the rest.
std::string Sound(int folder, const char* what) {
  char b[64];
  std::snprintf(b, sizeof b, "data\\sounds\\loc%02d_%s.vag", folder, what);
  return b;
}

// Environment and the location's own effects: 7, 8, 9, the win (10) and game-over (11) jingles,
// and the two hot-spot sounds (12, 13).
void SoundLines(LocationWriter& w, const char* ambience) {
  int f = w.folder();
  w.Comment("ambience and effects");
  // The ambience is a bare file name such as rain.vag, while the effects below carry their full
  // data path.
  w.Line(std::string("ENVIRONMENT ") + ambience);
  // The number that ends the line is what the rest of the script refers to: SET_SOUND 7 and
  // SET_SOUND 9 on animations, SET_SPOT 12 and 13 in FinishLocation. Renumbering here means
  // changing those lines too.
  w.Line("SOUNDEFX " + Sound(f, "fx7") + " 7");
  w.Line("SOUNDEFX " + Sound(f, "fx8") + " 8");
  w.Line("SOUNDEFX " + Sound(f, "fx9") + " 9");
  w.Line("SOUNDEFX " + Sound(f, "win") + " 10");
  w.Line("SOUNDEFX " + Sound(f, "over") + " 11");
  w.Line("SOUNDEFX " + Sound(f, "spot1") + " 12");
  w.Line("SOUNDEFX " + Sound(f, "spot2") + " 13");
}

// Selection marker, marker and big marker pairs: glowing frames around a card.
void MarkerPictures(LocationWriter& w, uint32_t glow) {
  // Draws one ring picture and saves it as a colour and mask pair. It adds no script line, so
  // these pictures are found by their file names alone.
  auto frame = [&](const char* name, int fw, int fh, double lineW) {
    // a ring just outside the card's edge, with a soft glow on both sides
    Canvas c(fw, fh);
    // The glow has a canvas of its own so that the blur softens it without touching the crisp line
    // drawn over it later.
    Canvas halo(fw, fh);
    RoundedRect(halo.cr, 5, 5, fw - 10, fh - 10, 9);
    SetRgb(halo.cr, glow, 1);
    // The stroke straddles a path set 5 pixels in from the edge. With lineW 2.6 it is 6.6 wide and
    // reaches 3.3 outwards, which leaves 1.7 pixels for the blur before the canvas cuts it. A
    // wider line needs a larger inset.
    cairo_set_line_width(halo.cr, lineW + 4);
    cairo_stroke(halo.cr);
    BlurSurface(halo.surface, 2);
    cairo_set_source_surface(c.cr, halo.surface, 0, 0);
    cairo_paint(c.cr);
    // The path has to be built again, because the first one belongs to the halo's own context and
    // its stroke used it up.
    RoundedRect(c.cr, 5, 5, fw - 10, fh - 10, 9);
    SetRgb(c.cr, MixRgb(glow, 0xffffff, 0.6));
    cairo_set_line_width(c.cr, lineW);
    cairo_stroke(c.cr);
    for (int k = 0; k < 4; ++k) {  // corner gems
      // The two bits of k choose the corner: 0 is top left, 1 top right, 2 bottom left, 3 bottom
      // right.
      double x = k % 2 ? fw - 7.0 : 7.0, y = k / 2 ? fh - 7.0 : 7.0;
      StarPath(c.cr, x, y, 6, 1.6, 4, 0);
      SetRgb(c.cr, 0xffffff);
      cairo_fill(c.cr);
    }
    w.PicturePair(name, c);
  };
  frame("pounder", 102, 122, 2.6);
  frame("bpoundr", 110, 130, 3.0);
  Canvas m(24, 24);
  StarPath(m.cr, 12, 12, 11, 4, 5, 0);
  SetGold(m.cr, 0, 0, 24, 24, 1.1);
  cairo_fill(m.cr);
  w.PicturePair("marker", m);
}

// Templates the grid game starts: pounders (one shedding embers), tokens.
void GridTemplates(LocationWriter& w, uint32_t tintA, uint32_t tintB, uint32_t seed) {
  w.Comment("templates started by the game (hidden until then)");
  // Set writes the file at once and returns the name for the script. BigPounder refers to this set
  // by name in its SET_TRAIL line, so the two spellings must agree.
  std::string ember = w.Set("ember", AlphaPairs(14, 14, 8, [&](cairo_t* cr, int, double t) { PaintSpark(cr, 14, 14, t, tintA); }), false);
  w.Line("SET_NAME Ember");
  // 400 300 is the centre of the 800 by 600 screen, a placeholder shared by the templates. They
  // carry 4 where the animations visible from the start carry 1.
  w.Line("2DTRANSANIM " + ember + " 400 300 4 14");
  std::string small = w.Set("spound", AlphaPairs(48, 48, 10, [&](cairo_t* cr, int, double t) { PaintPuff(cr, 48, 48, t, tintA, seed); }), true, 2);
  w.Line("SET_NAME SmallPounder");
  w.Line("SET_SOUND 9");
  w.Line("2DTRANSANIM " + small + " 400 300 4 15");
  // The four puffs take seed to seed + 3 so that they don't share one shape. The "2" sets use
  // tintB, the others tintA.
  std::string small2 = w.Set("spound2", AlphaPairs(48, 48, 10, [&](cairo_t* cr, int, double t) { PaintPuff(cr, 48, 48, t, tintB, seed + 1); }), true);
  w.Line("SET_NAME SmallPounder2");
  w.Line("2DTRANSANIM " + small2 + " 400 300 4 15");
  std::string big = w.Set("bpound", AlphaPairs(76, 76, 12, [&](cairo_t* cr, int, double t) { PaintPuff(cr, 76, 76, t, tintA, seed + 2); }), false, 2);
  w.Line("SET_NAME BigPounder");
  w.Line("SET_TRAIL Ember");
  w.Line("SET_TARGET 1");
  w.Line("2DTRANSANIM " + big + " 400 300 4 15");
  std::string big2 = w.Set("bpound2", AlphaPairs(76, 76, 12, [&](cairo_t* cr, int, double t) { PaintPuff(cr, 76, 76, t, tintB, seed + 3); }), true);
  w.Line("SET_NAME BigPounder2");
  w.Line("SET_SOUND 5");
  w.Line("SET_TARGET 2");
  w.Line("2DTRANSANIM " + big2 + " 400 300 4 15");
  std::string coin = w.Set("token", AlphaPairs(64, 64, 16, [&](cairo_t* cr, int, double t) { PaintCoin(cr, 64, 64, t); }), true, 2);
  w.Line("SET_NAME OnToken");
  w.Line("2DTRANSANIM " + coin + " 400 300 4 16");
  // The first painter supplies the colour, a gold fill over the whole frame. The second supplies
  // opacity, so it draws in white and only its alpha matters.
  std::string ring = w.Set("tokenrng", ColourThenAlphas(112, 112, 12,
      [&](cairo_t* cr) { SetGold(cr, 0, 0, 112, 112, 1.2); cairo_paint(cr); },
      [&](cairo_t* cr, int, double t) {
        double r = 20 + 34 * t;
        cairo_arc(cr, 56, 56, r, 0, 2 * M_PI);
        cairo_set_line_width(cr, 6 * (1 - t) + 1);
        cairo_set_source_rgba(cr, 1, 1, 1, 1 - t);
        cairo_stroke(cr);
        for (int k = 0; k < 12; ++k) {
          // Twelve spokes stand 30 degrees apart, and adding t turns them by up to one radian
          // during the burst. They run from 8 inside the ring to 10 outside it and so travel
          // outwards with it.
          double a = k * M_PI / 6 + t;
          cairo_move_to(cr, 56 + (r - 8) * std::cos(a), 56 + (r - 8) * std::sin(a));
          cairo_line_to(cr, 56 + (r + 10) * std::cos(a), 56 + (r + 10) * std::sin(a));
        }
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8 * (1 - t));
        cairo_stroke(cr);
      }), false, 3);
  w.Line("SET_NAME OnToken2");
  w.Line("SET_SOUND 7");
  w.Line("2DTRANS2ANIM " + ring + " 400 300 4 12");
}

// Templates the patience game starts: a rising suit for each foundation.
void PatienceTemplates(LocationWriter& w) {
  w.Comment("rising suits started when a card reaches a foundation (hidden until then); they shed glints");
  // The four suits below name this set in SET_TRAIL, so the name Glint must match there.
  std::string glint = w.Set("glint", AlphaPairs(12, 12, 8, [&](cairo_t* cr, int, double t) { PaintSpark(cr, 12, 12, t, 0xfff0b0); }), true);
  w.Line("SET_NAME Glint");
  w.Line("2DTRANSANIM " + glint + " 400 300 4 14");
  // Both arrays and the suit number given to PaintScoreSuit share the index s. Keep the order
  // spade, heart, club, diamond in all three, or a template would show the wrong suit.
  const char* names[4] = {"ScoreSpade", "ScoreHeart", "ScoreClub", "ScoreDiamond"};
  const char* files[4] = {"sspade", "sheart", "sclub", "sdiam"};
  for (int s = 0; s < 4; ++s) {
    // The options vary by suit: hearts and diamonds (s = 1 and 3) are stored compressed, and the
    // spade alone gets a twin, of kind 2.
    std::string f = w.Set(files[s], AlphaPairs(44, 44, 8, [&](cairo_t* cr, int, double t) { PaintScoreSuit(cr, 44, 44, t, s); }), s % 2 == 1, s == 0 ? 2 : -1);
    w.Line(std::string("SET_NAME ") + names[s]);
    w.Line("SET_TRAIL Glint");
    w.Line("2DTRANSANIM " + f + " 400 300 4 15");
  }
}

// A candle: flame (alpha pairs, with a paletted twin) and its pulsing glow (one colour, alpha frames).
void CandleAnims(LocationWriter& w, const std::string& tag, int wickX, int wickY, uint32_t seed) {
  // The tag starts both file names, so a location with two candles must pass different tags ("l"
  // and "r") or the second would overwrite the first.
  std::string glow = w.Set(tag + "glow", ColourThenAlphas(84, 84, 8,
      [&](cairo_t* cr) { SetRgb(cr, 0xffc870); cairo_paint(cr); },
      [&](cairo_t* cr, int, double t) {
        // The sines make one and three whole turns while t goes from 0 to 1, so the last frame
        // leads back into the first without a jump. At t = 0.25 the alpha is 0.32 + 0.1 - 0.05 =
        // 0.37.
        double a = 0.32 + 0.1 * std::sin(t * 2 * M_PI) + 0.05 * std::sin(t * 6 * M_PI);
        Glow(cr, 42, 42, 41, 0xffffff, a);
      }), true, 3);
  w.Line("2DTRANS2ANIM " + glow + " " + Num(wickX) + " " + Num(wickY - 10) + " 1 8");
  std::string flame = w.Set(tag + "flame", AlphaPairs(24, 40, 16, [&](cairo_t* cr, int, double t) { PaintFlame(cr, 12, 36, 26, t, seed); }), false, 2);
  // Positions on animation lines are frame centres. The flame is painted from (12, 36) in a 24 by
  // 40 frame whose centre is (12, 20), so going 16 up puts that point on the wick: for wickY 58
  // the centre is 42, the top 22, and 22 + 36 = 58.
  w.Line("2DTRANSANIM " + flame + " " + Num(wickX) + " " + Num(wickY - 16) + " 1 12");
}

// Saves the backdrop; the top-left pixel becomes a value used nowhere else.
void SaveBackdrop(LocationWriter& w, Canvas& bg, bool twin) {
  Image16 img = SurfaceColour(bg.surface);
  // Has to come before the picture is written, since it changes the image in memory.
  MakeCornerUnique(img);
  w.Picture("bkdrop", img, twin);
}

// Saves a still picture and adds its script line in one step. x and y are the picture's centre,
// not its corner. With `masked` false the canvas is saved without a mask, so it should be painted
// all over first.
void Picture2D(LocationWriter& w, const std::string& file, Canvas& pic, int x, int y, bool masked) {
  if (masked) {
    w.PicturePair(file, pic);
    w.Line("2DTRANSFILE " + w.Name(file + ".tga") + " " + w.Name(file + "a.tga") + " " + Num(x) + " " + Num(y));
  } else {
    w.Picture(file, SurfaceColour(pic.surface));
    w.Line("2DFILE " + w.Name(file + ".tga") + " " + Num(x) + " " + Num(y));
  }
}

// A keepsake picture for the 2DFILE line (loaded, never drawn): a folded note.
void NoteLine(LocationWriter& w, const char* text) {
  // Small on purpose: a still picture's slot counts as free, and the first instance started
  // takes it over.
  Canvas n(64, 20);
  // Covers the whole canvas before the text, because the note is saved without a mask and bare
  // pixels would have no transparency to hide them.
  SetRgb(n.cr, 0xf4ecd8);
  cairo_paint(n.cr);
  UseFont(n.cr, Face::SerifBoldItalic, 8);
  SetRgb(n.cr, 0x3a2a1a);
  ShowTextCentred(n.cr, text, 32, 13);
  w.Comment("a keepsake picture: loaded with the location, not drawn");
  Picture2D(w, "note", n, 60, 30, false);
}

// Paints a cup seen at a slant as circles stacked from the outside in, each covering the middle of
// the one before, so the order of the fills matters. The vertical scale of 0.55 turns the outer
// circle, 60 across, into an ellipse 33 high.
void Teacup(Canvas& c, double cx, double cy) {
  cairo_t* cr = c.cr;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1, 0.55);
  cairo_arc(cr, 2, 6, 30, 0, 2 * M_PI);
  SetRgb(cr, 0x000000, 0.3);
  cairo_fill(cr);
  cairo_arc(cr, 0, 0, 30, 0, 2 * M_PI);
  SetRgb(cr, 0xf2f0ea);
  // Keeps the path so that the next stroke outlines the same circle; a plain cairo_fill would
  // clear it.
  cairo_fill_preserve(cr);
  SetRgb(cr, 0x3a6aa0);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_arc(cr, 0, 0, 18, 0, 2 * M_PI);
  SetRgb(cr, 0xfafaf8);
  cairo_fill_preserve(cr);
  SetRgb(cr, 0x8a9ab0);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_arc(cr, 0, 0, 14, 0, 2 * M_PI);
  SetRgb(cr, 0x6a3a14);
  cairo_fill(cr);
  cairo_arc(cr, -4, -3, 5, 0, 2 * M_PI);
  SetRgb(cr, 0xffffff, 0.25);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, cx + 19, cy - 2);
  cairo_scale(cr, 1, 0.6);
  cairo_arc(cr, 0, 0, 6, 0, 2 * M_PI);
  // Restoring undoes the scale but not the path. The handle stays a flattened ellipse, while its
  // line is drawn with an unscaled pen and has an even width.
  cairo_restore(cr);
  SetRgb(cr, 0xf2f0ea);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

// Draws just the chain and the ring at the top; the dial comes from PaintClockFace, called
// afterwards with the same centre and radius.
void PocketWatchCase(cairo_t* cr, double cx, double cy, double r) {
  // chain
  cairo_move_to(cr, cx, cy - r - 4);
  // Ten steps of 6 pixels lead left along a sine wave. For the watch at (700, 112) with radius 30
  // the chain starts at (700, 78) and ends near (640, 87.6).
  for (int k = 1; k <= 10; ++k) cairo_line_to(cr, cx - k * 6.0, cy - r - 4 - std::sin(k * 0.5) * 10);
  SetGold(cr, cx - 60, cy - r - 20, cx, cy - r, 0.9);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy - r - 5, 4, 0, 2 * M_PI);
  SetGold(cr, cx - 4, cy - r - 9, cx + 4, cy - r, 1.1);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// Stars twinkling in a patch of sky: opaque frames cut from the backdrop.
std::string Twinkle(LocationWriter& w, Canvas& bg, int x, int y, int tw, int th, uint32_t seed) {
  // Painters for OpaqueFrames work in screen coordinates, hence the x and y offsets below;
  // painters for AlphaPairs and ColourThenAlphas work from the frame's own corner. The script line
  // needs the patch's centre, which the caller works out.
  return w.Set("twinkle", OpaqueFrames(bg, x, y, tw, th, 12, [&](cairo_t* c, int, double t) {
    for (int k = 0; k < 7; ++k) {
      // The place depends on k and the seed, not on the frame, so a star stays put while it
      // flickers. The 6 pixel margin keeps its glow of radius 4 inside the patch.
      double sx = x + 6 + HashUnit(k, 1, seed) * (tw - 12), sy = y + 6 + HashUnit(k, 2, seed) * (th - 12);
      // A separate phase for each star keeps them from blinking together. One whole turn per loop
      // brings the last frame back to the first, and a stays between 0 and 1.
      double a = 0.5 + 0.5 * std::sin((t + HashUnit(k, 3, seed)) * 2 * M_PI);
      Glow(c, sx, sy, 4, 0xe0e8ff, 0.7 * a);
      StarPath(c, sx, sy, 1 + 2.5 * a, 0.5, 4, 0);
      SetRgb(c, 0xffffff, a);
      cairo_fill(c);
    }
  }), true);
}

// The moon's breathing halo: one colour, alpha frames of a soft ring.
std::string MoonHalo(LocationWriter& w, bool compressed) {
  return w.Set("halo", ColourThenAlphas(80, 80, 10,
      [&](cairo_t* c) { SetRgb(c, 0xdde6ff); cairo_paint(c); },
      [&](cairo_t* c, int, double t) {
        double a = 0.3 + 0.12 * std::sin(t * 2 * M_PI);
        cairo_arc(c, 40, 40, 38, 0, 2 * M_PI);
        // Running the inner circle the other way makes it a hole under cairo's default winding
        // rule. The clip leaves a ring from radius 15 to 38, so the halo does not veil the moon,
        // which is painted with size 14.
        cairo_arc_negative(c, 40, 40, 15, 2 * M_PI, 0);
        cairo_clip(c);
        Glow(c, 40, 40, 39, 0xffffff, a);
      }), compressed, 3);
}

// The end of every script: two hot spots, then the marker pictures; writes the script.
void FinishLocation(LocationWriter& w, const char* spot1, const char* spot2, uint32_t markerGlow) {
  // The spot strings are x, y, width and height. They are typed by hand to match the pictures, so
  // moving a picture means editing its spot as well.
  w.Comment("hot spots answer the first click with their sound");
  w.Line(std::string("SET_SPOT 12 ") + spot1);
  w.Line(std::string("SET_SPOT 13 ") + spot2);
  // Writes pictures but no script lines, so it could not disturb the script; Finish still has to
  // come last.
  MarkerPictures(w, markerGlow);
  w.Finish();
}

// --- patience locations -------------------------------------------------------------------

void Back01(const std::string& root) {
  LocationWriter w(root, 1);
  // The fields are filled by position, so the order of the values must follow TablePalette.
  TablePalette p{0x1c5a36, 0x2a140a, 0x6e3c1e, 0xf0e6cc, 0x2a1e12, 0x3a2a1a, 11};
  Canvas bg(800, 600);
  PaintPatienceTable(bg, p);
  cairo_t* cr = bg.cr;
  // an open book under the watch, at the top right
  for (int side = 0; side < 2; ++side) {
    cairo_save(cr);
    cairo_translate(cr, 640, 100);
    cairo_rotate(cr, -0.08);
    // Side 0 is the left page, from -120 to 0, and side 1 the right page, from 0 to 120. The
    // shadow is the same page moved 2 right and 4 down, and is painted first so that the page
    // covers most of it.
    RoundedRect(cr, side ? 2 : -122, -62, 120, 128, 3);
    SetRgb(cr, 0x000000, 0.35);
    cairo_fill(cr);
    RoundedRect(cr, side ? 0 : -120, -66, 120, 128, 3);
    SetRgb(cr, 0xf0e4c4);
    cairo_fill(cr);
    for (int l = 0; l < 12; ++l) {
      cairo_rectangle(cr, (side ? 10 : -110), -52 + l * 9, 100 - (l % 4 == 3 ? 30 : 0), 1.2);
    }
    SetRgb(cr, 0x6a5a40, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // The centre (700, 112) and radius 30 come back in the watch frames, the script line and the
  // first hot spot; they must change together.
  PocketWatchCase(cr, 700, 112, 30);
  PaintClockFace(cr, 700, 112, 30, 0xc8a048, 0xfbf6e8);
  PaintCandle(cr, 494, 58, 60, 0xf0e2c0);
  // inkwell and quill at the bottom left
  Canvas ink(120, 100);
  cairo_arc(ink.cr, 52, 62, 24, 0, 2 * M_PI);
  // The shadow is partly transparent on an empty canvas. Its alpha ends up in the mask, so it can
  // darken whatever table lies beneath.
  SetRgb(ink.cr, 0x000000, 0.35);
  cairo_fill(ink.cr);
  cairo_arc(ink.cr, 50, 58, 24, 0, 2 * M_PI);
  SetRgb(ink.cr, 0x202a3a);
  cairo_fill(ink.cr);
  cairo_arc(ink.cr, 50, 58, 11, 0, 2 * M_PI);
  SetGold(ink.cr, 38, 46, 62, 70, 1.0);
  cairo_fill(ink.cr);
  cairo_arc(ink.cr, 50, 58, 7, 0, 2 * M_PI);
  SetRgb(ink.cr, 0x05070c);
  cairo_fill(ink.cr);
  // The quill runs out along one curve and back along another to its starting point, which gives
  // the closed shape to fill.
  cairo_move_to(ink.cr, 52, 56);
  cairo_curve_to(ink.cr, 70, 30, 90, 16, 112, 6);
  cairo_curve_to(ink.cr, 96, 24, 80, 40, 52, 56);
  SetRgb(ink.cr, 0xf4f0e8);
  cairo_fill(ink.cr);
  SaveBackdrop(w, bg, true);

  SoundLines(w, "room.vag");
  NoteLine(w, "for the quiet hours");
  w.Comment("table things");
  Picture2D(w, "inkwell", ink, 100, 530, true);
  w.Comment("the watch ticks once a second");
  // The 72 pixel patch starts at (664, 76), which puts its centre at (700, 112), the watch's own.
  // The frames take the dial from bg and add the hands.
  std::string watch = w.Set("watch", OpaqueFrames(bg, 664, 76, 72, 72, 60, [&](cairo_t* c, int k, double) {
    // The divisor must be 60.0: with whole numbers k / 60 would be 0 in all 60 frames and that
    // hand would stand still.
    PaintClockHands(c, 700, 112, 30, 10.2, 9 + k / 60.0, k);
  }), true);
  w.Line("SET_NAME Watch");
  w.Line("SET_SOUND 9");
  w.Line("SET_TARGET 3");
  // The last number is the rate in frames a second, so 60 frames at 1 make a loop of one minute.
  w.Line("2DANIM " + watch + " 700 112 1 1");
  CandleAnims(w, "c", 494, 58, 5);
  PatienceTemplates(w);
  FinishLocation(w, "668 80 64 64", "479 40 30 90", 0xffd060);
}

void RainyWindow(cairo_t* cr, double x, double y, double w, double h) {
  // distant town lights in the rain
  for (int k = 0; k < 26; ++k) {
    // The lights lie between 55 and 95 percent of the way down the pane, with every third one
    // blue.
    double lx = x + HashUnit(k, 1, 21) * w, ly = y + h * 0.55 + HashUnit(k, 2, 21) * h * 0.4;
    Glow(cr, lx, ly, 4 + HashUnit(k, 3, 21) * 6, k % 3 ? 0xffc060 : 0xa0c0ff, 0.5);
  }
  for (int k = 0; k < 6; ++k) {
    // Six blocks share the width, 4 pixels apart. They are painted after the lights at 0.75 alpha,
    // so they dim the lights behind them instead of hiding them.
    double bx = x + k * w / 6;
    cairo_rectangle(cr, bx, y + h * 0.62 + HashUnit(k, 4, 21) * 20, w / 6 - 4, h);
  }
  SetRgb(cr, 0x0a1020, 0.75);
  cairo_fill(cr);
}

void Back02(const std::string& root) {
  LocationWriter w(root, 2);
  TablePalette p{0x1e3a5e, 0x1e1410, 0x50382a, 0xe8e2d4, 0x1a2230, 0x202838, 22};
  Canvas bg(800, 600);
  PaintPatienceTable(bg, p);
  // This rectangle is also written out as numbers in the lightning frames (268 by 150) and in the
  // first hot spot, so those have to follow any change here.
  const double wx = 500, wy = 22, ww = 268, wh = 150;
  PaintWindow(bg.cr, wx, wy, ww, wh, 0x3a2a20, 0x1a2438, 0x3a4a60, [&](cairo_t* c) { RainyWindow(c, wx, wy, ww, wh); });
  SaveBackdrop(w, bg, false);

  SoundLines(w, "rain.vag");
  NoteLine(w, "rain all afternoon");
  w.Comment("rain runs down the glass");
  std::string rain = w.Set("rain", OpaqueFrames(bg, int(wx), int(wy), int(ww), int(wh), 12, [&](cairo_t* c, int, double t) {
    for (int k = 0; k < 70; ++k) {
      double sx = wx + HashUnit(k, 1, 9) * ww;
      double speed = 0.5 + HashUnit(k, 2, 9);
      // Wraps a streak from the bottom of the pane back to the top. A streak starting at 100 with
      // speed 1 has moved 75 at t = 0.25, and 175 wraps to 25 in a pane 150 high.
      double sy = wy + std::fmod(HashUnit(k, 3, 9) * wh + t * wh * speed * 2, wh);
      double len = 6 + 10 * speed;
      cairo_move_to(c, sx, sy);
      cairo_line_to(c, sx - 1, sy + len);
      cairo_set_line_width(c, 0.9);
      // Speed lies between 0.5 and 1.5, so faster streaks are longer (11 to 21) and stronger (0.45
      // to 0.65), as if nearer.
      SetRgb(c, 0xd0e0ff, 0.35 + 0.3 * speed / 1.5);
      cairo_stroke(c);
    }
    for (int k = 0; k < 14; ++k) {  // drops resting on the pane
      double sx = wx + HashUnit(k, 5, 9) * ww, sy = wy + HashUnit(k, 6, 9) * wh;
      cairo_arc(c, sx, sy, 1.6, 0, 2 * M_PI);
      SetRgb(c, 0xe8f0ff, 0.5);
      cairo_fill(c);
    }
    // muntins stay in front of the rain
    cairo_rectangle(c, wx + ww / 2 - 2, wy, 4, wh);
    cairo_rectangle(c, wx, wy + wh / 2 - 2, ww, 4);
    // The colour given to PaintWindow above. The frames replace the whole pane, so another value
    // would show up as bars of a different colour.
    SetRgb(c, 0x3a2a20);
    cairo_fill(c);
  }), false, 0);
  w.Line("SET_NAME Rain");
  w.Line("SET_SOUND 9");
  w.Line("SET_TARGET 3");
  w.Line("2DANIM " + rain + " " + Num(int(wx + ww / 2)) + " " + Num(int(wy + wh / 2)) + " 1 10");
  w.Comment("steam over the tea");
  std::string steam = w.Set("steam", AlphaPairs(40, 64, 12, [&](cairo_t* c, int, double t) { PaintSteam(c, 40, 64, t, 3); }), true);
  w.Line("2DTRANSANIM " + steam + " 110 500 1 10");
  Canvas cup(80, 60);
  Teacup(cup, 38, 30);
  w.Comment("a cup of tea on the table");
  Picture2D(w, "teacup", cup, 112, 540, true);
  w.Comment("lightning now and then over the town");
  // 24 frames at 8 a second give a loop of three seconds.
  std::string flash = w.Set("flash", ColourThenAlphas(268, 150, 24,
      [&](cairo_t* c) { SetRgb(c, 0xdce8ff); cairo_paint(c); },
      [&](cairo_t* c, int k, double) {
        // Two strokes, each with a weaker frame after it: 3 and 4, then 6 and 7. The other frames
        // get 0.
        double a = k == 3 ? 0.35 : k == 4 ? 0.12 : k == 6 ? 0.25 : k == 7 ? 0.08 : 0.0;
        // Skipping the paint leaves the frame fully transparent, so the town shows unchanged
        // between flashes.
        if (a > 0) { cairo_set_source_rgba(c, 1, 1, 1, a); cairo_paint(c); }
      }), true, 3);
  w.Line("2DTRANS2ANIM " + flash + " " + Num(int(wx + ww / 2)) + " " + Num(int(wy + wh / 2)) + " 1 8");
  PatienceTemplates(w);
  FinishLocation(w, "500 22 268 150", "80 515 70 55", 0x90c0ff);
}

// The caller must set a clip first: the trees at both ends and the hedge rectangle, which is h
// high but starts at 72 percent, reach beyond the view.
void GardenView(cairo_t* cr, double x, double y, double w, double h, double moonX, double moonY) {
  PaintStars(cr, x, y, w, h * 0.6, 60, 33);
  PaintMoon(cr, moonX, moonY, 14);
  // hedges and trees
  for (int k = 0; k < 9; ++k) {
    double tx = x + k * w / 8, ty = y + h * (0.62 + 0.1 * HashUnit(k, 1, 44));
    cairo_arc(cr, tx, ty, 22 + 14 * HashUnit(k, 2, 44), 0, 2 * M_PI);
    // Without this, cairo_arc would join each circle to the next with a straight line, and the
    // fill would cover the gaps between the trees.
    cairo_new_sub_path(cr);
  }
  cairo_rectangle(cr, x, y + h * 0.72, w, h);
  SetRgb(cr, 0x0c1a14);
  cairo_fill(cr);
}

void Back03(const std::string& root) {
  LocationWriter w(root, 3);
  TablePalette p{0x5a1e2a, 0x22140c, 0x5a3a22, 0xf2e8d0, 0x2a1610, 0x201418, 33};
  Canvas bg(800, 600);
  PaintPatienceTable(bg, p);
  const double wx = 496, wy = 20, ww = 276, wh = 160;
  // an arched opening onto the garden
  cairo_t* cr = bg.cr;
  cairo_save(cr);
  RoundedRect(cr, wx - 10, wy - 8, ww + 20, wh + 18, 30);
  SetRgb(cr, 0x3a2416);
  cairo_fill(cr);
  RoundedRect(cr, wx, wy, ww, wh, 24);
  // Limits the sky and garden to the rounded opening. The restore after GardenView must come
  // before the gold outline, or the outer half of that line would be cut off.
  cairo_clip(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, wy, 0, wy + wh);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.04, 0.05, 0.14);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.16, 0.18, 0.3);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  // The context holds its own reference to its source, so the pattern may be released as soon as
  // it has been set.
  cairo_pattern_destroy(g);
  // The moon's centre, (720, 56), is also the place of the halo animation below; move both
  // together.
  GardenView(cr, wx, wy, ww, wh, 720, 56);
  cairo_restore(cr);
  RoundedRect(cr, wx, wy, ww, wh, 24);
  SetGold(cr, wx, wy, wx + ww, wy + wh, 0.8);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // a lantern at the bottom left
  Canvas lantern(70, 110);
  {
    cairo_t* l = lantern.cr;
    cairo_move_to(l, 35, 4); cairo_line_to(l, 35, 14);
    SetRgb(l, 0x2a2a2a); cairo_set_line_width(l, 2); cairo_stroke(l);
    cairo_move_to(l, 16, 26); cairo_line_to(l, 35, 12); cairo_line_to(l, 54, 26); cairo_close_path(l);
    SetRgb(l, 0x2a2a30); cairo_fill(l);
    RoundedRect(l, 18, 26, 34, 56, 3);
    SetRgb(l, 0xffd890, 0.35); cairo_fill_preserve(l);
    SetRgb(l, 0x2a2a30); cairo_set_line_width(l, 2.5); cairo_stroke(l);
    cairo_move_to(l, 35, 26); cairo_line_to(l, 35, 82);
    cairo_set_line_width(l, 1.5); cairo_stroke(l);
    RoundedRect(l, 14, 82, 42, 8, 2);
    SetRgb(l, 0x2a2a30); cairo_fill(l);
  }
  SaveBackdrop(w, bg, true);

  SoundLines(w, "crickets.vag");
  NoteLine(w, "the garden after dark");
  w.Comment("the moon's halo breathes; fireflies drift over the hedge");
  std::string halo = MoonHalo(w, false);
  w.Line("SET_NAME MoonHalo");
  w.Line("SET_SOUND 9");
  w.Line("SET_TARGET 3");
  w.Line("2DTRANS2ANIM " + halo + " 720 56 1 6");
  std::string flies = w.Set("flies", AlphaPairs(240, 70, 24, [&](cairo_t* c, int, double t) { PaintFireflies(c, 240, 70, t, 9, 5); }), true, 2);
  // Frames of 240 by 70 centred here cover x 514 to 754 and y 105 to 175, which stays inside the
  // opening.
  w.Line("2DTRANSANIM " + flies + " 634 140 1 12");
  // The patch at (520, 30), 120 by 50, has its centre at (580, 55), the position written here.
  w.Line("2DANIM " + Twinkle(w, bg, 520, 30, 120, 50, 61) + " 580 55 1 6");
  w.Comment("the lantern and its candle");
  Picture2D(w, "lantern", lantern, 100, 520, true);
  std::string lf = w.Set("lflame", AlphaPairs(24, 40, 16, [&](cairo_t* c, int, double t) { PaintFlame(c, 12, 36, 22, t, 8); }), false);
  // The point (12, 36) of the flame lands at y = 518 - 20 + 36 = 534. The lantern's picture starts
  // at 520 - 55 = 465, so that is 69 down in it, within the glass that spans 26 to 82.
  w.Line("2DTRANSANIM " + lf + " 100 518 1 12");
  PatienceTemplates(w);
  FinishLocation(w, "600 100 200 70", "70 470 60 100", 0xff9070);
}

// --- grid game locations ------------------------------------------------------------------

void Back21(const std::string& root) {
  LocationWriter w(root, 21);
  TablePalette p{0x1a5a34, 0x2a160c, 0x6a3c20, 0xf2e8cc, 0x2a1c10, 0x24303a, 121};
  Canvas bg(800, 600);
  PaintGridTable(bg, p);
  const double wx = 514, wy = 82, ww = 262, wh = 210;
  PaintWindow(bg.cr, wx, wy, ww, wh, 0x3a2618, 0x0a1228, 0x2a3a5a, [&](cairo_t* c) {
    PaintStars(c, wx, wy, ww, wh * 0.5, 50, 7);
    PaintMoon(c, wx + 60, wy + 40, 12);
    // the sea and a headland with its lighthouse
    cairo_rectangle(c, wx, wy + wh * 0.62, ww, wh);
    SetRgb(c, 0x0a1830);
    cairo_fill(c);
    for (int k = 0; k < 40; ++k) {
      double sx = wx + HashUnit(k, 1, 8) * ww, sy = wy + wh * 0.64 + HashUnit(k, 2, 8) * wh * 0.34;
      cairo_rectangle(c, sx, sy, 6 + 10 * HashUnit(k, 3, 8), 1);
    }
    SetRgb(c, 0xa0b8e0, 0.35);
    cairo_fill(c);
    cairo_move_to(c, wx + ww * 0.55, wy + wh * 0.64);
    cairo_curve_to(c, wx + ww * 0.7, wy + wh * 0.52, wx + ww * 0.85, wy + wh * 0.5, wx + ww, wy + wh * 0.55);
    cairo_line_to(c, wx + ww, wy + wh * 0.66);
    cairo_close_path(c);
    SetRgb(c, 0x05080e);
    cairo_fill(c);
    // The foot of the tower, about (723.6, 191.2). The beam below works out its lamp from the same
    // fractions, so the two have to stay in step.
    double lx = wx + ww * 0.8, ly = wy + wh * 0.52;
    cairo_move_to(c, lx - 6, ly); cairo_line_to(c, lx - 4, ly - 34); cairo_line_to(c, lx + 4, ly - 34); cairo_line_to(c, lx + 6, ly);
    cairo_close_path(c);
    SetRgb(c, 0xd8d0c8);
    cairo_fill(c);
    for (int b = 0; b < 3; ++b) cairo_rectangle(c, lx - 6, ly - 8 - b * 10, 12, 3);
    SetRgb(c, 0xa02020);
    cairo_fill(c);
    cairo_rectangle(c, lx - 5, ly - 40, 10, 6);
    SetRgb(c, 0x202020);
    cairo_fill(c);
  });
  PaintCandle(bg.cr, 540, 318, 44, 0xe8d8b8);
  PaintCandle(bg.cr, 752, 318, 44, 0xe8d8b8);
  SaveBackdrop(w, bg, true);

  SoundLines(w, "wind.vag");
  NoteLine(w, "a light on the point");
  w.Comment("the lighthouse sweeps the bay");
  // These reuse the names from the window painter, but ly is now the lamp: 37 up is the middle of
  // the lamp house, which spans 34 to 40 above the foot.
  const double lx = wx + ww * 0.8, ly = wy + wh * 0.52 - 37;
  std::string beam = w.Set("beam", OpaqueFrames(bg, int(wx), int(wy), int(ww), int(wh / 2 + 8), 16, [&](cairo_t* c, int, double t) {
    cairo_save(c);
    cairo_rectangle(c, wx, wy, ww, wh / 2 + 8);
    cairo_clip(c);
    double a = t * 2 * M_PI;
    // A turning beam seen from the side: long when it points across the view, short when it points
    // at or away from the viewer. At t = 0 it reaches 260 to the left, at t = 0.25 only 20, and at
    // t = 0.5 it reaches 260 to the right.
    double reach = 240 * std::abs(std::cos(a)) + 20;
    double dir = std::cos(a) > 0 ? -1 : 1;
    cairo_move_to(c, lx, ly);
    cairo_line_to(c, lx + dir * reach, ly - 14 * std::abs(std::sin(a)) - 12);
    cairo_line_to(c, lx + dir * reach, ly + 12);
    cairo_close_path(c);
    cairo_pattern_t* g = cairo_pattern_create_linear(lx, ly, lx + dir * reach, ly);
    // The light fades to nothing at the far end. At the lamp its alpha follows the swing, from
    // 0.55 when the beam is longest to 0.22 when it is shortest.
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.7, 0.55 * (0.4 + 0.6 * std::abs(std::cos(a))));
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.7, 0);
    cairo_set_source(c, g);
    cairo_fill(c);
    cairo_pattern_destroy(g);
    Glow(c, lx, ly, 8, 0xfff0c0, 0.9);
    // The window bars are drawn again in the colour given to PaintWindow, so that the beam passes
    // behind them.
    cairo_rectangle(c, wx + ww / 2 - 2, wy, 4, wh);
    cairo_rectangle(c, wx, wy + wh / 2 - 2, ww, 4);
    SetRgb(c, 0x3a2618);
    cairo_fill(c);
    cairo_restore(c);
  }), true);
  // The patch is wh / 2 + 8 = 113 high, so its centre is 82 + 56.5 = 138.5, written as 138.
  w.Line("2DANIM " + beam + " " + Num(int(wx + ww / 2)) + " " + Num(int(wy + (wh / 2 + 8) / 2)) + " 1 8");
  CandleAnims(w, "l", 540, 318, 1);
  CandleAnims(w, "r", 752, 318, 2);
  Canvas glass(36, 56);
  {
    cairo_t* g = glass.cr;
    cairo_move_to(g, 6, 4); cairo_curve_to(g, 4, 24, 12, 30, 18, 31); cairo_curve_to(g, 24, 30, 32, 24, 30, 4);
    cairo_close_path(g);
    SetRgb(g, 0xe0e8f0, 0.35); cairo_fill_preserve(g);
    SetRgb(g, 0xffffff, 0.7); cairo_set_line_width(g, 1); cairo_stroke(g);
    cairo_move_to(g, 8, 16); cairo_curve_to(g, 10, 26, 14, 29, 18, 29); cairo_curve_to(g, 22, 29, 27, 26, 28, 16);
    cairo_close_path(g);
    SetRgb(g, 0x8a1a2a, 0.9); cairo_fill(g);
    cairo_rectangle(g, 17, 31, 2, 16);
    SetRgb(g, 0xffffff, 0.6); cairo_fill(g);
    // The scale turns a unit circle into an ellipse 20 by 6 for the foot, and is undone before the
    // fill.
    cairo_save(g); cairo_translate(g, 18, 49); cairo_scale(g, 10, 3); cairo_arc(g, 0, 0, 1, 0, 2 * M_PI); cairo_restore(g);
    SetRgb(g, 0xffffff, 0.55); cairo_fill(g);
  }
  w.Comment("a glass of wine on the sill");
  Picture2D(w, "glass", glass, 646, 278, true);
  GridTemplates(w, 0xffd070, 0xa0c8ff, 5);
  FinishLocation(w, "514 82 262 105", "526 300 30 70", 0xffd060);
}

void Back22(const std::string& root) {
  LocationWriter w(root, 22);
  TablePalette p{0x6a1a22, 0x2a1408, 0x6a3a1a, 0xf4e8cc, 0x2a1a10, 0x3a2a22, 122};
  Canvas bg(800, 600);
  PaintGridTable(bg, p);
  const double fx = 520, fy = 214, fw = 250, fh = 164;
  PaintFireplace(bg.cr, fx, fy, fw, fh, 0x4a4038);
  PaintClockFace(bg.cr, 645, 150, 34, 0x4a2a14, 0xf8f0dc);
  // mantel clock case
  cairo_t* cr = bg.cr;
  PaintCandle(cr, 552, 168, 36, 0xf0e0c0);
  PaintCandle(cr, 738, 168, 36, 0xf0e0c0);
  // paintings on the wall
  RoundedRect(cr, 532, 76, 60, 44, 2);
  SetGold(cr, 532, 76, 592, 120, 0.8);
  cairo_fill(cr);
  cairo_rectangle(cr, 536, 80, 52, 36);
  SetRgb(cr, 0x2a3a2a);
  cairo_fill(cr);
  cairo_move_to(cr, 536, 108); cairo_curve_to(cr, 550, 96, 566, 100, 588, 92); cairo_line_to(cr, 588, 116); cairo_line_to(cr, 536, 116);
  SetRgb(cr, 0x4a5a32);
  cairo_fill(cr);
  SaveBackdrop(w, bg, false);

  SoundLines(w, "fire.vag");
  NoteLine(w, "logs for the winter");
  w.Comment("the fire, its glow on the hearth, the mantel clock");
  // The part of the fireplace where the fire burns: about x 565, width 160, y 263 and height 102.
  // The glow and the fire are both placed from its middle, x 645, and its lower edge.
  const double ox = fx + fw * 0.18, ow = fw * 0.64, oy = fy + fh * 0.3, oh = fh * 0.62;
  std::string glow = w.Set("fglow", ColourThenAlphas(200, 120, 10,
      [&](cairo_t* c) { SetRgb(c, 0xff9040); cairo_paint(c); },
      [&](cairo_t* c, int, double t) {
        double a = 0.35 + 0.1 * std::sin(t * 2 * M_PI) + 0.06 * std::sin(t * 6 * M_PI + 1);
        cairo_save(c);
        // Squeezes a circle centred at (100, 100) with radius 98 into the 200 by 120 frame: the
        // centre moves to y 60 and the half height becomes 58.8.
        cairo_scale(c, 1, 0.6);
        Glow(c, 100, 100, 98, 0xffffff, a);
        cairo_restore(c);
      }), true, 3);
  w.Line("2DTRANS2ANIM " + glow + " " + Num(int(ox + ow / 2)) + " " + Num(int(oy + oh - 30)) + " 1 8");
  std::string fire = w.Set("fire", AlphaPairs(int(ow) - 8, 72, 16, [&](cairo_t* c, int, double t) { PaintHearthFire(c, ow - 8, 72, t, 17); }), true, 2);
  w.Line("2DTRANSANIM " + fire + " " + Num(int(ox + ow / 2)) + " " + Num(int(oy + oh - 42)) + " 1 12");
  // The 80 pixel patch from (605, 110) is centred on the clock at (645, 150), the position on the
  // script line.
  std::string clock = w.Set("clock", OpaqueFrames(bg, 605, 110, 80, 80, 60, [&](cairo_t* c, int k, double) {
    PaintClockHands(c, 645, 150, 34, 9.6, 35 + k / 60.0, k);
  }), false);
  w.Line("2DANIM " + clock + " 645 150 1 1");
  CandleAnims(w, "l", 552, 168, 3);
  CandleAnims(w, "r", 738, 168, 4);
  Canvas mug(48, 40);
  RoundedRect(mug.cr, 8, 6, 26, 30, 4);
  SetRgb(mug.cr, 0x8a4a2a);
  cairo_fill(mug.cr);
  cairo_arc(mug.cr, 36, 20, 7, -M_PI / 2, M_PI / 2);
  cairo_set_line_width(mug.cr, 3);
  // The handle takes its brown from the SetRgb before the body; filling does not reset the source,
  // so the highlight's colour must be set after this stroke.
  cairo_stroke(mug.cr);
  RoundedRect(mug.cr, 10, 8, 6, 24, 3);
  SetRgb(mug.cr, 0xffffff, 0.2);
  cairo_fill(mug.cr);
  w.Comment("a mug on the mantel");
  Picture2D(w, "mug", mug, 700, 184, true);
  GridTemplates(w, 0xffa050, 0xffe0a0, 9);
  FinishLocation(w, "560 280 170 100", "611 116 68 68", 0xff9040);
}

void Back23(const std::string& root) {
  LocationWriter w(root, 23);
  TablePalette p{0x1a3a6a, 0x1c1810, 0x4a4030, 0xeae6d8, 0x1a2030, 0x161c2c, 123};
  Canvas bg(800, 600);
  PaintGridTable(bg, p);
  const double wx = 506, wy = 76, ww = 280, wh = 300;
  cairo_t* cr = bg.cr;
  cairo_save(cr);
  RoundedRect(cr, wx, wy, ww, wh, 40);
  cairo_clip(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, wy, 0, wy + wh);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.03, 0.04, 0.12);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.14, 0.16, 0.3);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  GardenView(cr, wx, wy, ww, wh, 700, 140);
  // veranda rail
  cairo_rectangle(cr, wx, wy + wh - 70, ww, 8);
  // Twelve posts 24 apart. The last starts at 6 + 11 * 24 = 270 and ends at 276, just inside the
  // opening of 280.
  for (int k = 0; k < 12; ++k) cairo_rectangle(cr, wx + 6 + k * 24, wy + wh - 62, 6, 62);
  SetRgb(cr, 0xd8d0c0);
  cairo_fill(cr);
  cairo_restore(cr);
  RoundedRect(cr, wx, wy, ww, wh, 40);
  SetRgb(cr, 0x2a2418);
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
  // Stroking used up the path, so the outline is built again for the thin gold line down the
  // middle of the dark one.
  RoundedRect(cr, wx, wy, ww, wh, 40);
  SetGold(cr, wx, wy, wx + ww, wy + wh, 0.8);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  SaveBackdrop(w, bg, true);

  SoundLines(w, "night.wav");
  NoteLine(w, "moon over the veranda");
  w.Comment("moon halo, fireflies in the garden");
  std::string halo = MoonHalo(w, true);
  // The position repeats the moon's centre given to GardenView. The halo's 80 pixel frame also
  // matches the first hot spot, which starts at (660, 100).
  w.Line("2DTRANS2ANIM " + halo + " 700 140 1 6");
  std::string flies = w.Set("flies", AlphaPairs(250, 110, 24, [&](cairo_t* c, int, double t) { PaintFireflies(c, 250, 110, t, 12, 9); }), false, 2);
  w.Line("2DTRANSANIM " + flies + " 646 262 1 12");
  w.Line("2DANIM " + Twinkle(w, bg, 530, 96, 120, 60, 71) + " 590 126 1 6");
  Canvas vase(50, 64);
  cairo_move_to(vase.cr, 16, 62); cairo_curve_to(vase.cr, 2, 40, 12, 26, 20, 20);
  cairo_line_to(vase.cr, 30, 20); cairo_curve_to(vase.cr, 38, 26, 48, 40, 34, 62); cairo_close_path(vase.cr);
  SetRgb(vase.cr, 0x3a6a8a); cairo_fill(vase.cr);
  for (int k = 0; k < 3; ++k) {
    // Centres at x 16, 25 and 34; the middle flower stands 4 higher and gets the paler colour.
    cairo_arc(vase.cr, 16 + k * 9, 12 - (k % 2) * 4, 6, 0, 2 * M_PI);
    SetRgb(vase.cr, k == 1 ? 0xf0e0f0 : 0xe06080); cairo_fill(vase.cr);
  }
  w.Comment("flowers on the rail");
  // Centred at (560, 318), the 50 by 64 picture has its corner at (535, 286), which is exactly the
  // second hot spot below.
  Picture2D(w, "vase", vase, 560, 318, true);
  GridTemplates(w, 0xc0e0ff, 0xffe0f0, 13);
  FinishLocation(w, "660 100 80 80", "535 286 50 64", 0x90d0ff);
}

// Static objects whose constructors hand each function over under its generator name. Nothing else
// here refers to the location functions, so a new one needs its own line.
GeneratorRegistrar r01("back01", 0, Back01);
GeneratorRegistrar r02("back02", 0, Back02);
GeneratorRegistrar r03("back03", 0, Back03);
GeneratorRegistrar r21("back21", 0, Back21);
GeneratorRegistrar r22("back22", 0, Back22);
GeneratorRegistrar r23("back23", 0, Back23);

}  // namespace
