// The screen as text: what a snapshot's text block shows, what the window copies to
// the clipboard and what the browser's page tells its tests. The same layout for every
// host.
#pragma once
#include <string>

namespace rt {

class Screen;

// 25 lines of `width` characters, each line ended by a line break, in UTF-8: code
// page 437 as its glyphs; in mode 1 each cell read back from the pixels
// (ReadGraphicsCell), U+FFFD for a cell that matches no glyph.
std::string ScreenTextLines(const Screen& screen);

// The snapshot's .txt layout: program, mode line, cursor line, the 25 text lines and,
// in mode 0, 25 attribute lines.
std::string ScreenText(const Screen& screen, const std::string& program);
// The .pix layout: "320 200", then 200 lines of 320 digits 0-3.
std::string ScreenPixels(const Screen& screen);

}  // namespace rt
