#include "hosts/window/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

#include "framework/runtime/blink.h"
#include "framework/runtime/errors.h"
#include "framework/runtime/machine.h"
#include "framework/runtime/screen.h"
#include "framework/runtime/screen_text.h"
#include "hosts/window/key_map.h"
#include "hosts/window/note.h"
#include "hosts/window/times.h"
#include "hosts/window/screenshot.h"

namespace window {
namespace {

// How far keyboard polls may run ahead of real time before the window waits.
constexpr int64_t kRunAheadUs = 250'000;
// The least time between two frames: 125 a second at most.
constexpr int64_t kFrameUs = 8'000;
// A beep lights the frame around the picture for as long as its tone, and at most
// three times a second; the frame is this part of the window's smaller side.
constexpr int64_t kFlashUs = 150'000;
constexpr int64_t kFlashGapUs = 350'000;
constexpr int kFlashFraction = 100;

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

  // The window opens centred on the first display, in the usable part of it (without
  // the desktop's panels). Sizes are in the desktop's points; on a high-DPI display
  // the window's pixels (its surface) are more, and the picture is laid out in those.
  SDL_Rect usable{0, 0, 640, 480};
  SDL_GetDisplayUsableBounds(0, &usable);
  const Size size = InitialWindowSize({usable.w, usable.h}, options_.square_pixels, options_.scale);
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                             SDL_WINDOWPOS_CENTERED_DISPLAY(0), size.w, size.h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return false;
  SDL_SetWindowMinimumSize(window_, 320, 240);
  fullscreen_.Attach(window_);
  if (options_.fullscreen) fullscreen_.Set(true);
  if (!SDL_GetWindowSurface(window_)) return false;
  display_wait_.Attach(window_);
  if (!speaker_.Open(NowUs())) Log("sound: none (" + speaker_.failure() + ")");

  // The mouse plays no part; its movements need not wake the course.
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  SDL_StartTextInput();
  return true;
}

void WindowHost::Log(const std::string& line) const {
  if (options_.log) options_.log(line);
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

// The beep, heard and seen: a learner who cannot hear it sees the frame light up at
// once; the next frame after kFlashUs takes it away.
void WindowHost::Beep() {
  const int64_t now = NowUs();
  speaker_.Beep(now);
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || now - flash_start_us_ < kFlashGapUs) return;
  flash_start_us_ = now;
  flash_shown_ = true;
  DrawFlash(surface);
  SDL_UpdateWindowSurface(window_);
}

bool WindowHost::Flashing(int64_t now_us) const { return now_us - flash_start_us_ < kFlashUs; }

// The current phase, or with --steady the one that shows everything.
rt::RenderPhase WindowHost::PhaseNow(const rt::Screen& screen, int64_t now_us) {
  return picture_.Visible(screen, options_.steady ? rt::RenderPhase{} : rt::PhaseAt(now_us));
}

// Waiting. Pauses pass in real time and run their full length; the keys typed
// meanwhile wait in the buffer, typed ahead, as on the PC. A key ends a poll early,
// since the program is waiting for it. The time the program has been given never
// falls behind real time.

void WindowHost::Idle(rt::Machine& machine, rt::IdleReason reason, int64_t us) {
  program_us_ = std::max(program_us_, NowUs());
  bool open = true;
  switch (reason) {
    case rt::IdleReason::Poll:
    case rt::IdleReason::KeyPoll: open = Poll(machine, us); break;
    case rt::IdleReason::Pause:
      program_us_ += us;
      open = RunUntil(machine, program_us_, false);
      break;
    case rt::IdleReason::Keys:
      open = RunUntil(machine, kNever, true);
      program_us_ = NowUs();
      break;
  }
  if (!open) throw rt::RunEnded{"closed"};
  if (interrupted_.exchange(false)) {
    ShowAfresh();
    throw rt::RunEnded{"changed"};
  }
}

// A program that waits for a key polls for it again and again, each empty poll one
// quantum of its time (5 ms); waking for each would be 200 wake-ups a second. So polls
// that leave the screen as it is run ahead of real time without waiting, up to
// kRunAheadUs; then the window waits until real time has caught up. A change of the
// screen is shown when the program's time has reached the moment it was made, so a
// program that counts polls to time what it draws (the worksheet's blinking mark, a
// change every 50 polls) keeps its beat. A key that comes while the window waits ends
// the wait at once and gives back the time run ahead, so that the program's answer
// to it is shown without delay.
bool WindowHost::Poll(rt::Machine& machine, int64_t us) {
  if (flash_shown_ && !Flashing(NowUs())) PresentIfChanged(machine.screen());
  const bool changed = shown_revision_ != machine.screen().revision();
  if (changed) next_frame_us_ = std::max(next_frame_us_, program_us_);
  program_us_ += us;
  if (!changed && program_us_ - NowUs() < kRunAheadUs) return true;
  const bool open = RunUntil(machine, program_us_, true);
  if (!machine.keyboard().empty()) {
    program_us_ = NowUs();
    next_frame_us_ = std::min(next_frame_us_, program_us_);
  }
  return open;
}

void WindowHost::Finish(rt::Machine& machine, bool failed) {
  if (closed_ || !failed) return;
  // Keys typed before the failure must not take the message away unread.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  machine.keyboard().Clear();
  RunUntil(machine, kNever, true);
}

void WindowHost::ShowNote(const std::vector<std::string>& lines, int64_t for_us) {
  note_ = NoteLines(lines);
  note_until_us_ = for_us > 0 ? NowUs() + for_us : kNever;
  draw_all_ = true;
}

void WindowHost::Interrupt() {
  interrupted_ = true;
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;  // ends SDL's own wait; a quiet display wait ends within its pump time
  SDL_PushEvent(&wake);
}

bool WindowHost::Hold(rt::Machine& machine) {
  while (!closed_ && !interrupted_) RunUntil(machine, kNever, false);
  interrupted_ = false;
  ShowAfresh();
  return !closed_;
}

// Another machine comes: its screen is drawn whole, whatever its revision and whatever
// it reports changed (a blank screen reports nothing, and the last one's picture would
// stay under it).
void WindowHost::ShowAfresh() {
  picture_ = {};
  shown_revision_.reset();
  draw_all_ = true;
}

// A note whose time is up goes, and the picture it covered is drawn again.
void WindowHost::EndNoteWhenDue(int64_t now) {
  if (note_.empty() || now < note_until_us_) return;
  note_.clear();
  draw_all_ = true;
}

bool WindowHost::RunUntil(rt::Machine& machine, int64_t deadline_us, bool until_key) {
  for (;;) {
    if (closed_) return false;
    if (interrupted_) return true;
    PresentIfChanged(machine.screen());
    if (until_key && !machine.keyboard().empty()) return true;
    const int64_t now = NowUs();
    if (now >= deadline_us) return true;
    const int64_t blink_us =
        options_.steady ? kNever : rt::NextPhaseChangeUs(picture_.Blinking(machine.screen()), now).value_or(kNever);
    const int64_t frame_us = frame_pending_ ? next_frame_us_ : kNever;
    const int64_t flash_us = flash_shown_ ? flash_start_us_ + kFlashUs : kNever;
    const int64_t note_us = note_.empty() ? kNever : note_until_us_;
    WaitForEvents(machine, std::min({deadline_us, blink_us, frame_us, flash_us, note_us, speaker_.Service(now)}));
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
    case KeyAction::Key: PressNamed(machine, action.name, key.repeat); break;
    case KeyAction::Fullscreen:
      if (!key.repeat) fullscreen_.Set(!fullscreen_.on());
      draw_all_ = true;
      break;
    case KeyAction::Screenshot:
      if (!key.repeat) Screenshot(machine.screen());
      break;
    case KeyAction::CopyText:
      if (!key.repeat) CopyText(machine.screen());
      break;
  }
}

// A key of the course's table. A held Num Lock switches once; the text input of a
// keypad key (its digit) is not a second key.
void WindowHost::PressNamed(rt::Machine& machine, const std::string& name, bool repeat) {
  const std::optional<rt::NamedKey> key = rt::KeyNamed(name);
  if (!key || (repeat && key->kind == rt::NamedKey::NumLock)) return;
  machine.Press(*key);
  drop_keypad_text_ = key->kind == rt::NamedKey::Keypad;
}

void WindowHost::HandleText(rt::Machine& machine, const char* utf8) {
  if (drop_keypad_text_) {
    drop_keypad_text_ = false;
    return;
  }
  for (std::string& key : TextKeys(utf8)) machine.PressKey(std::move(key));
}

void WindowHost::Screenshot(const rt::Screen& screen) {
  try {
    SaveScreenshot(screen, picture_.phase(), options_.screenshot_folder);
  } catch (const std::exception& e) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "screenshot not saved: %s", e.what());
  }
}

// Ctrl+Shift+C: the screen's characters, as a snapshot's text block shows them, for a
// mail or a bug report.
void WindowHost::CopyText(const rt::Screen& screen) {
  if (SDL_SetClipboardText(rt::ScreenTextLines(screen).c_str()) != 0)
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "screen not copied: %s", SDL_GetError());
}

// Presenting: only what changed since the last frame is rendered into the window's
// picture and drawn again. A program that draws between short pauses would otherwise
// spend its pauses drawing, so frames come at most kFrameUs apart; a change that comes
// sooner is drawn when that time is up, by the next wait that reaches it.

void WindowHost::PresentIfChanged(rt::Screen& screen) {
  const int64_t now = NowUs();
  EndNoteWhenDue(now);
  const rt::RenderPhase phase = PhaseNow(screen, now);
  if (flash_shown_ != Flashing(now)) draw_all_ = true;
  frame_pending_ = false;
  const bool changed = shown_revision_ != screen.revision() || !rt::SamePhase(phase, picture_.phase());
  if (!draw_all_ && !changed) return;
  if (now < next_frame_us_) {
    frame_pending_ = true;
    return;
  }
  next_frame_us_ = now + kFrameUs;
  const Rect area = picture_.Update(screen, phase);
  shown_revision_ = screen.revision();
  Draw(picture_.picture(), area);
}

// Draws the picture where it changed (`changed`, in picture pixels), or everything
// when the window needs it. The layout follows the surface, which has the size the
// window really has now, in its own pixels.
void WindowHost::Draw(const rt::Picture& picture, Rect changed) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // made again after a resize
  if (!surface) return;
  if (Size{surface->w, surface->h} != output_) {
    output_ = {surface->w, surface->h};
    scaler_.SetFrame(rt::FrameRect(output_, options_.square_pixels));
    draw_all_ = true;
  }
  const rt::Picture* shown = &picture;
  if (!note_.empty()) {
    noted_ = picture;
    DrawNote(note_, noted_);
    shown = &noted_;
  }
  if (draw_all_) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    Paint(surface, *shown, scaler_.frame());
    flash_shown_ = Flashing(NowUs());
    if (flash_shown_) DrawFlash(surface);
    SDL_UpdateWindowSurface(window_);
    draw_all_ = false;
  } else if (const Rect area = scaler_.OutputArea(changed); area.w > 0) {
    Paint(surface, *shown, area);
    const SDL_Rect rect{area.x, area.y, area.w, area.h};
    if (flash_shown_) DrawFlash(surface);  // a change during the flash keeps it
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
  }
}

// The beep's flash: a light frame along the window's edges, over the black around the
// picture and, where the picture reaches the edge, over its outermost pixels.
void WindowHost::DrawFlash(SDL_Surface* surface) {
  const int b = std::max(4, std::min(surface->w, surface->h) / kFlashFraction);
  const Uint32 light = SDL_MapRGB(surface->format, 0xFF, 0xFF, 0xFF);
  const SDL_Rect edges[] = {{0, 0, surface->w, b}, {0, surface->h - b, surface->w, b},
                            {0, 0, b, surface->h}, {surface->w - b, 0, b, surface->h}};
  SDL_FillRects(surface, edges, 4, light);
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
