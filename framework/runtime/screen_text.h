// The screen as text: what a snapshot's text block shows, what the window copies to
// the clipboard and what the browser's page tells its tests, the same layout for every
// host; and the screen as words, for those who read it with assistive technology.
#pragma once
#include <string>

#include "render.h"
#include "screen.h"

namespace rt {

// 25 lines of `width` characters, each line ended by a line break, in UTF-8: code
// page 437 as its glyphs; in mode 1 each cell read back from the pixels
// (ReadGraphicsCell), U+FFFD for a cell that matches no glyph.
std::string ScreenTextLines(const Screen& screen);

// The snapshot's .txt layout: program, mode line, cursor line, the 25 text lines and,
// in mode 0, 25 attribute lines.
std::string ScreenText(const Screen& screen, const std::string& program);
// The .pix layout: "320 200", then 200 lines of 320 digits 0-3.
std::string ScreenPixels(const Screen& screen);

// The character a cell shows, as the snapshot's text gives it: its code page 437 byte
// (in mode 1 read back from the pixels), or -1 for a mode 1 cell that shows no glyph.
// Always inlined (a build for size would call it): a text-mode cell is read where it is
// asked for, with no call. In the browser player a call that may throw, from a caller
// with anything to clean up, goes out through a JS wrapper, once for each cell.
[[gnu::always_inline]] inline int CellCharacter(const Screen& screen, int row, int col) {
  return screen.mode() == 0 ? screen.cell(row, col).ch : ReadGraphicsCell(screen, row, col);
}

// What a row says, in UTF-8: the characters of the snapshot's text line with the
// shading, box-drawing and block characters (code page 437 176-223) and the cells that
// show no glyph (the pieces of a picture) left out, and every run of blanks one blank,
// none at either end; empty when the row says nothing.
std::string ReadingRow(const Screen& screen, int row);
// Whether a cell's character says nothing to a reader: a blank or one of those left out.
bool SaysNothing(int character);
// The screen's words in reading order: its description (a page's alt text,
// Screen::Describe) first, then every row that says something, each ended by a line
// break.
std::string ReadingText(const Screen& screen);

}  // namespace rt
