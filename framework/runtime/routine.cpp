#include "routine.h"

#include <string_view>

#include "errors.h"
#include "lowmem.h"
#include "screen.h"

namespace rt {
namespace {

constexpr size_t kEntryNameLength = 8;

// The scroll direction of the entry named at `offset`: +1 up, -1 down.
int EntryDirection(std::span<const uint8_t> buffer, int offset) {
  if (offset != 0 && offset != static_cast<int>(kEntryNameLength)) return 0;
  const auto start = static_cast<size_t>(offset);
  if (buffer.size() < start + kEntryNameLength) return 0;
  const std::string_view name(reinterpret_cast<const char*>(buffer.data()) + start,
                              kEntryNameLength);
  if (name == kScrollUpEntry) return 1;
  if (name == kScrollDownEntry) return -1;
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
