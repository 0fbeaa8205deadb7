// The part of the machine that a saved progress carries from one sitting to the
// next: the screen as the learner sees it and as the next text continues it, the last
// point that graphics are drawn from, and the low-memory cells the programs rely on
// across a hand-off (the keyboard flags, the graphics text colour). It knows nothing
// of the course: the course's own state travels beside it.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "graphics.h"
#include "screen.h"

namespace rt {

class Machine;

// The low-memory cells a saved state keeps, in the order it keeps them.
inline constexpr std::array<uint32_t, 2> kKeptLowMemory = {0x417 /* keyboard flags */,
                                                           0x4F0 /* graphics text colour */};

struct MachineState {
  ScreenContents screen;
  Point last_point;
  std::array<uint8_t, kKeptLowMemory.size()> low_memory{};

  static MachineState Capture(const Machine& machine);
  void Apply(Machine& machine) const;

  // Bytes: the screen's settings, the characters and then the attributes of all
  // 25 x 80 cells (blanks in mode 1, where the cells are not seen), the pixels four
  // to a byte (leftmost in the high bits), the last point, the low-memory cells by
  // address and value.
  std::string Encode() const;
  // Any bytes: a state, or nothing when they are not exactly one well-formed state
  // (every setting in the range the screen allows it, nothing left over).
  static std::optional<MachineState> Decode(std::string_view bytes);
};

}  // namespace rt
