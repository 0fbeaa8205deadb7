#include "hosts/window/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

#include "framework/runtime/errors.h"
#include "framework/runtime/machine.h"
#include "framework/runtime/screen.h"
#include "hosts/window/blink.h"
#include "hosts/window/key_map.h"
#include "hosts/window/screenshot.h"

namespace window {
namespace {

// How long polls must leave the screen alone before they may last longer, and how
// long they then last.
constexpr int64_t kQuietAfterUs = 1'000'000;
constexpr int64_t kQuietPollUs = 50'000;
// The least time between two frames: 125 a second at most.
constexpr int64_t kFrameUs = 8'000;

std::string& LastErrorText() {
  static std::string text;
  return text;
}

// When neither X11 nor Wayland can be reached, SDL falls back to drivers that show
// nothing; a course would then wait for keys in a window nobody sees. They serve only
// when asked for by name (SDL_VIDEODRIVER).
bool OnDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked && SDL_strcasecmp(asked, driver) == 0) return true;
  if (SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0) return true;
  const char* display = SDL_getenv("DISPLAY");
  SDL_SetError("the display %s cannot be reached", display && *display ? display : "(none)");
  return false;
}

}  // namespace

// Opening and closing.

std::unique_ptr<WindowHost> WindowHost::Open(const WindowOptions& options) {
  std::unique_ptr<WindowHost> host(new WindowHost(options));
  if (!host->Create()) {
    LastErrorText() = SDL_GetError();
    return nullptr;
  }
  return host;
}

std::string WindowHost::LastError() { return LastErrorText(); }

WindowHost::WindowHost(const WindowOptions& options)
    : options_(options), start_(std::chrono::steady_clock::now()), speaker_(options.sound) {}

bool WindowHost::Create() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  if (!OnDisplay()) return false;
  // X11 can take a changed rectangle straight into the window (shared memory); SDL's
  // default there, a GPU texture, would present the whole window on every blink.
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  SDL_Rect desktop{0, 0, 1280, 1024};
  SDL_GetDisplayUsableBounds(0, &desktop);
  const Size size = InitialWindowSize({desktop.w, desktop.h}, options_.square_pixels);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                             size.h, flags);
  if (!window_) return false;
  SDL_SetWindowMinimumSize(window_, 320, 240);
  if (options_.fullscreen) SDL_ShowCursor(SDL_DISABLE);
  if (!SDL_GetWindowSurface(window_)) return false;
  display_wait_.Attach(window_);

  // The mouse plays no part; its movements need not wake the course.
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  SDL_StartTextInput();
  return true;
}

WindowHost::~WindowHost() {
  speaker_.Close();
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

// Time.

int64_t WindowHost::NowUs() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
}

int64_t WindowHost::ClockUs() { return options_.clock_start_us + NowUs(); }

void WindowHost::Beep() { speaker_.Beep(NowUs()); }

// Waiting. Poll quanta and pauses pass in real time; a key ends a poll early, since
// the program is waiting for it; a pause runs its full length and the keys typed
// meanwhile wait in the buffer, typed ahead, as on the PC.

void WindowHost::Idle(rt::Machine& machine, rt::IdleReason reason, int64_t us) {
  const int64_t now = NowUs();
  bool open = true;
  switch (reason) {
    case rt::IdleReason::Poll:
      quiet_polls_ = 0;  // the program has just taken a key
      open = RunUntil(machine, now + us, true);
      break;
    case rt::IdleReason::KeyPoll: open = RunUntil(machine, now + KeyPollUs(machine.screen(), us), true); break;
    case rt::IdleReason::Pause: open = RunUntil(machine, now + us, false); break;
    case rt::IdleReason::Keys: open = RunUntil(machine, kNever, true); break;
  }
  if (!open) throw rt::RunEnded{"closed"};
}

// A program that waits for a key polls for it again and again, each empty poll one
// quantum. While its polls leave the screen as it is, nothing the learner can see
// depends on how long they take; after a second of such polls each one lasts longer,
// so that a page left waiting wakes twenty times a second instead of two hundred. A
// key still ends the poll at once. A program that counts polls to animate the screen
// (the worksheet's blinking mark, 50 polls a change) changes the screen long before
// that and keeps its exact quanta.
int64_t WindowHost::KeyPollUs(const rt::Screen& screen, int64_t us) {
  if (screen.revision() != quiet_revision_) {
    quiet_revision_ = screen.revision();
    quiet_polls_ = 0;
  }
  if (quiet_polls_ * us < kQuietAfterUs) {
    ++quiet_polls_;
    return us;
  }
  return std::max(us, kQuietPollUs);
}

void WindowHost::Finish(rt::Machine& machine, bool failed) {
  if (closed_ || !failed) return;
  // Keys typed before the failure must not take the message away unread.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  machine.keyboard().Clear();
  RunUntil(machine, kNever, true);
}

bool WindowHost::RunUntil(rt::Machine& machine, int64_t deadline_us, bool until_key) {
  for (;;) {
    if (closed_) return false;
    PresentIfChanged(machine.screen());
    if (until_key && !machine.keyboard().empty()) return true;
    const int64_t now = NowUs();
    if (now >= deadline_us) return true;
    const int64_t blink_us = NextPhaseChangeUs(pictures_.Blinking(machine.screen()), now);
    const int64_t frame_us = frame_pending_ ? next_frame_us_ : kNever;
    WaitForEvents(machine, std::min({deadline_us, blink_us, frame_us, speaker_.Service(now)}));
  }
}

void WindowHost::WaitForEvents(rt::Machine& machine, int64_t wake_us) {
  int timeout_ms = -1;  // no wake-up of its own: wait for an event
  if (wake_us != kNever) {
    const int64_t ms = (wake_us - NowUs() + 999) / 1000;
    timeout_ms = static_cast<int>(std::clamp<int64_t>(ms, 0, INT_MAX));
  }
  if (!display_wait_.Wait(timeout_ms, NowUs())) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    display_wait_.Active(NowUs());
    Handle(machine, event);
  }
}

// Events.

void WindowHost::Handle(rt::Machine& machine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window.event); break;
    case SDL_KEYDOWN: HandleKey(machine, event.key); break;
    case SDL_TEXTINPUT: HandleText(machine, event.text.text); break;
    default: break;
  }
}

void WindowHost::HandleWindowEvent(uint8_t what) {
  switch (what) {
    case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: draw_all_ = true; break;
    default: break;
  }
}

void WindowHost::HandleKey(rt::Machine& machine, const SDL_KeyboardEvent& key) {
  drop_keypad_text_ = false;
  const KeyAction action = TranslateKey(key.keysym.scancode, key.keysym.sym, key.keysym.mod);
  switch (action.kind) {
    case KeyAction::None: break;
    case KeyAction::Key: machine.PressKey(action.key); break;
    case KeyAction::Keypad:
      machine.PressKeypad(action.keypad);
      drop_keypad_text_ = true;  // the text input of the same key (a digit) is not a second key
      break;
    case KeyAction::NumLock:
      if (!key.repeat) machine.ToggleNumLock();
      break;
    case KeyAction::Fullscreen:
      if (!key.repeat) ToggleFullscreen();
      break;
    case KeyAction::Screenshot:
      if (!key.repeat) Screenshot(machine.screen());
      break;
  }
}

void WindowHost::HandleText(rt::Machine& machine, const char* utf8) {
  if (drop_keypad_text_) {
    drop_keypad_text_ = false;
    return;
  }
  for (std::string& key : TextKeys(utf8)) machine.PressKey(std::move(key));
}

void WindowHost::ToggleFullscreen() {
  const bool fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(fullscreen ? SDL_ENABLE : SDL_DISABLE);
  draw_all_ = true;
}

void WindowHost::Screenshot(const rt::Screen& screen) {
  try {
    SaveScreenshot(screen, shown_phase_, options_.screenshot_folder);
  } catch (const std::exception& e) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "screenshot not saved: %s", e.what());
  }
}

// Presenting: a picture is rendered once for each screen revision and blink phase,
// and only the rectangle in which it differs from the one shown is drawn again. A
// program that draws between short pauses would otherwise spend its pauses drawing,
// so frames come at most kFrameUs apart; a change that comes sooner is drawn when
// that time is up, by the next wait that reaches it.

void WindowHost::PresentIfChanged(const rt::Screen& screen) {
  const int64_t now = NowUs();
  const rt::RenderPhase phase = pictures_.Visible(screen, rt::PhaseAt(now));
  const bool same_screen = shown_ && shown_revision_ == screen.revision();
  frame_pending_ = false;
  if (!draw_all_ && same_screen && SamePhase(phase, shown_phase_)) return;
  if (now < next_frame_us_) {
    frame_pending_ = true;
    return;
  }
  next_frame_us_ = now + kFrameUs;
  PicturePtr picture = pictures_.Get(screen, phase);
  if (draw_all_ || !shown_) {
    Draw(*picture, std::nullopt);
  } else {
    Draw(*picture, same_screen ? pictures_.PhaseChange(screen, shown_phase_, phase) : ChangedArea(*shown_, *picture));
  }
  shown_ = std::move(picture);
  shown_revision_ = screen.revision();
  shown_phase_ = phase;
}

// Draws the picture where it changed (`changed`, in picture pixels), or everything.
void WindowHost::Draw(const rt::Picture& picture, std::optional<Rect> changed) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // made again after a resize
  if (!surface) return;
  if (Size{surface->w, surface->h} != output_) {
    output_ = {surface->w, surface->h};
    scaler_.SetFrame(FrameRect(output_, options_.square_pixels));
    changed.reset();
  }
  if (!changed) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    Paint(surface, picture, scaler_.frame());
    SDL_UpdateWindowSurface(window_);
    draw_all_ = false;
  } else if (const Rect area = scaler_.OutputArea(*changed); area.w > 0) {
    Paint(surface, picture, area);
    const SDL_Rect rect{area.x, area.y, area.w, area.h};
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
  }
}

// Scales the picture into `area` of the window surface: straight into its pixels
// when they are 32-bit RGB, as nearly everywhere, else through a conversion.
void WindowHost::Paint(SDL_Surface* surface, const rt::Picture& picture, Rect area) {
  if (area.w <= 0 || area.h <= 0) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const Uint32 format = surface->format->format;
  uint8_t* target = static_cast<uint8_t*>(surface->pixels) + area.y * surface->pitch +
                    area.x * surface->format->BytesPerPixel;
  if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
    scaler_.Scale(picture, area, reinterpret_cast<uint32_t*>(target), surface->pitch / 4);
  } else {
    std::vector<uint32_t> pixels(static_cast<size_t>(area.w) * area.h);
    scaler_.Scale(picture, area, pixels.data(), area.w);
    SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_ARGB8888, pixels.data(), area.w * 4, format, target,
                      surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace window
