#include "hosts/window/screen_pictures.h"

#include <algorithm>
#include <cstring>

#include "framework/runtime/screen.h"

namespace window {

Rect ChangedArea(const rt::Picture& a, const rt::Picture& b) {
  const int w = a.width;
  auto row_differs = [&](int y) {
    return std::memcmp(&a.pixels[y * w], &b.pixels[y * w], w * sizeof(uint32_t)) != 0;
  };
  int top = 0, bottom = a.height - 1;
  while (top < a.height && !row_differs(top)) ++top;
  if (top == a.height) return {};
  while (!row_differs(bottom)) --bottom;
  int left = w, right = -1;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < w; ++x)
      if (a.pixels[y * w + x] != b.pixels[y * w + x]) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return {left, top, right - left + 1, bottom - top + 1};
}

void ScreenPictures::Follow(const rt::Screen& screen) {
  if (revision_ == screen.revision()) return;
  revision_ = screen.revision();
  blinking_ = BlinkingParts(screen);
  pictures_ = {};
  changes_ = {};
}

BlinkUse ScreenPictures::Blinking(const rt::Screen& screen) {
  Follow(screen);
  return blinking_;
}

rt::RenderPhase ScreenPictures::Visible(const rt::Screen& screen, rt::RenderPhase phase) {
  return VisiblePhase(Blinking(screen), phase);
}

PicturePtr ScreenPictures::Get(const rt::Screen& screen, rt::RenderPhase phase) {
  Follow(screen);
  PicturePtr& picture = pictures_[Index(phase)];
  if (!picture) picture = std::make_shared<const rt::Picture>(rt::Render(screen, phase));
  return picture;
}

Rect ScreenPictures::PhaseChange(const rt::Screen& screen, rt::RenderPhase a, rt::RenderPhase b) {
  Follow(screen);
  std::optional<Rect>& change = changes_[Index(a) * 4 + Index(b)];
  if (!change) change = ChangedArea(*Get(screen, a), *Get(screen, b));
  return *change;
}

}  // namespace window
