#include "hosts/browser/pacing.h"

#include <gtest/gtest.h>

namespace browser {
namespace {

using rt::IdleReason;

// Runs `count` idles of `us` each at a page clock that does not move (the program
// computes in no time) and returns the first yield asked for, with its index.
std::pair<int, Yield> FirstYield(Pacer& pacer, IdleReason reason, int64_t us, int count, int64_t now = 0) {
  for (int i = 0; i < count; ++i) {
    const Yield y = pacer.Plan(reason, us, now, 1);
    if (y.now) return {i, y};
  }
  return {-1, {}};
}

TEST(Pacer, PollsAndPauseStepsAreAddedUpToAboutAFrameBeforeTheHostSleeps) {
  struct Case {
    IdleReason reason;
    int64_t us;
    int yields_at;  // the idle that first yields
  } cases[] = {
      {IdleReason::KeyPoll, 5'000, 3},  // 5 ms polls: the 4th owes 20 ms
      {IdleReason::Pause, 1'000, 15},   // 1 ms steps: the 16th owes 16 ms
      {IdleReason::Pause, 500'000, 0},  // a long pause sleeps at once
  };
  for (const Case& c : cases) {
    Pacer pacer;
    const auto [index, y] = FirstYield(pacer, c.reason, c.us, 100);
    EXPECT_EQ(index, c.yields_at) << c.us;
    EXPECT_EQ(y.until_us, (index + 1) * c.us) << "it sleeps until the machine's time is due";
    EXPECT_EQ(y.until_key, c.reason != IdleReason::Pause) << "a key ends a poll, never a pause";
  }
}

TEST(Pacer, APageHeldUpIsNotPaidBackInABurst) {
  Pacer pacer;
  pacer.Yielded(0, false);
  // A second passes in the page (a hidden tab) while the program waited 5 ms.
  const Yield y = pacer.Plan(IdleReason::Pause, 5'000, 1'000'000, 1);
  EXPECT_TRUE(y.now) << "more than a frame since the last yield";
  EXPECT_EQ(y.until_us, 1'000'000 - Pacer::kFrameUs + 5'000);
}

TEST(Pacer, ABusyProgramStillYieldsOnceAFrame) {
  Pacer pacer;
  pacer.Yielded(0, false);
  EXPECT_FALSE(pacer.Plan(IdleReason::Pause, 0, Pacer::kFrameUs - 1, 1).now);
  EXPECT_TRUE(pacer.Plan(IdleReason::Pause, 0, Pacer::kFrameUs, 1).now);
}

TEST(Pacer, KeyPollsOnAQuietScreenLastLongerAfterASecond) {
  Pacer pacer;
  int64_t now = 0;
  // A second of 5 ms polls on one screen, each slept out in real time.
  for (int i = 0; i < 200; ++i) {
    const Yield y = pacer.Plan(IdleReason::KeyPoll, 5'000, now, 7);
    if (y.now) {
      now = y.until_us;
      pacer.Yielded(now, false);
    }
  }
  Pacer changed = pacer;
  const Yield quiet = pacer.Plan(IdleReason::KeyPoll, 5'000, now, 7);
  EXPECT_TRUE(quiet.now);
  EXPECT_EQ(quiet.until_us - now, Pacer::kQuietPollUs);
  EXPECT_TRUE(quiet.waits_for_key);
  // A change of the screen gives the polls their own length again.
  EXPECT_FALSE(changed.Plan(IdleReason::KeyPoll, 5'000, now, 8).now);
}

TEST(Pacer, AKeyRequestWaitsForeverAndAKeyClearsTheTimeOwed) {
  Pacer pacer;
  const Yield keys = pacer.Plan(IdleReason::Keys, 0, 0, 1);
  EXPECT_TRUE(keys.now && keys.until_key && keys.waits_for_key);
  EXPECT_EQ(keys.until_us, kForever);

  pacer.Yielded(0, false);
  const Yield poll = FirstYield(pacer, IdleReason::KeyPoll, 5'000, 10, 0).second;
  ASSERT_TRUE(poll.now);
  pacer.Yielded(2'000, true);  // a key came 2 ms into that wait
  EXPECT_FALSE(pacer.Plan(IdleReason::Poll, 5'000, 2'000, 2).now) << "only the new poll's 5 ms are owed";
  // After a key, a pause runs its whole length from the key on.
  pacer.Yielded(900'000, true);
  EXPECT_EQ(pacer.Plan(IdleReason::Pause, 1'000'000, 900'000, 2).until_us, 1'900'000);
}

}  // namespace
}  // namespace browser
