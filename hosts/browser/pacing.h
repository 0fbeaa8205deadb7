// When the browser host hands control back to the page. A yield to the browser
// (its timer) costs a few milliseconds however short it is asked to be, far more
// than an empty keyboard poll (5 ms of the machine's time) or a pause step (1 ms).
// So the pacer adds up the machine's time that the program's polls and pauses ask
// for and yields about once a frame: when the time owed reaches a frame, it sleeps
// until the machine's time is due, and a program that keeps the machine busy still
// lets the page paint and take keys once a frame. A program that waits for a key
// sleeps until one comes.
#pragma once
#include <cstdint>

#include "framework/runtime/host.h"

namespace browser {

inline constexpr int64_t kForever = -1;

struct Yield {
  bool now = false;          // hand control to the page
  int64_t until_us = 0;      // until this time (kForever: only a key ends it)
  bool until_key = false;    // a key ends it early
  bool waits_for_key = false;  // the program is waiting for a key
};

class Pacer {
 public:
  // One frame of the page: at most this much of the machine's time is owed before
  // the host sleeps, and at most this long passes between two yields.
  static constexpr int64_t kFrameUs = 16'000;
  // A program's polls that leave the screen alone this long may each last longer:
  // a page left waiting then wakes twenty times a second, not two hundred.
  static constexpr int64_t kQuietAfterUs = 1'000'000;
  static constexpr int64_t kQuietPollUs = 50'000;

  // What an Idle of the machine at `now_us` asks the host to do; `revision` is the
  // screen's revision.
  Yield Plan(rt::IdleReason reason, int64_t us, int64_t now_us, uint64_t revision);
  // After the yield: `key_came` when a key ended it, so that the program goes on from
  // the key (nothing owed, and nothing to catch up).
  void Yielded(int64_t now_us, bool key_came);

 private:
  int64_t KeyPollUs(int64_t us, uint64_t revision);

  int64_t due_us_ = 0;         // the machine's time, in the page's clock
  int64_t last_yield_us_ = 0;
  uint64_t quiet_revision_ = 0;
  int64_t quiet_us_ = 0;       // how long key polls have left that screen alone
};

}  // namespace browser
