// CallRoutine: the machine-code routines of the course disk are not run. A routine
// buffer has two entries, and this runtime performs at each the service the course's
// scrolling routine provides there, whatever bytes the buffer holds: at its first byte
// the rectangle scrolls up, at 8 bytes after it down. The rectangle is the one the
// six-byte parameter block at 0000:0180 gives: lines, top, left, bottom, right (from
// 0), attribute of the vacated lines.
#pragma once
#include <cstdint>
#include <span>

namespace rt {

class Screen;
class LowMemory;

inline constexpr int kScrollUpOffset = 0;
inline constexpr int kScrollDownOffset = 8;

// What the demo's routine file holds at its two entries, to say what it does there.
inline constexpr char kScrollUpEntry[] = "SCROLLUP";
inline constexpr char kScrollDownEntry[] = "SCROLLDN";

// Runs the entry at `offset` (0 or 8) of the loaded routine. An offset that is no
// entry or lies outside the buffer, a rectangle that is turned over (bottom above top,
// right left of left) or reaches off the screen, or a screen that is not in text mode
// is an "Illegal function call".
void CallRoutine(std::span<const uint8_t> buffer, int offset, Screen& screen,
                 const LowMemory& memory);

}  // namespace rt
