// The browser host: the machine on a web page. It meets the machine through the same
// four calls as every host (Idle, Beep, ClockUs, and ContinueClock, which it leaves as
// it is: the page's clock is real time) and the page through a few calls of the
// page's `page` object (page_calls.h). Idle hands control to the page about once a
// frame (Pacer), showing the screen when it has changed and taking the keys the page
// has queued into the machine's buffer, in order. While the program waits for a key
// the page sleeps until one comes; the cursor and blinking characters blink on the
// page's own timer, which asks the player for each phase (page_rules.h), so that a
// waiting page costs the tab almost nothing. The picture the page shows is kept here
// and only what changed is rendered and handed over (ScreenPicture): a typed
// character or a blink costs a cell or two, not a picture.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/runtime/host.h"
#include "framework/runtime/screen_picture.h"
#include "hosts/browser/announcer.h"
#include "hosts/browser/pacing.h"

namespace browser {

class BrowserHost : public rt::Host {
 public:
  // The page's calls (page_rules.h) go to the host made last.
  explicit BrowserHost(int64_t clock_start_us);
  ~BrowserHost() override;

  void Idle(rt::Machine& machine, rt::IdleReason reason, int64_t us) override;
  void Beep() override;
  int64_t ClockUs() override;

  // Shows the screen now if it has changed.
  void Present(rt::Machine& machine);
  // The run is over: shows its last screen, which the page's questions get from now
  // on, when the machine is gone.
  void End(rt::Machine& machine);
  // What is new on the screen since the program last waited, to the live region.
  void Announce(const rt::Machine& machine);
  void SetProgram(std::string program) { program_ = std::move(program); }

  bool Shown() const { return screen_ != nullptr; }
  // The page's blink timer: the cells the phase of now changes are drawn.
  void Blink();
  // The screen last shown, all parts on, as the canvas takes it (R, G, B, A); its text.
  std::vector<uint8_t> WholePicture() const;
  std::string Text() const;

 private:
  int64_t NowUs() const;
  // Brings the page's picture up to the screen in the phase of now (or `phase`, with
  // the blinking stopped when not `blinking`).
  void Show();
  void Show(rt::RenderPhase phase, bool blinking);
  // Puts the keys the page has queued into the machine's buffer, in order.
  void TakeKeys(rt::Machine& machine);

  int64_t clock_start_us_;
  double start_ms_;
  Pacer pacer_;
  Announcer announcer_;
  uint64_t shown_revision_ = 0;
  rt::Screen* screen_ = nullptr;  // the screen shown, once there is one
  rt::ScreenPicture picture_;
  std::unique_ptr<uint8_t[]> canvas_;  // picture_ as the canvas takes it, once shown
  std::string program_;
};

}  // namespace browser
