#include "hosts/browser/page/browser_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/runtime/blink.h"
#include "framework/runtime/cp437.h"
#include "framework/runtime/key_names.h"
#include "framework/runtime/machine.h"
#include "framework/runtime/render.h"
#include "framework/runtime/screen.h"
#include "framework/runtime/screen_text.h"
#include "framework/runtime/tone.h"
#include "hosts/browser/page/page_calls.h"
#include "hosts/browser/page/page_rules.h"

namespace browser {
namespace {

BrowserHost* shown_host = nullptr;  // the host the page's calls go to
bool steady = false;                // the page asks for a screen that never blinks

// The screen last shown as the page asked for it; after the run, its last screen.
struct LastShown {
  std::vector<uint8_t> picture;
  std::string text;
} last_shown;

// The area of the picture into `rgba`, a 640x400 picture as the canvas takes it:
// bytes R, G, B, A. Only the area is written (and only the area is read from it).
void CopyToCanvas(const rt::Picture& picture, rt::Rect area, uint8_t* rgba) {
  for (int y = area.y; y < area.y + area.h; ++y) {
    const uint32_t* from = picture.pixels.data() + static_cast<size_t>(y) * picture.width + area.x;
    uint8_t* to = rgba + (static_cast<size_t>(y) * picture.width + area.x) * 4;
    for (int x = 0; x < area.w; ++x, to += 4) {
      const uint32_t p = from[x];
      to[0] = static_cast<uint8_t>(p >> 16);
      to[1] = static_cast<uint8_t>(p >> 8);
      to[2] = static_cast<uint8_t>(p);
      to[3] = 0xFF;
    }
  }
}

}  // namespace

BrowserHost::BrowserHost(int64_t clock_start_us) : clock_start_us_(clock_start_us), start_ms_(emscripten_get_now()) {
  shown_host = this;
}

BrowserHost::~BrowserHost() {
  if (shown_host == this) shown_host = nullptr;
}

int64_t BrowserHost::NowUs() const { return static_cast<int64_t>((emscripten_get_now() - start_ms_) * 1000); }

int64_t BrowserHost::ClockUs() { return clock_start_us_ + NowUs(); }

void BrowserHost::Beep() {
  const rt::Tone& tone = rt::kBeepTone;
  page_beep(tone.frequency_hz, tone.duration_ms, tone.fade_ms, tone.level);
}

void BrowserHost::Idle(rt::Machine& machine, rt::IdleReason reason, int64_t us) {
  TakeKeys(machine);
  const Yield yield = pacer_.Plan(reason, us, NowUs(), machine.screen().revision());
  if (!yield.now) return;
  if (yield.until_key && !machine.keyboard().empty()) {
    pacer_.Yielded(NowUs(), true);
    return;
  }
  // A wait for a key ends only with a key that reaches the buffer (Num Lock is none).
  do {
    Present(machine);
    if (yield.waits_for_key || reason == rt::IdleReason::Pause) Announce(machine);
    const double ms = yield.until_us == kForever ? -1 : std::max<int64_t>(0, yield.until_us - NowUs()) / 1000.0;
    page_wait(ms, yield.until_key, yield.waits_for_key);
    TakeKeys(machine);
  } while (yield.until_us == kForever && machine.keyboard().empty());
  pacer_.Yielded(NowUs(), yield.until_key && !machine.keyboard().empty());
}

void BrowserHost::TakeKeys(rt::Machine& machine) {
  std::array<char, 64> key;
  for (int n; (n = page_next_key(key.data(), static_cast<int>(key.size()))) > 0;) {
    const std::string_view bytes(key.data() + 1, static_cast<size_t>(n - 1));
    switch (static_cast<KeyKind>(key[0])) {
      case KeyKind::Named:
        announcer_.KeyCame();
        if (const auto named = rt::KeyNamed(bytes)) machine.Press(*named);
        break;
      case KeyKind::Text:  // one character; those code page 437 lacks are dropped
        announcer_.KeyCame();
        if (auto byte = rt::cp437::FromUtf8(bytes); byte && byte->size() == 1) machine.PressKey(*byte);
        break;
    }
  }
}

void BrowserHost::Present(rt::Machine& machine) {
  rt::Screen& screen = machine.screen();
  if (screen_ == &screen && shown_revision_ == screen.revision()) return;
  screen_ = &screen;
  shown_revision_ = screen.revision();
  page_words(rt::ReadingText(screen).c_str());
  Show();
}

void BrowserHost::Announce(const rt::Machine& machine) {
  if (const std::string news = announcer_.Next(machine.screen()); !news.empty()) page_announce(news.c_str());
}

void BrowserHost::Blink() {
  if (Shown()) Show();
}

// A steady screen shows the phase with every part on, and sets no timer.
void BrowserHost::Show() { Show(steady ? rt::RenderPhase{} : rt::PhaseAt(NowUs()), !steady); }

// The page draws the area drawn again and, when the screen blinks, sets its timer for
// the next change of phase.
void BrowserHost::Show(rt::RenderPhase phase, bool blinking) {
  const int64_t now = NowUs();
  const rt::Rect drawn = picture_.Update(*screen_, picture_.Visible(*screen_, phase));
  const rt::Picture& picture = picture_.picture();
  // Left as it comes (not zeroed) when made: the first area drawn is the whole picture,
  // and the page reads only the area drawn.
  if (!canvas_) canvas_.reset(new uint8_t[picture.pixels.size() * 4]);
  CopyToCanvas(picture, drawn, canvas_.get());
  const std::optional<int64_t> next = rt::NextPhaseChangeUs(picture_.Blinking(*screen_), now);
  page_show(canvas_.get(), drawn.x, drawn.y, drawn.w, drawn.h, next && blinking ? (*next - now) / 1000.0 : -1);
}

// The last screen stays as it is, all parts on.
void BrowserHost::End(rt::Machine& machine) {
  screen_ = &machine.screen();
  page_words(rt::ReadingText(*screen_).c_str());
  Show({}, false);
  last_shown = {WholePicture(), Text()};
  screen_ = nullptr;
}

std::vector<uint8_t> BrowserHost::WholePicture() const {
  const rt::Picture picture = rt::Render(*screen_);
  // Copied from zeroed memory rather than sized: the player's build value-initialises a
  // vector a byte at a time, a call for each of the megabyte's bytes.
  const size_t bytes = picture.pixels.size() * 4;
  const auto zeroed = std::make_unique<uint8_t[]>(bytes);
  std::vector<uint8_t> rgba(zeroed.get(), zeroed.get() + bytes);
  CopyToCanvas(picture, {0, 0, picture.width, picture.height}, rgba.data());
  return rgba;
}

std::string BrowserHost::Text() const { return rt::ScreenText(*screen_, program_); }

}  // namespace browser

EMSCRIPTEN_KEEPALIVE void player_blink() {
  if (browser::shown_host) browser::shown_host->Blink();
}

EMSCRIPTEN_KEEPALIVE void player_steady(int steady) {
  browser::steady = steady != 0;
  player_blink();
}

// Made when asked, and kept until the next question (or, after the run, for good).
EMSCRIPTEN_KEEPALIVE const uint8_t* player_picture() {
  using browser::last_shown, browser::shown_host;
  if (shown_host && shown_host->Shown()) last_shown.picture = shown_host->WholePicture();
  return last_shown.picture.empty() ? nullptr : last_shown.picture.data();
}

EMSCRIPTEN_KEEPALIVE const char* player_text() {
  using browser::last_shown, browser::shown_host;
  if (shown_host && shown_host->Shown()) last_shown.text = shown_host->Text();
  return last_shown.text.c_str();
}
