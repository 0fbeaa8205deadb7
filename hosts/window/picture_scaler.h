// Scaling the 640x400 picture into the window's own pixels, in software, so that only
// what changed is drawn again: a blink of the cursor redraws one cell's worth of the
// window, not the whole of it, which keeps a waiting page nearly free of CPU.
//
// Sharp scaling: the picture is enlarged by whole multiples (nearest neighbour) to
// SharpStage(frame) and smoothed from there to the frame; a pixel keeps its exact
// colour except on the one-pixel seam where it meets its neighbour. A frame that is a
// whole multiple is plain nearest neighbour, every pixel exact.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/runtime/render.h"
#include "hosts/window/frame_layout.h"

namespace window {

class PictureScaler {
 public:
  // The frame in the output, as FrameRect gives it.
  void SetFrame(Rect frame);
  const Rect& frame() const { return frame_; }

  // The output pixels whose colour comes from the picture's `area`, within the frame.
  Rect OutputArea(Rect area) const;

  // Writes the output pixels of `area` (within the frame) to `out`, which holds
  // area.w x area.h pixels (0xFFRRGGBB), `pitch` pixels a row.
  void Scale(const rt::Picture& picture, Rect area, uint32_t* out, int pitch) const;

 private:
  // Where one output column (or row) takes its colour from: a mix of source pixels
  // `first` and `second`, `weight` of 256 parts the second's.
  struct Tap {
    int first = 0, second = 0, weight = 0;
  };
  static std::vector<Tap> Taps(int picture_length, int stage_length, int frame_length);
  static void Span(const std::vector<Tap>& taps, int from, int to, int& out_first, int& out_last);

  Rect frame_;
  std::vector<Tap> columns_, rows_;  // one per output column and row of the frame
};

}  // namespace window
