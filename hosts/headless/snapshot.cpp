#include "hosts/headless/snapshot.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "framework/runtime/cp437.h"
#include "framework/runtime/render.h"
#include "framework/runtime/screen.h"

namespace headless {
namespace {

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error(path.string() + ": cannot be written");
}

std::string CellText(const rt::Screen& screen, int row, int col) {
  if (screen.mode() == 0) return rt::cp437::ToUtf8(std::string(1, static_cast<char>(screen.cell(row, col).ch)));
  const int code = rt::ReadGraphicsCell(screen, row, col);
  if (code < 0) return "\xEF\xBF\xBD";  // U+FFFD
  return rt::cp437::ToUtf8(std::string(1, static_cast<char>(code)));
}

}  // namespace

std::string ScreenText(const rt::Screen& screen, const std::string& program) {
  const int width = screen.width();
  const bool text_mode = screen.mode() == 0;
  const rt::Cursor& cursor = screen.cursor();
  std::string out = "program " + program + "\n";
  out += "mode " + std::to_string(screen.mode()) + " width " + std::to_string(width) +
         " background " + std::to_string(text_mode ? screen.text_background() : screen.background()) +
         " palette " + std::to_string(screen.palette()) + " border " + std::to_string(screen.border()) + "\n";
  out += "cursor row " + std::to_string(cursor.row) + " col " + std::to_string(cursor.col) +
         " visible " + std::to_string(cursor.visible ? 1 : 0) + "\ntext\n";
  for (int r = 1; r <= rt::kRows; ++r) {
    for (int c = 1; c <= width; ++c) out += CellText(screen, r, c);
    out += "\n";
  }
  if (text_mode) {
    out += "attr\n";
    for (int r = 1; r <= rt::kRows; ++r) {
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

std::string ScreenPixels(const rt::Screen& screen) {
  std::string out = "320 200\n";
  out.reserve(out.size() + 321 * 200);
  for (int y = 0; y < rt::kPixelHeight; ++y) {
    for (int x = 0; x < rt::kPixelWidth; ++x) out += static_cast<char>('0' + (screen.pixel(x, y) & 3));
    out += "\n";
  }
  return out;
}

SnapshotWriter::SnapshotWriter(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::filesystem::create_directories(folder_);
}

std::filesystem::path SnapshotWriter::Write(const rt::Screen& screen, const std::string& program,
                                            const std::string& name) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d", ++count_);
  const std::filesystem::path base = folder_ / (std::string(number) + "-" + name);
  WriteFile(base.string() + ".txt", ScreenText(screen, program));
  const std::vector<uint8_t>& png = png_.Encode(screen);
  WriteFile(base.string() + ".png", {reinterpret_cast<const char*>(png.data()), png.size()});
  if (screen.mode() == 1) WriteFile(base.string() + ".pix", ScreenPixels(screen));
  if (extra) extra(base);
  return base;
}

}  // namespace headless
