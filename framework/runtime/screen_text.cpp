#include "screen_text.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "cp437.h"
#include "render.h"
#include "screen.h"

namespace rt {
namespace {

void AppendCellText(std::string& out, const Screen& screen, int row, int col) {
  const int code = CellCharacter(screen, row, col);
  if (code < 0) {
    out += "\xEF\xBF\xBD";  // U+FFFD
    return;
  }
  const char byte = static_cast<char>(code);
  cp437::AppendUtf8(out, {&byte, 1});
}

void AppendHex(std::string& out, uint8_t byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 15];
}

}  // namespace

bool SaysNothing(int character) {
  constexpr int kFirstShade = 0xB0, kLastBlock = 0xDF;  // ░ ... ▀
  return character < 0 || character == 0 || character == ' ' || character == 0xFF ||
         (character >= kFirstShade && character <= kLastBlock);
}

std::string ReadingRow(const Screen& screen, int row) {
  std::string out;
  bool blank = false;
  for (int col = 1; col <= screen.width(); ++col) {
    const int character = CellCharacter(screen, row, col);
    if (SaysNothing(character)) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    const char byte = static_cast<char>(character);
    cp437::AppendUtf8(out, {&byte, 1});
  }
  return out;
}

std::string ReadingText(const Screen& screen) {
  std::string out;
  if (!screen.description().empty()) out += screen.description() + "\n";
  for (int row = 1; row <= kRows; ++row)
    if (std::string words = ReadingRow(screen, row); !words.empty()) out += words + "\n";
  return out;
}

std::string ScreenTextLines(const Screen& screen) {
  std::string out;
  out.reserve(kRows * (3 * screen.width() + 1));  // box-drawing characters take 3 bytes
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= screen.width(); ++c) AppendCellText(out, screen, r, c);
    out += '\n';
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
      for (int c = 1; c <= width; ++c) AppendHex(out, screen.cell(r, c).attr);
      out += '\n';
    }
  }
  return out;
}

std::string ScreenPixels(const Screen& screen) {
  constexpr std::string_view kHeader = "320 200\n";
  std::string out(kHeader.size() + (kPixelWidth + 1) * kPixelHeight, '\n');
  kHeader.copy(out.data(), kHeader.size());
  char* line = out.data() + kHeader.size();
  // Eight pixels at a time: each value 0-3 becomes its digit, '0' (0x30) or'ed with it.
  const uint8_t* pixels = screen.pixels();
  for (int y = 0; y < kPixelHeight; ++y, line += kPixelWidth + 1, pixels += kPixelWidth) {
    for (int x = 0; x < kPixelWidth; x += 8) {
      uint64_t eight;
      std::memcpy(&eight, pixels + x, sizeof eight);
      eight = (eight & 0x0303030303030303u) | 0x3030303030303030u;
      std::memcpy(line + x, &eight, sizeof eight);
    }
  }
  return out;
}

}  // namespace rt
