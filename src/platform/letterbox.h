// Where a frame shown scaled with its aspect kept lands in a window, and window positions mapped back.
#pragma once

struct FrameView {
  int x, y;           // top-left of the picture in client pixels
  int width, height;  // size of the picture in client pixels
  int frameWidth, frameHeight;
};

// The largest rectangle of the frame's aspect that fits a client area of clientWidth x
// clientHeight, centred (integer halves); bars of the client's colour remain on two sides.
// A client or frame without area gives the frame unscaled at (0, 0).
FrameView LetterboxView(int clientWidth, int clientHeight, int frameWidth, int frameHeight);

// The frame pixel under client position (cx, cy), clamped to the frame, so a pointer over a
// bar sits on the frame's nearest edge.
void ClientToFrame(const FrameView& view, int cx, int cy, int* fx, int* fy);
