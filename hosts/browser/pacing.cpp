#include "hosts/browser/pacing.h"

#include <algorithm>

namespace browser {

Yield Pacer::Plan(rt::IdleReason reason, int64_t us, int64_t now_us, uint64_t revision) {
  if (reason == rt::IdleReason::Keys) return {true, kForever, true, true};
  int64_t step = us;
  if (reason == rt::IdleReason::KeyPoll) step = KeyPollUs(us, revision);
  if (reason == rt::IdleReason::Poll) quiet_us_ = 0;  // the program has just taken a key
  // Time owed from long ago is not paid back in a burst: a program held up by the
  // page (a slow frame, a hidden tab) goes on at its own pace from now.
  due_us_ = std::max(due_us_, now_us - kFrameUs) + step;
  const bool poll = reason != rt::IdleReason::Pause;
  if (due_us_ - now_us >= kFrameUs || now_us - last_yield_us_ >= kFrameUs)
    return {true, due_us_, poll, reason == rt::IdleReason::KeyPoll};
  return {};
}

void Pacer::Yielded(int64_t now_us, bool key_came) {
  last_yield_us_ = now_us;
  if (key_came) due_us_ = now_us;  // the program goes on from the key
}

// While the program's key polls leave the screen as it is, nothing the learner sees
// depends on how long each takes; after a second of them each lasts a twentieth of a
// second, and a key still ends it at once. A program that counts polls to animate
// (the worksheet's blinking mark, 50 polls a change) changes the screen long before.
int64_t Pacer::KeyPollUs(int64_t us, uint64_t revision) {
  if (revision != quiet_revision_) {
    quiet_revision_ = revision;
    quiet_us_ = 0;
  }
  if (quiet_us_ < kQuietAfterUs) {
    quiet_us_ += us;
    return us;
  }
  return std::max(us, kQuietPollUs);
}

}  // namespace browser
