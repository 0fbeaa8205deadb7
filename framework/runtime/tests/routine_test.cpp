#include "framework/runtime/routine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/runtime/errors.h"
#include "framework/runtime/lowmem.h"
#include "framework/runtime/screen.h"

namespace rt {
namespace {

// A loaded routine file as the demo has it: the two entry names, 8 bytes apart, in a
// 102-byte buffer.
std::vector<uint8_t> RoutineFile() {
  std::vector<uint8_t> buffer(102, 0x90);
  std::memcpy(buffer.data(), kScrollUpEntry, 8);
  std::memcpy(buffer.data() + 8, kScrollDownEntry, 8);
  return buffer;
}

// A course's own machine-code routine: bytes that mean nothing to this runtime.
std::vector<uint8_t> MachineCodeFile() {
  std::vector<uint8_t> buffer(102, 0);
  std::fill_n(buffer.begin(), 16, uint8_t{0xCB});
  return buffer;
}

// Every cell tells where it was: its character the row, its attribute the column.
Cell Original(int row, int col) {
  return {static_cast<uint8_t>('A' + row - 1), static_cast<uint8_t>(col)};
}

// An 80-column text screen whose cells are all different, and its low memory.
class TextScreen {
 public:
  TextScreen() : screen(memory) {
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kMaxColumns; ++c) screen.cell(r, c) = Original(r, c);
    }
  }

  // The parameter block, rows and columns from 0.
  void SetParameters(int lines, int top, int left, int bottom, int right, int attr) {
    const int values[] = {lines, top, left, bottom, right, attr};
    for (uint32_t i = 0; i < 6; ++i) memory.Poke(kScrollParameters + i, static_cast<uint8_t>(values[i]));
  }

  // The cell (1-based) expected after moving rows [top, bottom] x [left, right]
  // (0-based) by `lines` (up > 0), vacated lines blank in `attr`.
  static Cell Expected(int row, int col, int top, int left, int bottom, int right, int lines,
                       uint8_t attr) {
    const int r = row - 1, c = col - 1;
    if (r < top || r > bottom || c < left || c > right) return Original(row, col);
    const int from = r + lines;
    if (from < top || from > bottom) return {' ', attr};
    return Original(from + 1, col);
  }

  void ExpectScreen(int top, int left, int bottom, int right, int lines, uint8_t attr) {
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kMaxColumns; ++c) {
        const Cell want = Expected(r, c, top, left, bottom, right, lines, attr);
        const Cell& got = screen.cell(r, c);
        ASSERT_TRUE(got.ch == want.ch && got.attr == want.attr) << "row " << r << " col " << c;
      }
    }
  }

  void ExpectUntouched() { ExpectScreen(0, 0, -1, -1, 0, 0); }

  LowMemory memory;
  Screen screen;
};

struct ScrollCase {
  int offset;
  int lines;  // as the parameter block holds it
  int top, left, bottom, right;
  uint8_t attr;
  int shift;  // up > 0, down < 0
};

TEST(Routine, EachEntryScrollsOnlyItsRectangle) {
  const ScrollCase cases[] = {
      {0, 1, 1, 46, 19, 78, 7, 1},     // the crossword's clue window, up
      {8, 1, 1, 46, 19, 78, 7, -1},    // and down
      {0, 3, 5, 0, 9, 10, 0x1F, 3},
      {8, 2, 0, 70, 24, 79, 0x70, -2}, // to the screen's edges
      {0, 9, 2, 2, 4, 4, 0x07, 9},     // more lines than the rectangle: all blank
  };
  for (const auto& routine : {RoutineFile(), MachineCodeFile(), std::vector<uint8_t>(102, 0)}) {
    for (const ScrollCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "first byte " << int{routine[0]} << " offset " << c.offset << " lines "
                                      << c.lines);
      TextScreen fresh;
      fresh.SetParameters(c.lines, c.top, c.left, c.bottom, c.right, c.attr);
      CallRoutine(routine, c.offset, fresh.screen, fresh.memory);
      fresh.ExpectScreen(c.top, c.left, c.bottom, c.right, c.shift, c.attr);
    }
  }
}

TEST(Routine, AnOffsetWithoutAnEntryIsRefused) {
  TextScreen t;
  t.SetParameters(1, 1, 46, 19, 78, 7);
  const std::vector<uint8_t> up_only(kScrollUpEntry, kScrollUpEntry + 8);
  const std::pair<std::vector<uint8_t>, int> cases[] = {
      {{}, 0},         {RoutineFile(), 4}, {RoutineFile(), 16}, {RoutineFile(), -8},
      {RoutineFile(), 1}, {MachineCodeFile(), 2}, {up_only, 8},
  };
  for (const auto& [buffer, offset] : cases) {
    try {
      CallRoutine(buffer, offset, t.screen, t.memory);
      ADD_FAILURE() << "size " << buffer.size() << " offset " << offset;
    } catch (const RuntimeError& e) {
      EXPECT_STREQ(e.what(), msg::kIllegalFunctionCall);
    }
  }
  t.ExpectUntouched();
}

TEST(Routine, ARectangleOffTheTextScreenIsRefused) {
  TextScreen t;
  const int rectangles[][4] = {
      {1, 46, 25, 78}, {1, 46, 19, 80}, {10, 0, 9, 5}, {0, 10, 5, 9},
  };
  for (const auto& r : rectangles) {
    t.SetParameters(1, r[0], r[1], r[2], r[3], 7);
    try {
      CallRoutine(RoutineFile(), 0, t.screen, t.memory);
      ADD_FAILURE() << r[0] << " " << r[1] << " " << r[2] << " " << r[3];
    } catch (const RuntimeError& e) {
      EXPECT_STREQ(e.what(), msg::kIllegalFunctionCall);
    }
  }
  t.ExpectUntouched();

  // In 40 columns the clue window's columns are off the screen.
  t.screen.SetWidth(40);
  t.SetParameters(1, 1, 46, 19, 78, 7);
  EXPECT_THROW(CallRoutine(RoutineFile(), 0, t.screen, t.memory), RuntimeError);
  t.screen.SetMode(1);
  t.SetParameters(1, 0, 0, 5, 5, 7);
  EXPECT_THROW(CallRoutine(RoutineFile(), 0, t.screen, t.memory), RuntimeError);
}

}  // namespace
}  // namespace rt
