// Drawing a 16-bit frame into a 32- or 16-bit window picture: unscaled, or scaled sharply (whole factor nearest, the remainder smoothed).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/frame_bands.h"
#include "platform/letterbox.h"

// How a target pixel packs 8-bit red, green and blue: (c >> loss) << shift, in 2 or 4 bytes.
struct TargetFormat {
  int bytesPerPixel;
  int redShift, greenShift, blueShift;
  int redLoss, greenLoss, blueLoss;
};

class FrameScaler {
 public:
  // Colour layout of the frame's 16-bit pixels.
  enum class Source { Rgb555, Rgb565 };

  // Prepares the colour tables for `source` pixels into `target`, and the axis tables for a
  // frameWidth x frameHeight frame shown at `view` (its x, y, width and height in the target).
  // The scale's whole factor (the smaller of both axes', at least 1) is shown nearest-neighbour;
  // only the remainder is smoothed, so an exact multiple of the frame's size is pure
  // nearest-neighbour and the frame's own size a plain copy.
  void Configure(Source source, const TargetFormat& target, const FrameView& view);
  // The target rectangle whose pixels depend on the frame rectangle `r`, inside the view.
  ChangedRect TargetRect(const ChangedRect& r) const;
  // Draws the target pixels of `t` (a rectangle inside the view, as TargetRect gives) from
  // `frame` (rows `framePitch` pixels apart) into `target` (rows `targetPitch` bytes apart,
  // its origin the target's top-left). Allocation-free.
  void Draw(const uint16_t* frame, int framePitch, const ChangedRect& t, uint8_t* target, int targetPitch) const;

  const FrameView& view() const { return view_; }

 private:
  struct Tap {
    uint16_t i0, i1;  // source pixels
    uint16_t w;       // weight of i1, 0..256
  };
  void BuildAxis(std::vector<Tap>& taps, int source, int size, int factor);
  uint32_t Pack(uint32_t rgb) const;

  FrameView view_{0, 0, 0, 0, 0, 0};
  TargetFormat format_{4, 16, 8, 0, 0, 0, 0};
  bool unscaled_ = true;
  std::vector<uint32_t> rgb_;     // frame pixel -> 0x00RRGGBB
  std::vector<uint32_t> packed_;  // frame pixel -> target pixel
  std::vector<Tap> xs_, ys_;
};

// The largest whole factor a frame of frameWidth x frameHeight fits into a client area with
// (at least 1), for windows sized to a multiple of the frame.
int WholeScaleFactor(int clientWidth, int clientHeight, int frameWidth, int frameHeight);
