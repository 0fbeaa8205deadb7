// Graphics in the 320x200 mode: the operations the programs call (lines, boxes,
// circles, the fill, image arrays and command strings), all sharing one last point,
// with the state they keep between calls. The pixels are drawn by the painter
// (painter.h), command strings are read by the command language (commands.h).
// In mode 0 every drawing operation is an "Illegal function call"; so is a colour
// outside 0-255 (other than the -1 that DrawLine and the FillArea border allow) and a
// point, given or reached, beyond the 16-bit range -32768..32767. A colour keeps its
// low two bits, as the display's two bits a pixel do: 15 draws as 3, so the course's
// colour settings serve its text screens and its graphics alike.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "commands.h"
#include "drawing.h"

namespace rt {

class Screen;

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

  // Runs a command string (commands.h) from the last point in the drawing colour.
  void DrawCommands(std::string_view commands);
  // Allowed in any mode: storing a string draws nothing.
  void DefineCommandString(std::string_view name, std::string_view commands);

  // What a new program run starts with: no named strings, drawing colour 3.
  void ResetRun();

  Point last_point() const { return pen_.at; }
  // Puts the last point back, as a saved machine state had it.
  void set_last_point(Point p) { pen_.at = p; }
  int drawing_colour() const { return pen_.colour; }

 private:
  void RequireGraphicsMode() const;

  Screen& screen_;
  Pen pen_{At(160, 100), kForeground};  // its position is the last point
  NamedStrings strings_;
};

}  // namespace rt
