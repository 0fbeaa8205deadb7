// SeedRandom and Random: a small deterministic generator; the same seed always gives
// the same sequence.
#pragma once
#include <cstdint>

namespace rt {

class Random {
 public:
  // Sets the whole state from the seed alone, hashed, so that the first values after
  // neighbouring seeds (the seconds of the clock) are far apart.
  void Seed(int16_t seed);
  float Next();  // in [0, 1), a multiple of 1/2^24

 private:
  uint32_t state_ = 0x5DEECE6;
};

}  // namespace rt
