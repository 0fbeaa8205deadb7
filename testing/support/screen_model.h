// What the tests expect of a text screen and what a snapshot shows, cell by cell: a
// model of the 25 x 80 cells (character and attribute), the one reader of snapshot
// .txt files, and a comparison that names the first cells that differ.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/runtime/screen.h"

namespace course::testing {

struct ModelCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const ModelCell&) const = default;
};

// The attribute byte of a foreground (16 and up: blinking) on a background.
inline uint8_t Attribute(int fg, int bg) {
  return static_cast<uint8_t>((fg & 16 ? 0x80 : 0) | ((bg & 7) << 4) | (fg & 15));
}

// 25 rows of 80 cells, rows and columns from 1.
class ScreenModel {
 public:
  explicit ScreenModel(uint8_t attr = 0x07) {
    for (auto& row : cells_) row.fill(ModelCell{' ', attr});
  }
  // Code page 437 text from (row, col), on one row; what falls off the screen is lost.
  void Put(int row, int col, std::string_view text, uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i) Set(row, col + static_cast<int>(i), {static_cast<uint8_t>(text[i]), attr});
  }
  void Fill(int row, int first_col, int last_col, char ch, uint8_t attr) {
    for (int col = first_col; col <= last_col; ++col) Set(row, col, {static_cast<uint8_t>(ch), attr});
  }
  ModelCell& at(int row, int col) { return cells_[row - 1][col - 1]; }
  const ModelCell& at(int row, int col) const { return cells_[row - 1][col - 1]; }

 private:
  void Set(int row, int col, ModelCell cell) {
    if (row >= 1 && row <= rt::kRows && col >= 1 && col <= rt::kMaxColumns) at(row, col) = cell;
  }
  std::array<std::array<ModelCell, rt::kMaxColumns>, rt::kRows> cells_;
};

// A snapshot .txt (or Harness::ScreenText) read back: the lines before "text", the
// text rows as written (UTF-8) and as cells (one glyph a cell), and the attribute
// rows as hex (text mode only).
struct SnapshotText {
  std::vector<std::string> header;
  std::vector<std::string> lines;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> attrs;
};
SnapshotText ReadSnapshotText(std::string_view txt);

// The cells of a screen, and of a snapshot of an 80-column text screen.
ScreenModel ModelOf(const rt::Screen& screen);
ScreenModel ModelOfSnapshot(std::string_view txt);

// Compares rows first_row..last_row cell by cell; names the first cells that differ.
::testing::AssertionResult SameCells(const ScreenModel& actual, const ScreenModel& expected, int first_row = 1,
                                     int last_row = rt::kRows);

}  // namespace course::testing
