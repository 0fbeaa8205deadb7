// CallRoutine: the machine-code routines of the course disk are not run; a routine
// file holds, at each entry, an 8-byte name of the service this runtime performs
// there ("SCROLLUP", "SCROLLDN"). Both scroll the text rectangle that the six-byte
// parameter block at 0000:0180 gives: lines, top, left, bottom, right (from 0),
// attribute of the vacated lines.
#pragma once
#include <cstdint>
#include <span>

namespace rt {

class Screen;
class LowMemory;

inline constexpr char kScrollUpEntry[] = "SCROLLUP";
inline constexpr char kScrollDownEntry[] = "SCROLLDN";

// Runs the entry at `offset` (0 or 8) of the loaded routine: the 8 bytes there name
// the service. An empty buffer, an offset that holds no entry, a rectangle that is
// turned over (bottom above top, right left of left) or reaches off the screen, or a
// screen that is not in text mode is an "Illegal function call".
void CallRoutine(std::span<const uint8_t> buffer, int offset, Screen& screen,
                 const LowMemory& memory);

}  // namespace rt
