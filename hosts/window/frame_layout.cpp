#include "hosts/window/frame_layout.h"

#include <algorithm>

#include "framework/runtime/render.h"

namespace window {
namespace {

constexpr int kPictureW = rt::kRenderWidth;
constexpr int kPictureH = rt::kRenderHeight;
// Room above the window for its title bar. The frame's sides are a few pixels at
// most, often none: a window as wide as the usable area is allowed, so that a
// 1280x1024 display has its picture at twice the size.
constexpr int kTitleBar = 48;

// The largest rectangle of aspect aw:ah inside `output`, centred.
Rect FitAspect(Size output, int aw, int ah) {
  Rect r;
  if (static_cast<long>(output.w) * ah <= static_cast<long>(output.h) * aw) {
    r.w = output.w;
    r.h = static_cast<int>((static_cast<long>(output.w) * ah + aw / 2) / aw);
  } else {
    r.h = output.h;
    r.w = static_cast<int>((static_cast<long>(output.h) * aw + ah / 2) / ah);
  }
  r.x = (output.w - r.w) / 2;
  r.y = (output.h - r.h) / 2;
  return r;
}

}  // namespace

Rect FrameRect(Size output, bool square_pixels) {
  if (output.w <= 0 || output.h <= 0) return {};
  if (!square_pixels) return FitAspect(output, 4, 3);
  const int k = std::min(output.w / kPictureW, output.h / kPictureH);
  if (k < 1) return FitAspect(output, kPictureW, kPictureH);  // smaller than the picture
  return {(output.w - k * kPictureW) / 2, (output.h - k * kPictureH) / 2, k * kPictureW, k * kPictureH};
}

Size SharpStage(Rect frame) {
  if (frame.w % kPictureW == 0 && frame.h % kPictureH == 0) return {frame.w, frame.h};
  return {std::max(1, frame.w / kPictureW) * kPictureW, std::max(1, frame.h / kPictureH) * kPictureH};
}

Size InitialWindowSize(Size usable, bool square_pixels, int scale) {
  const int unit_h = square_pixels ? kPictureH : kPictureW * 3 / 4;
  if (scale < 1) scale = std::max(1, std::min(usable.w / kPictureW, (usable.h - kTitleBar) / unit_h));
  return {scale * kPictureW, scale * unit_h};
}

}  // namespace window
