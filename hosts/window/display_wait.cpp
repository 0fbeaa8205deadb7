#include "hosts/window/display_wait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>

namespace window {

void DisplayWait::Attach(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) display_ = info.info.x11.display;
#else
  (void)window;
#endif
}

bool DisplayWait::Wait(int timeout_ms, int64_t now_us) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (display_ && now_us >= active_until_us_) {
    // Events SDL has queued already, events Xlib has read from the connection but not
    // handed on, the pump that is due, and then the connection itself.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) || QLength(display_) > 0) return true;
    if (now_us >= next_pump_us_) {
      next_pump_us_ = now_us + kPumpUs;
      return true;
    }
    const int longest_ms = static_cast<int>((next_pump_us_ - now_us + 999) / 1000);
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    const int ready = poll(&connection, 1, timeout_ms < 0 ? longest_ms : std::min(timeout_ms, longest_ms));
    return ready != 0;  // input, a hang-up, or a signal
  }
#else
  (void)now_us;
#endif
  return SDL_WaitEventTimeout(nullptr, timeout_ms) != 0;
}

}  // namespace window
