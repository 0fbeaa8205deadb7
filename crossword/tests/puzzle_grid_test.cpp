// The grid: its box-drawing rows, the junction characters, the numbers and the entry
// lists they give, the start-up screen and the steps before and after the wait.
#include "crossword/tests/crossword_bench.h"

namespace crossword::testing {
namespace {

// Ten answer words, one letter each, so that the word asked for names the index of
// the entry in the combined list: P is the first.
const std::vector<std::string> kLetters = {"P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y"};

// The entries the number prompts accept, as "1A=P 1D=Q": number, direction and the
// answer word asked for. Each probe types a choice and a number and looks whether
// the program then asks for the word.
std::string Entries(const std::vector<std::string>& grid) {
  std::string found;
  for (char direction : {'A', 'D'}) {
    for (char digit = '1'; digit <= '9'; ++digit) {
      Bench b(Page(grid, kLetters), std::string{direction, digit});
      b.Run();
      if (b.h.Row(24).rfind("Type the corresponding word for", 0) != 0) continue;
      if (!found.empty()) found += ' ';
      found += std::string{digit, direction} + "=" + b.h.state.AnswerWord;
    }
  }
  return found;
}

TEST(CrosswordGrid, TheDealExampleIsDrawnAsItsNineRows) {
  Bench b(DealPage());
  b.Run();
  const std::vector<std::string> expected = {
      "  1─┬─┬─2─┐",  //
      "  │ │ │ │ │",  //
      "  ├─┼─┴─┼─┤",  //
      "  │ │   │ │",  //
      "  ├─┤   ├─┤",  //
      "  │ │   │ │",  //
      "  ├─┤   ├─┤",  //
      "  │ │   │ │",  //
      "  └─┘   └─┘",
  };
  for (int row = 1; row <= 9; ++row) EXPECT_EQ(b.Cells(row, 1, 11), expected[row - 1]) << "row " << row;
  // Nothing else of the grid's 45 columns is written, the letters least of all.
  for (int row = 1; row <= 23; ++row)
    EXPECT_EQ(b.Cells(row, row <= 9 ? 12 : 1, 45), std::string(row <= 9 ? 34 : 45, ' ')) << "row " << row;
  // Lines and junctions in Colour03, numbers in Colour07, all on black.
  EXPECT_EQ(b.Attr(1, 4), 14);
  EXPECT_EQ(b.Attr(2, 3), 14);
  EXPECT_EQ(b.Attr(1, 3), 7);
  EXPECT_EQ(b.Attr(1, 9), 7);
}

TEST(CrosswordGrid, TheDealExampleHasOneAcrossAndTwoDownEntries) {
  EXPECT_EQ(Entries({" DEAL", " E  E", " M  A", " O  D"}), "1A=P 1D=Q 2D=R");
}

TEST(CrosswordGrid, JunctionsAndNumbersByTheBarsAndLines) {
  const struct {
    const char* name;
    std::vector<std::string> grid;
    std::vector<std::string> rows;  // screen rows from row 1, from column 1
    const char* entries;
  } cases[] = {
      // The corner both cells share is a cross. The lower cell's corner is "┌" and,
      // with a line above-right of it, it starts an across entry.
      {"corner touch", {"  A", " B"}, {"    1─┐", "    │ │", "  2─┼─┘", "  │ │", "  └─┘"}, "2A=P 1D=Q"},
      // Four plain corners and a number in neither list.
      {"lone cell", {"   X"}, {"      1─┐", "      │ │", "      └─┘"}, ""},
      // The "┬" over the gap in row 2 passes the down test: the bars below it are
      // those of the cells below-left and below-right.
      {"┬ over a gap", {" ABC", " D F"}, {"  1─2─3─┐", "  │ │ │ │", "  4─┼─┼─┤", "  │ │ │ │", "  └─┘ └─┘"},
       "1A=P 4A=Q 1D=R 2D=S 3D=T"},
      // The "├" of a cell whose right neighbour is missing passes the side test: the
      // bar two columns on is that of the cell after the gap. That cell's own "┌"
      // numbers it though it starts nothing.
      {"├ before a gap", {" A", " B C"}, {"  1─┐", "  │ │", "  2─┤ 3─┐", "  │ │ │ │", "  └─┘ └─┘"}, "2A=P 1D=Q"},
      // A cell in grid column 1 has no junction at its left edge and no number.
      {"cell in grid column 1", {"AB"}, {" ─┬─┐", "│ │ │", " ─┴─┘"}, ""},
      // Without an end marker there is no grid: one blank line.
      {"no end marker", {}, {std::string(45, ' '), std::string(45, ' ')}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> page = Page(c.grid, {"P", "Q"});
    if (c.grid.empty()) page[0] = "";  // no ">" record at all
    Bench b(page);
    b.Run();
    for (size_t r = 0; r < c.rows.size(); ++r) {
      const int row = static_cast<int>(r) + 1;
      const std::string expected = c.rows[r];
      const int width = static_cast<int>(rt::cp437::FromUtf8(expected)->size());
      EXPECT_EQ(b.Cells(row, 1, width), expected) << "row " << row;
      EXPECT_EQ(b.Cells(row, width + 1, 45), std::string(static_cast<size_t>(45 - width), ' ')) << "row " << row;
    }
    EXPECT_EQ(Entries(c.grid), c.entries);
  }
}

TEST(CrosswordGrid, StartUpScreenStaysUpThroughTheWait) {
  Bench b(DealPage());  // no keys: the run ends in the wait
  b.h.pc().SetScreenMode(1);
  b.h.state.WaitMode = 1;
  const auto result = b.Run();
  EXPECT_TRUE(result.keys_ran_out);
  const rt::Screen& screen = b.h.pc().screen();
  EXPECT_EQ(screen.mode(), 0);
  EXPECT_EQ(screen.width(), 80);
  EXPECT_EQ(b.h.Row(12), std::string(19, ' ') + "Please wait while the puzzle is created." + std::string(21, ' '));
  EXPECT_FALSE(screen.cursor().visible);
  EXPECT_EQ(screen.cursor().row, 13);  // printed with a line end
  EXPECT_EQ(b.Cells(1, 1, 11), std::string(11, ' '));
}

TEST(CrosswordGrid, AQuitInTheWaitHandsOffWithNothingDrawn) {
  Bench b(DealPage(), "q");
  b.h.state.WaitMode = 3;
  b.h.state.PromptPos = "2539";
  const auto result = b.Run();
  EXPECT_EQ(result.next, "next_program");
  EXPECT_EQ(b.h.state.QuitRequested, -1);
  EXPECT_EQ(b.h.state.WaitMode, 0);
  EXPECT_EQ(b.h.state.PromptPos, "2539");
  EXPECT_EQ(b.h.Row(12).substr(19, 40), "Please wait while the puzzle is created.");
  EXPECT_EQ(b.Cells(1, 1, 11), std::string(11, ' '));
}

TEST(CrosswordGrid, NumLockIsClearedBeforeDrawingSoTheKeypadScrolls) {
  // Keypad 3 is PgDn once Num Lock is off.
  Bench b(DealPage(25), "{KP3}");
  b.h.pc().ToggleNumLock();
  ASSERT_TRUE(b.h.pc().memory().num_lock());
  b.Run();
  EXPECT_FALSE(b.h.pc().memory().num_lock());
  EXPECT_EQ(b.Cells(20, 47, 54), "clue 25 ");
}

}  // namespace
}  // namespace crossword::testing
