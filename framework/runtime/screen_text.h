// The screen's characters as text: what a snapshot's text block shows and what the
// window copies to the clipboard.
#pragma once
#include <string>

namespace rt {

class Screen;

// 25 lines of `width` characters, each line ended by a line break, in UTF-8: code
// page 437 as its glyphs; in mode 1 each cell read back from the pixels
// (ReadGraphicsCell), U+FFFD for a cell that matches no glyph.
std::string ScreenTextLines(const Screen& screen);

}  // namespace rt
