// tavro-pack subcommands for pictures and sprite sets: tgc, sprites, s16, png, info.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "gfx/sprites.h"
#include "image16.h"
#include "sprite_sets.h"

namespace {

// Turns command-line arguments into conversions of pictures and sprite sets. A subcommand checks
// its arguments, loads its input through LoadPicture or LoadSet, converts in memory and writes the
// output last, so input that fails to load leaves the output file alone. The loaders hand their
// reason back as a string, and Fail prints it and gives the exit code. The file name's extension
// alone picks the decoder: tgc, tga, or a sprite set for the rest. The registrars at the end make
// the subcommands known to main.
std::string Lower(std::string s) {
  // The cast matters: tolower takes the values of an unsigned char, and a plain char above 127 may
  // be negative.
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
// Gives the lower-case text after the last dot, so "A.B.TGC" gives "tgc". A dot before the last
// slash belongs to a folder: "v1.2/card" has no extension and gives "".
std::string Extension(const std::string& path) {
  auto slash = path.find_last_of("/\\");
  auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return Lower(path.substr(dot + 1));
}
// The twin name the program looks for: the name cut at its first '.' (in the file name part).
std::string TwinName(const std::string& path, const char* ext) {
  // Unlike Extension, this cuts at the first dot: "art/card.v2.tga" with ".TGC" becomes
  // "art/card.TGC". The search starts behind the last slash, so the dots of "../art" stay.
  auto slash = path.find_last_of("/\\");
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  auto dot = path.find('.', start);
  return (dot == std::string::npos ? path : path.substr(0, dot)) + ext;
}
// Returns the same value as kBadInput, so a subcommand can return the call itself. Info ignores
// the result and goes on to its next file.
int Fail(const char* cmd, const std::string& msg) {
  std::fprintf(stderr, "tavro-pack %s: %s\n", cmd, msg.c_str());
  return 1;
}
// An extension other than tgc is tried as TGA. *err is written on failure, with the path in it,
// and stays as it was on success.
bool LoadPicture(const std::string& path, Image16* img, std::string* err) {
  std::vector<uint8_t> bytes;
  if (!ReadBytes(path, &bytes)) { *err = "cannot read " + path; return false; }
  std::string e;
  bool ok = Extension(path) == "tgc" ? DecodeTgc(bytes, img, &e) : DecodeTga(bytes, img, &e);
  if (!ok) *err = path + ": " + e;
  return ok;
}
// `planes` goes to ParseSpriteSet unchanged: S16 passes 0, Png passes 1 for --alpha and otherwise
// -1, and Info passes -1.
bool LoadSet(const std::string& path, int planes, SpriteSetInfo* info, std::string* err) {
  std::vector<uint8_t> bytes;
  if (!ReadBytes(path, &bytes)) { *err = "cannot read " + path; return false; }
  std::string e;
  if (!ParseSpriteSet(bytes, planes, info, &e)) { *err = path + ": " + e; return false; }
  return true;
}
// Goes by the name without opening the file: "deck.spr", "deck.S16" and a bare "deck" all count as
// sets.
bool IsSetFile(const std::string& path) {
  std::string x = Extension(path);
  return x != "tga" && x != "tgc";
}

int Tgc(int argc, char** argv) {
  if (argc < 2 || argc > 3) return Fail("tgc", "usage: tavro-pack tgc IMAGE.tga [OUT.TGC]");
  // Without OUT the twin lands beside the input: "art/card.tga" gives "art/card.TGC".
  std::string in = argv[1], out = argc == 3 ? argv[2] : TwinName(in, ".TGC");
  Image16 img;
  std::string err;
  if (!LoadPicture(in, &img, &err)) return Fail("tgc", err);
  std::vector<uint8_t> bytes = TgcBytes(img);
  Image16 back;
  // The encoded bytes are decoded again and compared before anything is written, so a twin with
  // different pixels is refused and an existing OUT stays as it was.
  if (!DecodeTgc(bytes, &back, &err) || back.pixels != img.pixels) return Fail("tgc", "round trip failed");
  if (!WriteBytes(out, bytes)) return Fail("tgc", "cannot write " + out);
  // A pixel is 16 bits, hence the factor 2: a 100 x 50 image counts as 10000 bytes.
  std::printf("%s: %d x %d, %zu bytes (TGA pixels %zu bytes)\n", out.c_str(), img.width, img.height,
              bytes.size(), img.pixels.size() * 2);
  return 0;
}

// The frames go into the set in the order of the arguments. All are loaded first, so one bad frame
// ends the command before OUT is opened.
int Sprites(int argc, char** argv) {
  bool compressed = false;
  std::string out;
  std::vector<std::string> frames;
  for (int i = 1; i < argc; ++i) {
    // Options may stand anywhere among the frames. An -o in last place has no value after it,
    // fails its test and is refused as an unknown option.
    if (!std::strcmp(argv[i], "-c") || !std::strcmp(argv[i], "--compress")) compressed = true;
    else if (!std::strcmp(argv[i], "-o") && i + 1 < argc) out = argv[++i];
    else if (argv[i][0] == '-') return Fail("sprites", std::string("unknown option ") + argv[i]);
    else frames.push_back(argv[i]);
  }
  if (out.empty() || frames.empty())
    return Fail("sprites", "usage: tavro-pack sprites [-c] -o OUT.spr FRAME.tga...");
  std::vector<Image16> imgs;
  for (auto& f : frames) {
    Image16 img;
    std::string err;
    if (!LoadPicture(f, &img, &err)) return Fail("sprites", err);
    // The game expands a compressed frame at every draw and refuses one larger than the screen.
    if (compressed && (img.width > kMaxCompressedFrameWidth || img.height > kMaxCompressedFrameHeight))
      return Fail("sprites", f + " is " + std::to_string(img.width) + " x " + std::to_string(img.height) +
                                 ": compressed frames are at most 800 x 600");
    imgs.push_back(std::move(img));
  }
  if (!WriteBytes(out, SpriteSetBytes(imgs, compressed))) return Fail("sprites", "cannot write " + out);
  std::printf("%s: %zu frames%s\n", out.c_str(), imgs.size(), compressed ? ", word-run compressed" : "");
  return 0;
}

int S16(int argc, char** argv) {
  // Stays -1 when --kind is not given, which the check after the loop turns into the usage line.
  int kind = -1;
  std::string in, out;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--kind") && i + 1 < argc) {
      long k = 0;
      // The range 0 to 3 still lets 1 through, so it is refused separately.
      if (!ParseWhole(argv[++i], 0, 3, &k) || k == 1)
        return BadArgument("s16", "--kind", argv[i], "0 (2DANIM), 2 (2DTRANSANIM) or 3 (2DTRANS2ANIM)");
      kind = int(k);
    }
    else if (!std::strcmp(argv[i], "-o") && i + 1 < argc) out = argv[++i];
    else if (argv[i][0] == '-') return Fail("s16", std::string("unknown option ") + argv[i]);
    else if (in.empty()) in = argv[i];
    else return Fail("s16", "more than one input set");
  }
  if (in.empty() || (kind != 0 && kind != 2 && kind != 3))
    return Fail("s16", "usage: tavro-pack s16 --kind 0|2|3 SET [-o OUT.S16]  (0 2DANIM, 2 2DTRANSANIM, 3 2DTRANS2ANIM)");
  if (out.empty()) out = TwinName(in, ".S16");
  SpriteSetInfo info;
  std::string err;
  if (!LoadSet(in, 0, &info, &err)) return Fail("s16", err);
  // The conversion starts from 16-bit colour frames, so a set that already has palettes is turned
  // away.
  if (info.paletted) return Fail("s16", in + " is already paletted");
  std::vector<Image16> colours, alphas;
  SplitAlphaFrames(info.frames, kind, &colours, &alphas);
  // Colour and alpha frames are paired by index, alpha k with colour k, and the two must cover the
  // same pixels. The loop relies on there being no more alphas than colours.
  for (size_t k = 0; k < alphas.size(); ++k)
    if (alphas[k].width != colours[k].width || alphas[k].height != colours[k].height)
      return Fail("s16", "alpha frame " + std::to_string(k) + " differs in size from its colour frame");
  if (colours.empty()) return Fail("s16", "no frames to convert for this kind");
  int quantised = 0;
  if (!WriteBytes(out, S16Bytes(colours, alphas, &quantised))) return Fail("s16", "cannot write " + out);
  std::printf("%s: %zu frames%s, %d quantised to 255 colours\n", out.c_str(), colours.size(),
              alphas.empty() ? "" : " with alpha planes", quantised);
  return 0;
}

// A picture is written straight out, and --frame and --alpha then have no effect. For a set, one
// frame is chosen and its alpha plane, if it has one, goes along to WritePng.
int Png(int argc, char** argv) {
  int frame = 0;
  int planes = -1;
  std::vector<std::string> pos;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--frame") && i + 1 < argc) {
      long f = 0;
      // This bound just keeps the number within an int for the cast below; the set's real frame
      // count is checked once it is loaded.
      if (!ParseWhole(argv[++i], 0, 0x0FFFFFFF, &f))
        return BadArgument("png", "--frame", argv[i], "a frame number from 0 (the first)");
      frame = int(f);
    }
    else if (!std::strcmp(argv[i], "--alpha")) planes = 1;
    else if (argv[i][0] == '-' && argv[i][1]) return Fail("png", std::string("unknown option ") + argv[i]);
    else pos.push_back(argv[i]);
  }
  if (pos.size() != 2) return Fail("png", "usage: tavro-pack png FILE OUT.png [--frame N] [--alpha]");
  std::string err;
  if (!IsSetFile(pos[0])) {
    Image16 img;
    if (!LoadPicture(pos[0], &img, &err)) return Fail("png", err);
    if (!WritePng(pos[1], img)) return Fail("png", "cannot write " + pos[1]);
    return 0;
  }
  SpriteSetInfo info;
  if (!LoadSet(pos[0], planes, &info, &err)) return Fail("png", err);
  // Frames count from 0, so a set of 5 accepts 0 to 4, and asking for 5 reports "frame 5 of 5".
  if (frame < 0 || size_t(frame) >= info.frames.size())
    return Fail("png", "frame " + std::to_string(frame) + " of " + std::to_string(info.frames.size()));
  Image16 alpha;
  if (!info.alphaPlanes.empty()) {
    alpha = Image16(info.frames[frame].width, info.frames[frame].height);
    // WritePng takes the alpha as a picture, so each level is capped at 31 and repeated in the
    // three 5-bit fields as a grey: 31 gives 0x7FFF, 16 gives 0x4210.
    for (size_t k = 0; k < alpha.pixels.size(); ++k) {
      int a = std::min<int>(31, info.alphaPlanes[frame][k]);
      alpha.pixels[k] = uint16_t(a << 10 | a << 5 | a);
    }
  }
  if (!WritePng(pos[1], info.frames[frame], info.alphaPlanes.empty() ? nullptr : &alpha))
    return Fail("png", "cannot write " + pos[1]);
  return 0;
}

// A file that fails is reported and skipped, and the rest are still listed; rc keeps the 1, so the
// exit code tells of a failure anywhere in the list.
int Info(int argc, char** argv) {
  if (argc < 2) return Fail("info", "usage: tavro-pack info FILE...");
  int rc = 0;
  for (int i = 1; i < argc; ++i) {
    std::string path = argv[i], err;
    std::string x = Extension(path);
    if (x == "tga" || x == "tgc") {
      Image16 img;
      if (!LoadPicture(path, &img, &err)) { Fail("info", err); rc = 1; continue; }
      // The key colour shown is the picture's first pixel.
      std::printf("%s: %s image %d x %d, key colour 0x%04X\n", path.c_str(), x == "tgc" ? "TGC" : "TGA",
                  img.width, img.height, img.pixels[0]);
      continue;
    }
    SpriteSetInfo info;
    if (!LoadSet(path, -1, &info, &err)) { Fail("info", err); rc = 1; continue; }
    std::printf("%s: sprite set, %zu frames, %s\n", path.c_str(), info.frames.size(),
                info.paletted ? (info.hasAlpha ? "paletted with alpha planes" : "paletted")
                              : (info.compressed ? "word-run compressed" : "plain"));
    for (size_t k = 0; k < info.frames.size(); ++k) {
      std::printf("  frame %zu: %d x %d", k, info.frames[k].width, info.frames[k].height);
      // Colour counts are read for paletted sets alone, as the other formats have no palette to
      // count.
      if (info.paletted) std::printf(", %d colours", info.colourCounts[k]);
      std::printf("\n");
    }
  }
  return rc;
}

// These objects are constructed before main runs, and that is what enters the commands. The first
// string is the word main compares with argv[1]; the usage and summary appear in --help and must
// be kept in step with the parsing above.
CommandRegistrar regTgc("tgc", "IMAGE.tga [OUT.TGC]", "make the word-run compressed .TGC twin of a TGA (checked to load to the same pixels)", Tgc);
CommandRegistrar regSprites("sprites", "[-c] -o OUT FRAME.tga...", "build a sprite set from frame images; -c word-run compresses the frames", Sprites);
CommandRegistrar regS16("s16", "--kind 0|2|3 SET [-o OUT.S16]", "make the paletted .S16 twin of a set (alpha planes for kinds 2 and 3, quantised to 255 colours)", S16);
CommandRegistrar regPng("png", "FILE OUT.png [--frame N] [--alpha]", "render a TGA, TGC or frame N (0 to the set's count - 1, default 0) of a sprite set to PNG (--alpha: S16 frames carry alpha planes)", Png);
CommandRegistrar regInfo("info", "FILE...", "sizes, key colours, frame counts and formats of images and sprite sets", Info);

}  // namespace
