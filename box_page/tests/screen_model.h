// A model of the 80-column screen the box pages leave, built from the layout tables
// (box rows and columns, colours, the records each group shows), and a cell-by-cell
// comparison of it with a headless snapshot (.txt layout).
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "framework/runtime/cp437.h"

namespace box_page::testing {

struct ModelCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const ModelCell&) const = default;
};

using Cells = std::array<std::array<ModelCell, 80>, 25>;

inline uint8_t Attribute(int fg, int bg) { return static_cast<uint8_t>(((bg & 7) << 4) | (fg & 15)); }

class ScreenModel {
 public:
  // A cleared screen: blanks in `fg` on black.
  explicit ScreenModel(int fg) {
    for (auto& row : cells_) row.fill({' ', Attribute(fg, 0)});
  }
  // A solid box of full blocks in `colour`, on the black background.
  void Box(int top, int left, int bottom, int right, int colour) {
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) Put(r, c, {219, Attribute(colour, 0)});
  }
  void Text(int row, int col, const std::string& cp437, int fg, int bg) {
    for (size_t i = 0; i < cp437.size(); ++i)
      Put(row, col + static_cast<int>(i), {static_cast<uint8_t>(cp437[i]), Attribute(fg, bg)});
  }
  void Prompt(int fg) { Text(25, 60, "Space Bar continues.", fg, 0); }
  // Row 25 from column 40 to 79, blanked in the box colour on black.
  void BlankPromptRow(int colour) { Text(25, 40, std::string(40, ' '), colour, 0); }
  const Cells& cells() const { return cells_; }

 private:
  void Put(int row, int col, ModelCell cell) {
    if (row >= 1 && row <= 25 && col >= 1 && col <= 80) cells_[row - 1][col - 1] = cell;
  }
  Cells cells_;
};

// One row of a result table: the box painted before the group, its colour, the
// records shown (offsets from FirstRecord) and where the first of them is written.
struct Group {
  int top, left, bottom, right;
  int colour;
  int first, last;
  int text_row, text_col;
};

inline constexpr Group kLayoutOne[] = {
    {5, 5, 14, 55, 2, 3, 8, 6, 6},
    {8, 8, 17, 58, 1, 10, 17, 9, 9},
    {10, 8, 17, 58, 1, 19, 24, 11, 9},     // the lower part of box 2 repainted
    {11, 11, 20, 61, 4, 29, 31, 14, 12},   // box 3, below its joined line on row 12
};
inline constexpr Group kLayoutTwo[] = {
    {3, 3, 8, 47, 2, 0, 3, 4, 4},       {5, 5, 10, 49, 1, 5, 8, 6, 6},
    {7, 7, 12, 51, 2, 10, 13, 8, 8},    {9, 9, 14, 53, 1, 15, 19, 10, 10},
    {11, 11, 16, 55, 2, 21, 24, 12, 12}, {13, 13, 18, 57, 1, 26, 29, 14, 14},
};

// What a page shows: each record of the range as printed (offset from FirstRecord,
// code page 437), and the two colours of the block the page uses.
struct PageText {
  std::vector<std::string> shown;
  int colour15 = 15;
  int colour04 = 4;
};

// The screen at every wait of the layout (stage k: group k written, the prompt up),
// and last the screen the page leaves after its last key.
inline std::vector<ScreenModel> ExpectedStages(int layout, const PageText& page) {
  const std::span<const Group> groups = layout == 1 ? std::span<const Group>(kLayoutOne)
                                                    : std::span<const Group>(kLayoutTwo);
  const int fg = page.colour15;
  ScreenModel screen(fg);
  std::vector<ScreenModel> stages;
  if (layout == 1) {
    screen.Text(2, 10, page.shown[0], fg, 0);
    screen.Text(3, 10, page.shown[1], fg, 0);
  }
  for (size_t g = 0; g < groups.size(); ++g) {
    const Group& group = groups[g];
    if (g > 0) screen.BlankPromptRow(groups[g - 1].colour);
    screen.Box(group.top, group.left, group.bottom, group.right, group.colour);
    if (layout == 1 && g == 3) screen.Text(12, 12, page.shown[26] + page.shown[27].substr(0, 2), fg, page.colour04);
    for (int r = group.first; r <= group.last; ++r)
      screen.Text(group.text_row + r - group.first, group.text_col, page.shown[static_cast<size_t>(r)], fg, group.colour);
    screen.Prompt(fg);
    stages.push_back(screen);
  }
  screen.BlankPromptRow(groups.back().colour);
  stages.push_back(screen);
  return stages;
}

// The cells of a snapshot in the headless .txt layout (text lines as UTF-8 glyphs,
// attribute lines as hex), read back into bytes.
inline Cells ParseSnapshot(const std::string& snapshot) {
  Cells cells{};
  std::istringstream in(snapshot);
  std::string line;
  while (std::getline(in, line) && line != "text") {
  }
  for (int r = 0; r < 25 && std::getline(in, line); ++r) {
    const std::string bytes = rt::cp437::FromUtf8(line).value_or("");
    for (size_t c = 0; c < 80 && c < bytes.size(); ++c) cells[r][c].ch = static_cast<uint8_t>(bytes[c]);
  }
  std::getline(in, line);  // "attr"
  for (int r = 0; r < 25 && std::getline(in, line); ++r)
    for (size_t c = 0; c < 80 && 2 * c + 1 < line.size(); ++c)
      cells[r][c].attr = static_cast<uint8_t>(std::stoi(line.substr(2 * c, 2), nullptr, 16));
  return cells;
}

// Every one of the 25 x 80 cells, character and attribute; names the first few that
// differ.
inline ::testing::AssertionResult SameScreen(const ScreenModel& expected, const std::string& snapshot) {
  const Cells actual = ParseSnapshot(snapshot);
  std::ostringstream diff;
  int differences = 0;
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      const ModelCell& want = expected.cells()[r][c];
      const ModelCell& got = actual[r][c];
      if (want == got) continue;
      if (++differences <= 5)
        diff << "\n  row " << r + 1 << " col " << c + 1 << ": char " << int(got.ch) << " attr " << std::hex
             << int(got.attr) << ", expected char " << std::dec << int(want.ch) << " attr " << std::hex
             << int(want.attr) << std::dec;
    }
  if (differences == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differences << " cells differ:" << diff.str();
}

// Distinct records for a page: each names its number and ends in blanks, so that a
// record shown in the wrong place, or cut short, shows in the comparison.
inline std::string RecordLine(int number) {
  std::string line = "record " + std::to_string(number) + " " + std::string(static_cast<size_t>(number % 9), '=') + "|";
  line.resize(40, ' ');
  return line;
}

}  // namespace box_page::testing
