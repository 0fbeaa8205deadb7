// Graphics in the 320x200 mode: lines, boxes, circles, the fill, image arrays and the
// turtle command language, all sharing one last point. Everything off the screen is
// clipped, never wrapped. In mode 0 every drawing operation is an "Illegal function
// call"; so is a colour outside 0-255 (other than the -1 that DrawLine and the FillArea
// border allow) and a point, given or reached, beyond the 16-bit range -32768..32767.
// A colour keeps its low two bits, as the display's two bits a pixel do: 15 draws as
// 3, so the course's colour settings serve its text screens and its graphics alike.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rt {

class Screen;

// A point given absolutely or relative to a reference (see DrawLine).
struct Point {
  int x = 0;
  int y = 0;
  bool relative = false;
};
constexpr Point At(int x, int y) { return {x, y, false}; }
constexpr Point Step(int dx, int dy) { return {dx, dy, true}; }

enum class LineKind { Line, Box, FilledBox };

class Graphics {
 public:
  explicit Graphics(Screen& screen);

  // A line, box outline or filled box from `first` to `second`, end points included.
  // Without a first point the line starts at the last point; a relative first point
  // is measured from the last point; a relative second point from the first point.
  // Colour -1 is the current foreground, which in 320x200 is always 3. Afterwards the
  // last point is the second point.
  void DrawLine(std::optional<Point> first, Point second, int colour, LineKind kind);
  // A closed outline of the circle (radius in pixels both ways, 0 is one pixel); a
  // relative centre is measured from the last point, which becomes the centre.
  void DrawCircle(Point centre, int radius, int colour);
  // Every pixel reachable from the point through side neighbours that are not of the
  // border colour (-1: the fill colour) takes the fill colour. A start on a border
  // pixel or off the screen fills nothing. The last point becomes the point.
  void FillArea(Point point, int fill, int border);
  // Copies an image array (16-bit little-endian width in bits, 16-bit height, rows of
  // 2-bit pixels, leftmost in the high bits, padded to whole bytes) with its top left
  // corner at the point, replacing what was there. A relative point is measured from
  // the last point, which does not move. An image that does not fit entirely on the
  // screen, or whose size exceeds the bytes given, is an "Illegal function call".
  void PutImage(Point top_left, std::span<const uint8_t> image);

  // The turtle command language: U D L R E F H n, M x,y, B (the move right after it is
  // blind), C n (drawing colour), X name; (run a stored string). Blanks are skipped
  // between tokens; a number is digits with an optional "+". Anything else is an
  // "Illegal function call"; an X chain nested too deep (a string that calls itself)
  // stops with the same error rather than overflowing the stack. Drawing stops at the
  // failing command: what was drawn before it stays, and the pen is where it got to.
  void DrawCommands(std::string_view commands);
  // Allowed in any mode: storing a string draws nothing.
  void DefineCommandString(std::string_view name, std::string_view commands);

  // What a new program run starts with: no named strings, drawing colour 3.
  void ResetRun();

  Point last_point() const { return last_; }
  int drawing_colour() const { return pen_colour_; }

 private:
  void RunCommands(std::string_view commands, int depth);
  // Moves the pen (and the last point) to `to`, drawing the way there unless blind.
  void MovePen(Point to, bool blind);
  Point Resolve(Point p, Point from) const;
  void RequireGraphicsMode() const;

  Screen& screen_;
  Point last_{160, 100, false};
  int pen_colour_ = 3;
  std::map<std::string, std::string, std::less<>> strings_;
};

// The primitives, on the pixels of a screen, clipped; each touches the screen. Colours
// count by their low two bits. A line or circle reaching beyond the 16-bit coordinate range draws nothing.
namespace paint {
void Line(Screen& s, int x0, int y0, int x1, int y1, int colour);
void Box(Screen& s, int x0, int y0, int x1, int y1, int colour);
void FilledBox(Screen& s, int x0, int y0, int x1, int y1, int colour);
void Circle(Screen& s, int cx, int cy, int radius, int colour);
void Fill(Screen& s, int x, int y, int fill, int border);
}  // namespace paint

}  // namespace rt
