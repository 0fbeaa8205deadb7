// The drawing primitives on the pixels of the 320x200 screen: clipped, never wrapped,
// and each touches the screen. Points are absolute; colours count by their low two
// bits, as the display's two bits a pixel do. A line or circle reaching beyond the
// 16-bit coordinate range draws nothing.
#pragma once
#include "drawing.h"

namespace rt {
class Screen;
}

namespace rt::paint {

// Both end points included.
void Line(Screen& s, Point from, Point to, int colour);
// The outline, or the whole rectangle, of the box with these opposite corners.
void Box(Screen& s, Point corner, Point opposite, int colour);
void FilledBox(Screen& s, Point corner, Point opposite, int colour);
// A closed 8-connected ring, radius in pixels both ways (0 is one pixel).
void Circle(Screen& s, Point centre, int radius, int colour);
// Every pixel reachable from `start` through side neighbours that are not of the
// border colour takes the fill colour. A start on a border pixel or off the screen
// fills nothing.
void Fill(Screen& s, Point start, int fill, int border);

}  // namespace rt::paint
