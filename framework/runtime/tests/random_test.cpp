#include "framework/runtime/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace rt {
namespace {

std::vector<float> Draws(int16_t seed, int n) {
  Random random;
  random.Seed(seed);
  std::vector<float> values;
  for (int i = 0; i < n; ++i) values.push_back(random.Next());
  return values;
}

TEST(Random, TheSameSeedGivesTheSameValues) {
  Random random;
  random.Seed(7);
  random.Next();
  random.Next();
  // Seeding again starts the sequence afresh, whatever came before.
  random.Seed(7);
  EXPECT_EQ(random.Next(), Draws(7, 1)[0]);
  for (int16_t seed : {int16_t{0}, int16_t{1}, int16_t{59}, int16_t{-1}, int16_t{32767}}) {
    EXPECT_EQ(Draws(seed, 50), Draws(seed, 50)) << seed;
  }
}

TEST(Random, ValuesLieInTheHalfOpenUnitInterval) {
  for (int16_t seed : {int16_t{0}, int16_t{13}, int16_t{-32768}}) {
    for (float value : Draws(seed, 10000)) {
      ASSERT_GE(value, 0.0f);
      ASSERT_LT(value, 1.0f);
    }
  }
}

// The set-up program seeds with the clock's seconds and draws once: the first values
// after seeds 0-59 must differ and fall on both sides of one half.
TEST(Random, FirstValuesAfterTheSecondsOfAMinuteAreSpread) {
  std::set<float> firsts;
  int below_half = 0;
  for (int16_t seed = 0; seed < 60; ++seed) {
    const float value = Draws(seed, 1)[0];
    firsts.insert(value);
    if (value < 0.5f) ++below_half;
  }
  EXPECT_GT(firsts.size(), 50u);
  EXPECT_GT(below_half, 15);
  EXPECT_LT(below_half, 45);
}

TEST(Random, ASequenceDoesNotRepeatQuickly) {
  const std::vector<float> values = Draws(3, 1000);
  EXPECT_GT(std::set<float>(values.begin(), values.end()).size(), 990u);
}

}  // namespace
}  // namespace rt
