// The narrow interface through which the machine meets the world. The machine never
// sleeps and never reads a real keyboard: whenever time must pass it calls Idle, and
// the host decides how much time that is (real time in a window, virtual time
// headless), presents the screen when it has changed and pushes the keys that came
// into the machine's keyboard buffer (Machine::PressKey).
#pragma once
#include <cstdint>

namespace rt {

class Machine;

enum class IdleReason {
  Poll,     // PollKey found the buffer empty; one poll quantum passes
  KeyPoll,  // an empty PollKey right after another empty one: the program waits for a key
  Keys,     // ReadKeys needs a key: return only once the buffer holds one
  Pause,    // a counting pause: `us` microseconds pass
};

class Host {
 public:
  virtual ~Host() = default;
  // May throw RunEnded to stop the run (key script used up, window closed).
  virtual void Idle(Machine& machine, IdleReason reason, int64_t us) = 0;
  virtual void Beep() = 0;
  // Microseconds since midnight, for TimeText.
  virtual int64_t ClockUs() = 0;
  // A saved state is being put back that was taken when the clock showed `clock_us`:
  // a virtual clock goes on from there, so that the run continues as it would have;
  // a host on real time keeps its own.
  virtual void ContinueClock(int64_t /*clock_us*/) {}
};

}  // namespace rt
