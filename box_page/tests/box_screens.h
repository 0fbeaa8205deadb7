// The 80-column screens the box pages leave, built on the shared screen model from
// the layout tables (box rows and columns, colours, the records each group shows),
// and their cell-by-cell comparison with a headless snapshot (.txt layout).
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "testing/support/screen_model.h"

namespace box_page::testing {

using course::testing::Attribute;
using course::testing::ModelOfSnapshot;
using course::testing::SameCells;
using course::testing::ScreenModel;

// A cleared screen: blanks in `fg` on black.
inline ScreenModel ClearedScreen(int fg) { return ScreenModel(Attribute(fg, 0)); }

// A solid box of full blocks in `colour`, on the black background.
inline void PaintBox(ScreenModel& screen, int top, int left, int bottom, int right, int colour) {
  for (int row = top; row <= bottom; ++row) screen.Fill(row, left, right, '\xDB', Attribute(colour, 0));
}

// The continue prompt, and row 25 from column 40 to 79 blanked in the box colour.
inline void ShowPrompt(ScreenModel& screen, int fg) { screen.Put(25, 60, "Space Bar continues.", Attribute(fg, 0)); }
inline void BlankPromptRow(ScreenModel& screen, int colour) {
  screen.Put(25, 40, std::string(40, ' '), Attribute(colour, 0));
}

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
  ScreenModel screen = ClearedScreen(fg);
  std::vector<ScreenModel> stages;
  if (layout == 1) {
    screen.Put(2, 10, page.shown[0], Attribute(fg, 0));
    screen.Put(3, 10, page.shown[1], Attribute(fg, 0));
  }
  for (size_t g = 0; g < groups.size(); ++g) {
    const Group& group = groups[g];
    if (g > 0) BlankPromptRow(screen, groups[g - 1].colour);
    PaintBox(screen, group.top, group.left, group.bottom, group.right, group.colour);
    if (layout == 1 && g == 3)
      screen.Put(12, 12, page.shown[26] + page.shown[27].substr(0, 2), Attribute(fg, page.colour04));
    for (int r = group.first; r <= group.last; ++r)
      screen.Put(group.text_row + r - group.first, group.text_col, page.shown[static_cast<size_t>(r)],
                 Attribute(fg, group.colour));
    ShowPrompt(screen, fg);
    stages.push_back(screen);
  }
  BlankPromptRow(screen, groups.back().colour);
  stages.push_back(screen);
  return stages;
}

// Every one of the 25 x 80 cells of a snapshot (.txt layout), character and
// attribute, against the model.
inline ::testing::AssertionResult SameScreen(const ScreenModel& expected, const std::string& snapshot) {
  return SameCells(ModelOfSnapshot(snapshot), expected);
}

// Distinct records for a page: each names its number and ends in blanks, so that a
// record shown in the wrong place, or cut short, shows in the comparison.
inline std::string RecordLine(int number) {
  std::string line = "record " + std::to_string(number) + " " + std::string(static_cast<size_t>(number % 9), '=') + "|";
  line.resize(40, ' ');
  return line;
}

}  // namespace box_page::testing
