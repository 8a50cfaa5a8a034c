// Sharp scaling of the frame into a window picture through colour tables, one target rectangle at a time.
#include "platform/frame_scaler.h"

#include <cmath>
#include <cstring>

namespace {

// Converts 16-bit frame pixels to target pixels through tables prepared in advance. Configure has
// to run first: it fills two colour tables indexed by the raw pixel value and, for both axes, a
// list telling which source pixels a target coordinate reads and with what weight. TargetRect
// searches those lists backwards to turn a changed frame area into target pixels, and Draw walks
// them forwards, taking a ready packed colour where no blending is needed and mixing 8-bit
// channels otherwise.
uint32_t Expand(uint32_t v, int bits) { return bits == 5 ? (v << 3) | (v >> 2) : (v << 2) | (v >> 4); }

}  // namespace

int WholeScaleFactor(int clientWidth, int clientHeight, int frameWidth, int frameHeight) {
  if (frameWidth <= 0 || frameHeight <= 0) return 1;
  const int fx = clientWidth / frameWidth, fy = clientHeight / frameHeight;
  // The tighter axis decides: a 1000x700 client and a 320x240 frame give 3 and 2, so 2. A client
  // smaller than the frame gives 0, raised to 1.
  const int f = fx < fy ? fx : fy;
  return f < 1 ? 1 : f;
}

uint32_t FrameScaler::Pack(uint32_t rgb) const {
  const uint32_t r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
  // The loss drops low bits before the shift places the rest: red 255 with loss 3 and shift 11
  // becomes 31 << 11.
  return ((r >> format_.redLoss) << format_.redShift) | ((g >> format_.greenLoss) << format_.greenShift) |
         ((b >> format_.blueLoss) << format_.blueShift);
}

// Source 2, size 5, factor 2 gives region 0.25 and positions -0.1, 0, 0.5, 1 and 1.1. After the
// clamps the outputs read pixel 0, pixel 0, an even mix of both, pixel 1 and pixel 1.
void FrameScaler::BuildAxis(std::vector<Tap>& taps, int source, int size, int factor) {
  taps.resize(static_cast<size_t>(size));
  // Sharp bilinear: inside each source pixel's whole-factor block the centre region is flat;
  // only the remainder at its edges blends into the neighbour.
  const double region = 0.5 - 0.5 / factor;
  for (int o = 0; o < size; ++o) {
    const double texel = (o + 0.5) * source / size;
    const double floored = std::floor(texel);
    const double centre = texel - floored - 0.5;
    const double clamped = centre < -region ? -region : (centre > region ? region : centre);
    const double p = floored + (centre - clamped) * factor + 0.5 - 0.5;
    int i0 = static_cast<int>(std::floor(p));
    int w = static_cast<int>(std::lround((p - i0) * 256));
    // Rounding can reach a full 256 when p lies just under a whole number; that is the next pixel
    // with weight 0, so stored weights stay at 255 or less.
    if (w >= 256) {
      ++i0;
      w = 0;
    }
    if (i0 < 0) {
      i0 = 0;
      w = 0;
    }
    // The last source pixel has no right neighbour, and a weight here would make Draw read past
    // the row or the frame.
    if (i0 >= source - 1) {
      i0 = source - 1;
      w = 0;
    }
    // With no weight both indices match, so TargetRect does not count a neighbour that adds
    // nothing.
    const int i1 = w ? i0 + 1 : i0;
    taps[static_cast<size_t>(o)] = Tap{static_cast<uint16_t>(i0), static_cast<uint16_t>(i1), static_cast<uint16_t>(w)};
  }
}

void FrameScaler::Configure(Source source, const TargetFormat& target, const FrameView& view) {
  view_ = view;
  format_ = target;
  rgb_.resize(65536);
  packed_.resize(65536);
  for (uint32_t v = 0; v < 65536; ++v) {
    uint32_t r, g, b;
    if (source == Source::Rgb555) {
      r = Expand((v >> 10) & 31, 5);
      g = Expand((v >> 5) & 31, 5);
    } else {
      r = Expand((v >> 11) & 31, 5);
      g = Expand((v >> 5) & 63, 6);
    }
    b = Expand(v & 31, 5);
    rgb_[v] = (r << 16) | (g << 8) | b;
    // Pack reads format_, which therefore has to be set before this loop.
    packed_[v] = Pack(rgb_[v]);
  }
  unscaled_ = view.width == view.frameWidth && view.height == view.frameHeight;
  const int factor = WholeScaleFactor(view.width, view.height, view.frameWidth, view.frameHeight);
  BuildAxis(xs_, view.frameWidth, view.width, factor);
  BuildAxis(ys_, view.frameHeight, view.height, factor);
}

ChangedRect FrameScaler::TargetRect(const ChangedRect& r) const {
  if (unscaled_) return ChangedRect{view_.x + r.x, view_.y + r.y, r.width, r.height};
  // First and one past the last target coordinate reading source pixels [a, b).
  auto range = [](const std::vector<Tap>& taps, int a, int b, int* first, int* end) {
    // Scanning from both ends works because tap indices never fall along an axis. With the five
    // taps of the BuildAxis example, source pixel 0 maps to targets [0, 3) and pixel 1 to [2, 5);
    // the blended target belongs to both. When shrinking, a skipped source pixel can give an empty
    // range.
    const int n = static_cast<int>(taps.size());
    int o = 0;
    while (o < n && taps[o].i1 < a) ++o;
    *first = o;
    int e = n;
    while (e > *first && taps[e - 1].i0 >= b) --e;
    *end = e;
  };
  int x0, x1, y0, y1;
  range(xs_, r.x, r.x + r.width, &x0, &x1);
  range(ys_, r.y, r.y + r.height, &y0, &y1);
  return ChangedRect{view_.x + x0, view_.y + y0, x1 - x0, y1 - y0};
}

void FrameScaler::Draw(const uint16_t* frame, int framePitch, const ChangedRect& t, uint8_t* target,
                       int targetPitch) const {
  const int bpp = format_.bytesPerPixel;
  for (int ty = t.y; ty < t.y + t.height; ++ty) {
    uint8_t* row = target + static_cast<size_t>(ty) * targetPitch + static_cast<size_t>(t.x) * bpp;
    // Target coordinates include the view's offset, while the taps and the unscaled source count
    // from the view's corner.
    const int oy = ty - view_.y;
    if (unscaled_) {
      const uint16_t* src = frame + static_cast<size_t>(oy) * framePitch + (t.x - view_.x);
      if (bpp == 4) {
        auto* d = reinterpret_cast<uint32_t*>(row);
        for (int i = 0; i < t.width; ++i) d[i] = packed_[src[i]];
      } else {
        auto* d = reinterpret_cast<uint16_t*>(row);
        for (int i = 0; i < t.width; ++i) d[i] = static_cast<uint16_t>(packed_[src[i]]);
      }
      continue;
    }
    const Tap& ry = ys_[static_cast<size_t>(oy)];
    const uint16_t* r0 = frame + static_cast<size_t>(ry.i0) * framePitch;
    const uint16_t* r1 = frame + static_cast<size_t>(ry.i1) * framePitch;
    const uint32_t wy = ry.w;
    for (int tx = t.x; tx < t.x + t.width; ++tx) {
      const Tap& cx = xs_[static_cast<size_t>(tx - view_.x)];
      uint32_t out;
      // At an exact whole multiple this branch takes the whole picture.
      if (cx.w == 0 && wy == 0) {
        out = packed_[r0[cx.i0]];
      } else {
        // Red and blue blended together in one word, green in another (weights of 8 bits).
        const uint32_t wx = cx.w;
        auto mix = [](uint32_t a, uint32_t b, uint32_t w) {
          // The weights add up to 256, so a channel reaches at most 255 * 256 + 128 = 65408 and
          // cannot carry into the one above. The added 0x80 per channel rounds: 255 and 0 at
          // weight 128 give 128.
          const uint32_t rb = (((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w + 0x800080) >> 8) & 0xFF00FF;
          const uint32_t g = (((a & 0x00FF00) * (256 - w) + (b & 0x00FF00) * w + 0x008000) >> 8) & 0x00FF00;
          return rb | g;
        };
        uint32_t top = mix(rgb_[r0[cx.i0]], rgb_[r0[cx.i1]], wx);
        if (wy) top = mix(top, mix(rgb_[r1[cx.i0]], rgb_[r1[cx.i1]], wx), wy);
        out = Pack(top);
      }
      const size_t at = static_cast<size_t>(tx - t.x) * bpp;
      if (bpp == 4) std::memcpy(row + at, &out, 4);
      else {
        const uint16_t v = static_cast<uint16_t>(out);
        std::memcpy(row + at, &v, 2);
      }
    }
  }
}
