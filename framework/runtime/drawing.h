// What the graphics operations share: points, the 16-bit coordinate range the
// programs name points in, and the rules for colour arguments.
#pragma once

namespace rt {

// A point given absolutely or relative to a reference (see Graphics::DrawLine). The
// painter takes absolute points only.
struct Point {
  int x = 0;
  int y = 0;
  bool relative = false;
};
constexpr Point At(int x, int y) { return {x, y, false}; }
constexpr Point Step(int dx, int dy) { return {dx, dy, true}; }

// The programs name coordinates with 16-bit integers. Graphics refuses a point beyond
// that range and the painter ignores one, which keeps every sum and every loop small.
inline constexpr int kCoordinateMin = -32768;
inline constexpr int kCoordinateMax = 32767;
constexpr bool InCoordinateRange(long long v) { return v >= kCoordinateMin && v <= kCoordinateMax; }

// The foreground colour that -1 stands for; in 320x200 it is always 3.
inline constexpr int kForeground = 3;

// An absolute point as it is, a relative one added to `from`; a result outside the
// coordinate range is an "Illegal function call".
Point Resolve(Point p, Point from);
// A colour argument is a byte (0-255); anything else is an "Illegal function call".
void RequireColour(int colour);

}  // namespace rt
