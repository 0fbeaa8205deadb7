// The pictures of the screen as it now stands, one for each blink phase that shows
// differently, made once and kept until the screen changes; and where two of them
// differ. A blink of the cursor then costs no rendering and no comparing at all.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "framework/runtime/render.h"
#include "hosts/window/blink.h"
#include "hosts/window/frame_layout.h"

namespace rt {
class Screen;
}

namespace window {

using PicturePtr = std::shared_ptr<const rt::Picture>;

// The bounding rectangle of the pixels in which two pictures of the same size differ;
// empty (w == 0) when they are the same.
Rect ChangedArea(const rt::Picture& a, const rt::Picture& b);

class ScreenPictures {
 public:
  // The parts of the screen that blink.
  BlinkUse Blinking(const rt::Screen& screen);
  // The phase with the parts that do not blink held on (VisiblePhase).
  rt::RenderPhase Visible(const rt::Screen& screen, rt::RenderPhase phase);
  // The screen's picture in a visible phase.
  PicturePtr Get(const rt::Screen& screen, rt::RenderPhase phase);
  // Where the screen's pictures in two phases differ.
  Rect PhaseChange(const rt::Screen& screen, rt::RenderPhase a, rt::RenderPhase b);

 private:
  void Follow(const rt::Screen& screen);
  static int Index(rt::RenderPhase phase) { return (phase.blink_on ? 2 : 0) + (phase.cursor_on ? 1 : 0); }

  std::optional<uint64_t> revision_;
  BlinkUse blinking_;
  std::array<PicturePtr, 4> pictures_;
  std::array<std::optional<Rect>, 16> changes_;  // by both phases' indices
};

}  // namespace window
