// Waiting for the display cheaply. A program that changes its screen between polls
// of the keyboard waits 5 ms at a time, so the wait itself must be nearly free. SDL's
// own wait pumps the whole event machinery on every wake-up, a hundred microseconds
// each, which at 200 wake-ups a second is a few percent of a core. On X11 a quiet
// wait is instead one poll() of the display connection, and SDL pumps only when the
// display has sent something, and at least four times a second, for what reaches
// SDL by no connection at all (the quit that SDL's handler of SIGINT and SIGTERM
// leaves for the next pump). For a second after any event SDL's own wait is used, so
// that input methods, which talk to SDL by other channels, are served at once; on
// other video drivers it is used always.
#pragma once
#include <cstdint>

struct SDL_Window;
struct _XDisplay;

namespace window {

class DisplayWait {
 public:
  // Finds the window's X11 connection, if it has one.
  void Attach(SDL_Window* window);

  // Waits until an event may be there or `timeout_ms` has passed (-1: no limit).
  // True when SDL's queue should be read.
  bool Wait(int timeout_ms, int64_t now_us);
  // An event was handled at `now_us`.
  void Active(int64_t now_us) { active_until_us_ = now_us + kActiveUs; }

 private:
  static constexpr int64_t kActiveUs = 1'000'000;
  static constexpr int64_t kPumpUs = 250'000;

  _XDisplay* display_ = nullptr;  // X11 only
  int64_t active_until_us_ = 0;
  int64_t next_pump_us_ = 0;
};

}  // namespace window
