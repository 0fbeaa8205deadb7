#include "routine.h"

#include "errors.h"
#include "lowmem.h"
#include "screen.h"

namespace rt {
namespace {

// The scroll direction of the entry at `offset`: +1 up, -1 down, 0 no entry.
int EntryDirection(std::span<const uint8_t> buffer, int offset) {
  if (offset < 0 || static_cast<size_t>(offset) >= buffer.size()) return 0;
  if (offset == kScrollUpOffset) return 1;
  if (offset == kScrollDownOffset) return -1;
  return 0;
}

}  // namespace

void CallRoutine(std::span<const uint8_t> buffer, int offset, Screen& screen,
                 const LowMemory& memory) {
  const int direction = EntryDirection(buffer, offset);
  if (direction == 0) throw RuntimeError(msg::kIllegalFunctionCall);

  auto parameter = [&](uint32_t i) { return memory.Peek(kScrollParameters + i); };
  const int lines = parameter(0);
  const int top = parameter(1), left = parameter(2);
  const int bottom = parameter(3), right = parameter(4);
  const uint8_t attr = parameter(5);
  // The routine works on the text screen; a rectangle that does not lie on it is
  // refused rather than scrolling memory that is not there.
  if (screen.mode() != 0 || top > bottom || left > right || bottom >= kRows ||
      right >= screen.width()) {
    throw RuntimeError(msg::kIllegalFunctionCall);
  }
  screen.ScrollRect(top, left, bottom, right, direction * lines, attr);
}

}  // namespace rt
