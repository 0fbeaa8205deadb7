// Where the 640x400 picture goes in the window. By default it fills the largest 4:3
// rectangle that fits, as on the PC's monitor, where neither 640x200 nor 320x200
// pixels were square; with square pixels it is the largest whole multiple of the
// picture. Either way it is centred, with black bars around it.
#pragma once

namespace window {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

// The picture's rectangle in an output of `output` pixels (the renderer's output
// size, so that a high-DPI screen is used to its last pixel).
Rect FrameRect(Size output, bool square_pixels);

// Sharp scaling: the picture is first enlarged by whole multiples with nearest
// neighbour to this size, then smoothed to the frame; the blur stays within one
// pixel's edge. Equal to the frame's size when the frame is a whole multiple.
Size SharpStage(Rect frame);

// The first window size: `scale` multiples of 640x480 (4:3) or 640x400 (square
// pixels), or with scale 0 the largest whole multiple that fits the usable part of
// the display (without its panels) with room for a title bar, and never smaller than
// one multiple.
Size InitialWindowSize(Size usable, bool square_pixels, int scale = 0);

}  // namespace window
