#include "hosts/window/frame_layout.h"

#include <algorithm>

#include "framework/runtime/render.h"

namespace window {
namespace {

constexpr int kPictureW = rt::kRenderWidth;
constexpr int kPictureH = rt::kRenderHeight;
// Room on the desktop for the window's frame and title bar.
constexpr int kDesktopMargin = 64;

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

Size InitialWindowSize(Size desktop, bool square_pixels) {
  const int unit_h = square_pixels ? kPictureH : kPictureW * 3 / 4;
  const int k = std::max(1, std::min((desktop.w - kDesktopMargin) / kPictureW, (desktop.h - kDesktopMargin) / unit_h));
  return {k * kPictureW, k * unit_h};
}

}  // namespace window
