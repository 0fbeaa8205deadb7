// The beep's sound: a square wave like the PC speaker's, at a comfortable volume,
// with a short fade at each end so that it starts and stops without a click.
#pragma once
#include <cstdint>
#include <vector>

namespace window {

struct Tone {
  double frequency_hz = 800;
  double duration_ms = 150;
  double fade_ms = 5;
  int16_t amplitude = 5000;  // of 32767: square waves sound loud
};

// Mono signed 16-bit samples of the tone at `sample_rate`.
std::vector<int16_t> SquareWave(int sample_rate, const Tone& tone = {});

}  // namespace window
