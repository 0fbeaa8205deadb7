// Fullscreen on and off, with or without a window manager. With one, the window asks
// for the desktop-sized fullscreen and the manager makes it so. A bare X display has
// nobody to answer that request: SDL would then take the window for as large as the
// display while it stays as it was, and draw a picture clipped to it. There the window
// itself covers the display, without a frame, and goes back to where it was after.
// Either way the picture's layout follows the size the window really has, which the
// window learns from its surface once the change is done.
#pragma once
#include <SDL_rect.h>

struct SDL_Window;

namespace window {

// Whether a window manager looks after the window (on X11: the root window names
// one); true on other video drivers, whose desktops always have one.
bool HasWindowManager(SDL_Window* window);

class Fullscreen {
 public:
  void Attach(SDL_Window* window);
  bool on() const { return on_; }
  void Set(bool on);

 private:
  SDL_Window* window_ = nullptr;
  bool managed_ = true;
  bool on_ = false;
  SDL_Rect windowed_{};  // where the window was, when fullscreen is done by hand
};

}  // namespace window
