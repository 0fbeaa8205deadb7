#include "random.h"

namespace rt {
namespace {

// A full-period linear congruential generator modulo 2^24 (the multiplier is 1 more
// than a multiple of 4 and the increment is odd): 24 bits are exactly what a float
// holds, so value / 2^24 is exact and always below 1.
constexpr uint32_t kMask = 0xFFFFFF;
constexpr uint32_t kMultiplier = 0xFD43FD;
constexpr uint32_t kIncrement = 0xC39EC3;

// splitmix64's finaliser: neighbouring seeds (the seconds of the clock) land far apart.
uint64_t Mix(uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void Random::Seed(int16_t seed) {
  state_ = static_cast<uint32_t>(Mix(static_cast<uint16_t>(seed)) >> 40) & kMask;
}

float Random::Next() {
  state_ = (state_ * kMultiplier + kIncrement) & kMask;
  return static_cast<float>(state_) / static_cast<float>(kMask + 1);
}

}  // namespace rt
