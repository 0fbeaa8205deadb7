// The one conversion of numbers to integers, and the operations that rely on it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/runtime/errors.h"
#include "framework/runtime/machine.h"

namespace rt {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

void ExpectOverflow(auto convert, float value) {
  SCOPED_TRACE(value);
  try {
    convert(value);
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_STREQ(e.what(), msg::kOverflow);
  }
}

TEST(ToInt16, RoundsHalvesToEvenWithinTheRange) {
  EXPECT_EQ(ToInt16(2.5f), 2);
  EXPECT_EQ(ToInt16(3.5f), 4);
  EXPECT_EQ(ToInt16(-0.4f), 0);
  EXPECT_EQ(ToInt16(32767.4f), 32767);
  EXPECT_EQ(ToInt16(-32768.0f), -32768);
}

TEST(ToInt16, ValuesOutsideTheRangeAndNonNumbersAreOverflow) {
  for (float v : {32767.6f, -32768.6f, 1e10f, -1e30f, kInf, -kInf, kNaN}) ExpectOverflow(ToInt16, v);
}

TEST(ToAddress, NegativeAddressesCountBackFrom65536) {
  EXPECT_EQ(ToAddress(0x4F0), 0x4F0u);
  EXPECT_EQ(ToAddress(65535), 65535u);
  EXPECT_EQ(ToAddress(-1), 65535u);
  EXPECT_EQ(ToAddress(-32768), 32768u);
  for (float v : {65536.0f, -32769.0f, 1e10f, kInf, kNaN}) ExpectOverflow(ToAddress, v);
}

// Counts the time the machine lets pass.
class ClockHost : public Host {
 public:
  void Idle(Machine&, IdleReason, int64_t us) override { elapsed_us += us; }
  void Beep() override {}
  int64_t ClockUs() override { return elapsed_us; }
  int64_t elapsed_us = 0;
};

TEST(CountingPause, WholeStepsOnlyAndEveryHugeCountEnds) {
  struct Case {
    float steps;
    int64_t us;
  };
  for (const Case& c : {Case{0.5f, 0}, Case{kNaN, 0}, Case{-kInf, 0}, Case{2.9f, 2000},
                        Case{1e30f, 16777216LL * 1000}, Case{kInf, 16777216LL * 1000}}) {
    SCOPED_TRACE(c.steps);
    ClockHost host;
    Machine pc(host, {1000, 5000});
    pc.CountingPause(c.steps);
    EXPECT_EQ(host.elapsed_us, c.us);
  }
}

}  // namespace
}  // namespace rt
