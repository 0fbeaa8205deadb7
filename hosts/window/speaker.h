// The beep through SDL audio. The device is opened when the window opens (to find out
// whether there is sound at all) and at a beep, and closed again a little after, so
// that a course that does not beep keeps no audio thread awake. No audio device is
// not an error: the beep is then silent, and failure() says why.
#pragma once
#include <SDL_audio.h>

#include <cstdint>
#include <string>

namespace window {

class Speaker {
 public:
  explicit Speaker(bool enabled) : enabled_(enabled) {}
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Opens the device for a while; false when there is no sound (see failure()).
  bool Open(int64_t now_us);
  const std::string& failure() const { return failure_; }

  void Beep(int64_t now_us);
  void Close();
  // Closes the device once it has been quiet for a while. Returns when it next
  // needs a call (kNever when the device is closed).
  int64_t Service(int64_t now_us);

 private:
  bool OpenDevice();

  bool enabled_;
  std::string failure_;  // no audio here: stay silent and do not try again
  SDL_AudioDeviceID device_ = 0;
  int sample_rate_ = 0;
  int64_t close_at_us_ = 0;
};

}  // namespace window
