#include "hosts/window/speaker.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>

#include "hosts/window/times.h"
#include "hosts/window/tone.h"

namespace window {
namespace {

// Beeps in a quick run reuse the open device.
constexpr int64_t kKeepOpenUs = 2'000'000;
// More than this much sound waiting, and a new beep is dropped: a key held down on a
// full keyboard buffer must not queue minutes of beeping.
constexpr double kMostQueuedSeconds = 0.5;

// ALSA reports its errors on stderr unless the program gives it an error handler of
// its own. SDL loads ALSA at run time and gives it none, so on a machine without a
// sound card opening the default device prints eight lines of ALSA's configuration
// errors, although SDL then reports the failure properly. Loading the same library
// first (SDL's own load then finds it loaded) and giving it a handler that drops the
// messages keeps them off the learner's terminal; the reason reaches the log through
// SDL's error. Where ALSA is not installed there is nothing to quiet.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                                  ...);
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using SetHandler = int (*)(AlsaErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
  // Kept loaded: SDL uses the library from now on, with the handler set.
}

}  // namespace

Speaker::~Speaker() { Close(); }

bool Speaker::Open(int64_t now_us) {
  if (!OpenDevice()) return false;
  close_at_us_ = std::max(close_at_us_, now_us + kKeepOpenUs);
  return true;
}

bool Speaker::OpenDevice() {
  if (device_) return true;
  if (!enabled_) failure_ = "turned off";
  if (!failure_.empty()) return false;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure_ = SDL_GetError();
      return false;
    }
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    failure_ = SDL_GetError();
    if (failure_.empty()) failure_ = "no audio device";
    return false;
  }
  sample_rate_ = have.freq;
  return true;
}

void Speaker::Close() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void Speaker::Beep(int64_t now_us) {
  if (!OpenDevice()) return;
  const auto queued_bytes = SDL_GetQueuedAudioSize(device_);
  if (queued_bytes > kMostQueuedSeconds * sample_rate_ * sizeof(int16_t)) return;
  const std::vector<int16_t> samples = SquareWave(sample_rate_);
  SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
  SDL_PauseAudioDevice(device_, 0);
  const int64_t length_us = static_cast<int64_t>(samples.size()) * 1'000'000 / sample_rate_;
  close_at_us_ = now_us + static_cast<int64_t>(queued_bytes / sizeof(int16_t)) * 1'000'000 / sample_rate_ +
                 length_us + kKeepOpenUs;
}

int64_t Speaker::Service(int64_t now_us) {
  if (!device_) return kNever;
  if (now_us < close_at_us_) return close_at_us_;
  if (SDL_GetQueuedAudioSize(device_) > 0) return now_us + 100'000;
  Close();
  return kNever;
}

}  // namespace window
