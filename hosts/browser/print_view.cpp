#include "hosts/browser/print_view.h"

#include "framework/runtime/cp437.h"

namespace browser {
namespace {

constexpr unsigned char kLF = 10, kFF = 12, kCR = 13;

// One sheet being printed: lines of 80 code page 437 cells.
struct Sheet {
  std::vector<std::string> lines;
  int line = 0, column = 0;
  bool started = false;  // something was printed or fed on it

  void Put(unsigned char byte) {
    started = true;
    if (column >= kPrintColumns) return;
    if (lines.size() <= static_cast<size_t>(line)) lines.resize(line + 1, std::string(kPrintColumns, ' '));
    if (byte != ' ') lines[line][column] = static_cast<char>(byte);  // a blank leaves what is under it
    ++column;
  }
};

std::vector<std::string> Finished(const Sheet& sheet) {
  std::vector<std::string> out;
  for (const std::string& cells : sheet.lines) {
    const size_t end = cells.find_last_not_of(' ');
    out.push_back(rt::cp437::ToUtf8(cells.substr(0, end == std::string::npos ? 0 : end + 1)));
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

}  // namespace

std::vector<std::vector<std::string>> PrintPages(std::string_view bytes) {
  std::vector<std::vector<std::string>> pages;
  Sheet sheet;
  auto end_page = [&] {
    pages.push_back(Finished(sheet));
    sheet = Sheet{};
  };
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == kCR) {
      sheet.column = 0;
      sheet.started = true;
    } else if (byte == kLF) {
      sheet.started = true;
      if (++sheet.line == kPrintLines) end_page();
    } else if (byte == kFF) {
      if (sheet.started) end_page();
    } else {
      sheet.Put(byte);
    }
  }
  if (sheet.started) end_page();
  return pages;
}

}  // namespace browser
