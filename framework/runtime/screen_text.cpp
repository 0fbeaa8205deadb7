#include "screen_text.h"

#include <cstdio>

#include "cp437.h"
#include "render.h"
#include "screen.h"

namespace rt {
namespace {

std::string CellText(const Screen& screen, int row, int col) {
  if (screen.mode() == 0) return cp437::ToUtf8(std::string(1, static_cast<char>(screen.cell(row, col).ch)));
  const int code = ReadGraphicsCell(screen, row, col);
  if (code < 0) return "\xEF\xBF\xBD";  // U+FFFD
  return cp437::ToUtf8(std::string(1, static_cast<char>(code)));
}

}  // namespace

std::string ScreenTextLines(const Screen& screen) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= screen.width(); ++c) out += CellText(screen, r, c);
    out += "\n";
  }
  return out;
}

std::string ScreenText(const Screen& screen, const std::string& program) {
  const int width = screen.width();
  const bool text_mode = screen.mode() == 0;
  const Cursor& cursor = screen.cursor();
  std::string out = "program " + program + "\n";
  out += "mode " + std::to_string(screen.mode()) + " width " + std::to_string(width) +
         " background " + std::to_string(text_mode ? screen.text_background() : screen.background()) +
         " palette " + std::to_string(screen.palette()) + " border " + std::to_string(screen.border()) + "\n";
  out += "cursor row " + std::to_string(cursor.row) + " col " + std::to_string(cursor.col) +
         " visible " + std::to_string(cursor.visible ? 1 : 0) + "\ntext\n";
  out += ScreenTextLines(screen);
  if (text_mode) {
    out += "attr\n";
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= width; ++c) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", screen.cell(r, c).attr);
        out += hex;
      }
      out += "\n";
    }
  }
  return out;
}

std::string ScreenPixels(const Screen& screen) {
  std::string out = "320 200\n";
  out.reserve(out.size() + 321 * 200);
  for (int y = 0; y < kPixelHeight; ++y) {
    for (int x = 0; x < kPixelWidth; ++x) out += static_cast<char>('0' + (screen.pixel(x, y) & 3));
    out += "\n";
  }
  return out;
}

}  // namespace rt
