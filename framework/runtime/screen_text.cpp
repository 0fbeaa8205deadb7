#include "screen_text.h"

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

}  // namespace rt
