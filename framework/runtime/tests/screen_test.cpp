/*
 * Checks the text and graphics screen through its public calls: printing, wrapping, scrolling,
 * cursor, modes, colours and clearing. Tests set up a known picture, make a call, then read back
 * cells, pixels, cursor or colours, and refused calls must throw and leave the state as it was. A
 * recurring subject is the wrap after the last column, which happens at once on rows 1 to 24 but
 * waits on row 25 until more output needs it. Rectangle scrolling is compared with a cell-by-cell
 * model, and the last test requires the revision to grow with each listed change.
 */
#include "framework/runtime/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/runtime/errors.h"
#include "framework/runtime/font.h"
#include "framework/runtime/lowmem.h"

namespace rt {
namespace {

// Googletest builds a new fixture for each test, so a test starts with an 80-column text screen.
// Loops within one test share that screen and must reset it themselves, which SetWidth does by
// clearing it and homing the cursor.
class ScreenTest : public ::testing::Test {
 protected:
  // The characters of a text row, as wide as the screen.
  std::string Row(int row) const {
    std::string text;
    for (int col = 1; col <= screen.width(); ++col) text.push_back(static_cast<char>(screen.cell(row, col).ch));
    return text;
  }
  // Marks every row with its own letter in column 1, so that a scroll shows.
  void MarkRows() {
    // Row 1 gets 'a', row 24 'x' and row 25 'y'. After one scroll row 1 shows 'b' and row 24 'y';
    // after two, row 1 would show 'c'.
    for (int row = 1; row <= kRows; ++row) screen.cell(row, 1).ch = static_cast<uint8_t>('a' + row - 1);
  }
  void ExpectCursor(int row, int col) const {
    EXPECT_EQ(screen.cursor().row, row);
    EXPECT_EQ(screen.cursor().col, col);
  }
  // Whether text cell (row, col) of the graphics screen shows exactly the glyph of
  // `ch` in `ink`, with every other pixel 0.
  bool CellShows(int row, int col, unsigned char ch, int ink) const {
    const uint8_t* glyph = font::Glyph8x8(ch);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // A glyph has one byte per pixel row with the leftmost pixel in the high bit. Cell (3, 5)
        // covers x 32 to 39 and y 16 to 23.
        const int expected = (glyph[y] & (0x80 >> x)) ? ink : 0;
        if (screen.pixel((col - 1) * 8 + x, (row - 1) * 8 + y) != expected) return false;
      }
    return true;
  }

  // Must stay ahead of screen: members are built in this order, and the screen reads its graphics
  // text colour from this memory.
  LowMemory memory;
  Screen screen{memory};
};

// Writing text.

TEST_F(ScreenTest, WritesAtTheCursorInTheCurrentAttribute) {
  screen.SetColours(14, 1, std::nullopt);
  screen.MoveCursor(3, 5);
  screen.Print("Hi", false);
  EXPECT_EQ(screen.cell(3, 5).ch, 'H');
  EXPECT_EQ(screen.cell(3, 6).ch, 'i');
  // Background 1 in the high nibble and foreground 14 in the low one give 0x1E.
  EXPECT_EQ(screen.cell(3, 6).attr, 0x1E);
  EXPECT_EQ(screen.cell(3, 7).attr, 0x07);  // untouched
  ExpectCursor(3, 7);
}

TEST_F(ScreenTest, AttributeHoldsBlinkBackgroundModulo8AndForeground) {
  // Foreground 18 is 16 + 2, so it sets the blink bit and colour 2; background 9 % 8 leaves 1.
  // Together they make 0x92.
  screen.SetColours(18, 9, std::nullopt);
  screen.Print("x", false);
  EXPECT_EQ(screen.cell(1, 1).attr, 0x80 | 0x10 | 0x02);
}

TEST_F(ScreenTest, WrapAfterTheLastColumnIsImmediateOnRows1To24) {
  for (int width : {80, 40}) {
    SCOPED_TRACE(width);
    screen.SetWidth(width);
    // Marked only after SetWidth, which clears the screen and would wipe the letters.
    MarkRows();
    screen.MoveCursor(24, width - 1);
    // 'y' lands in the last column but one and 'z' in the last. The cursor is then on row 25
    // already, without a further character.
    screen.Print("yz", false);
    EXPECT_EQ(screen.cell(24, width).ch, 'z');
    ExpectCursor(25, 1);
    EXPECT_EQ(screen.cell(1, 1).ch, 'a');  // no scroll
  }
}

TEST_F(ScreenTest, WrapOnRow25WaitsSoTwoBlanksAtColumn79DoNotScroll) {
  for (int width : {80, 40}) {
    SCOPED_TRACE(width);
    screen.SetWidth(width);
    MarkRows();
    screen.MoveCursor(25, width - 1);
    screen.Print("  ", false);
    EXPECT_EQ(screen.cell(1, 1).ch, 'a');
    EXPECT_EQ(screen.cell(25, 1).ch, 'y');
    // While the wrap waits, the cursor still reports the last column, the same position as before
    // the second blank was written.
    ExpectCursor(25, width);

    // The next character performs the waiting wrap: one scroll, then the character.
    screen.Print("Q", false);
    EXPECT_EQ(screen.cell(1, 1).ch, 'b');
    EXPECT_EQ(screen.cell(24, 1).ch, 'y');
    EXPECT_EQ(screen.cell(25, 1).ch, 'Q');
    ExpectCursor(25, 2);
  }
}

TEST_F(ScreenTest, WaitingWrapFollowedByLineEndScrollsOnce) {
  MarkRows();
  screen.MoveCursor(25, 79);
  screen.Print("  ", false);
  // The line end uses up the waiting wrap instead of adding to it. Two scrolls would leave 'c' in
  // row 1 and a blank row 24.
  screen.Print("", true);
  EXPECT_EQ(screen.cell(1, 1).ch, 'b');
  EXPECT_EQ(screen.cell(24, 1).ch, 'y');
  ExpectCursor(25, 1);
}

TEST_F(ScreenTest, LineEndOnRow25ScrollsWithANewRowInTheCurrentAttribute) {
  MarkRows();
  // Sits left of the cursor on the bottom row, to show that the line end carries the whole row up
  // to row 24.
  screen.cell(25, 2).ch = 'Z';
  screen.SetColours(15, 1, std::nullopt);
  screen.MoveCursor(25, 3);
  screen.Print("", true);
  EXPECT_EQ(screen.cell(1, 1).ch, 'b');
  EXPECT_EQ(screen.cell(24, 2).ch, 'Z');
  EXPECT_EQ(Row(25), std::string(80, ' '));
  for (int col = 1; col <= 80; ++col) ASSERT_EQ(screen.cell(25, col).attr, 0x1F) << col;
  ExpectCursor(25, 1);
}

TEST_F(ScreenTest, LineEndMovesToColumn1OfTheNextRow) {
  screen.MoveCursor(3, 5);
  screen.Print("ab", true);
  ExpectCursor(4, 1);
}

// A line that fills the row exactly, followed by a line end, advances one row,
// whether the line end comes with the text or in a later call.
TEST_F(ScreenTest, FullLinePlusLineEndAdvancesOneRow) {
  // The field separate sends the line end in its own Print call. From row 3 the full line wraps to
  // (4, 1) and the line end then stays there; from row 25 the wrap and the line end together cost
  // one scroll.
  const struct { int width; int row; bool separate; int row_after; bool scrolled; } cases[] = {
      {80, 3, false, 4, false}, {80, 3, true, 4, false}, {40, 3, false, 4, false},
      {80, 25, false, 25, true}, {40, 25, true, 25, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " columns, row " << c.row << (c.separate ? ", separate" : ""));
    screen.SetWidth(c.width);
    MarkRows();
    screen.MoveCursor(c.row, 1);
    const std::string line(c.width, '=');
    if (c.separate) {
      screen.Print(line, false);
      screen.Print("", true);
    } else {
      screen.Print(line, true);
    }
    ExpectCursor(c.row_after, 1);
    EXPECT_EQ(screen.cell(1, 1).ch, c.scrolled ? 'b' : 'a');
    // After a scroll the line printed on row 25 is found on row 24.
    EXPECT_EQ(Row(c.scrolled ? 24 : c.row), line);
  }
}

TEST_F(ScreenTest, OnlyTheFirstLineEndAfterAWrapIsAbsorbed) {
  screen.MoveCursor(3, 1);
  // The wrap has moved to row 4 and absorbs this line end, so the next one moves on to row 5.
  screen.Print(std::string(80, '='), true);
  screen.Print("", true);
  ExpectCursor(5, 1);
}

TEST_F(ScreenTest, Code28MovesRightWithoutWritingAndWrapsLikeText) {
  // A row of the crossword's clue frame: the window's inside keeps what it shows.
  for (int col = 47; col <= 79; ++col) screen.cell(2, col).ch = 'x';
  screen.MoveCursor(2, 46);
  // The 35 characters fill columns 46 to 80: a border, 33 moves over columns 47 to 79, and a
  // border in the last column that wraps to (3, 1).
  screen.Print("\xB3" + std::string(33, '\x1C') + "\xB3", false);
  EXPECT_EQ(screen.cell(2, 46).ch, 0xB3);
  EXPECT_EQ(screen.cell(2, 80).ch, 0xB3);
  // substr counts from 0, so offset 46 is column 47.
  EXPECT_EQ(Row(2).substr(46, 33), std::string(33, 'x'));
  ExpectCursor(3, 1);

  MarkRows();
  screen.MoveCursor(25, 80);
  // Moving right from the last cell leaves a wrap waiting, just as a written character does, so
  // nothing scrolls yet.
  screen.Print("\x1C", false);
  EXPECT_EQ(screen.cell(1, 1).ch, 'a');
  ExpectCursor(25, 80);
}

TEST_F(ScreenTest, ControlCodesOtherThan28AreDrawnAsGlyphs) {
  // The explicit length keeps the zero byte; without it the string would end after three
  // characters.
  screen.Print(std::string("\x07\x0D\x0A\x00\x1B", 5), false);
  EXPECT_EQ(Row(1).substr(0, 5), std::string("\x07\x0D\x0A\x00\x1B", 5));
  ExpectCursor(1, 6);
}

// The cursor.

TEST_F(ScreenTest, MoveCursorKeepsOmittedValuesAndRefusesPositionsOffTheScreen) {
  screen.MoveCursor(10, 20);
  screen.MoveCursor(std::nullopt, 30);
  ExpectCursor(10, 30);
  screen.MoveCursor(12, std::nullopt);
  ExpectCursor(12, 30);

  const struct { int width; int row; int col; } refused[] = {
      {80, 0, 1}, {80, 26, 1}, {80, 1, 0}, {80, 1, 81}, {40, 1, 41}, {40, -1, 1},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(testing::Message() << c.width << ": " << c.row << "," << c.col);
    screen.SetWidth(c.width);
    // Placed again on each pass because SetWidth homes the cursor; a refused move must leave it
    // here.
    screen.MoveCursor(5, 5);
    EXPECT_THROW(screen.MoveCursor(c.row, c.col), RuntimeError);
    ExpectCursor(5, 5);
  }
  screen.SetMode(1);
  EXPECT_THROW(screen.MoveCursor(1, 41), RuntimeError);
  // The last cell of the graphics screen is still a legal position, so this must not throw.
  screen.MoveCursor(25, 40);
}

TEST_F(ScreenTest, MoveCursorCancelsAWaitingWrap) {
  MarkRows();
  screen.MoveCursor(25, 80);
  screen.Print("!", false);
  screen.MoveCursor(10, 1);
  // If the wrap were still waiting, this text would scroll the screen first and row 1 would no
  // longer show 'a'.
  screen.Print("k", true);
  EXPECT_EQ(screen.cell(1, 1).ch, 'a');
  ExpectCursor(11, 1);
}

TEST_F(ScreenTest, CursorShapeIsValidated) {
  screen.SetCursorShape(1, 0, 7);
  EXPECT_TRUE(screen.cursor().visible);
  EXPECT_EQ(screen.cursor().first_line, 0);
  EXPECT_EQ(screen.cursor().last_line, 7);
  // The omitted first line keeps its 0, and 31 is the highest line accepted.
  screen.SetCursorShape(0, std::nullopt, 31);
  EXPECT_FALSE(screen.cursor().visible);
  EXPECT_EQ(screen.cursor().first_line, 0);
  EXPECT_EQ(screen.cursor().last_line, 31);

  const struct { std::optional<int> visible, first, last; } refused[] = {
      {2, {}, {}}, {-1, {}, {}}, {{}, 32, {}}, {{}, -1, {}}, {{}, {}, 32}, {1, 0, 40},
  };
  for (const auto& c : refused) {
    EXPECT_THROW(screen.SetCursorShape(c.visible, c.first, c.last), RuntimeError);
    // The last case, {1, 0, 40}, has a valid visible value and first line, so a call that applied
    // values before checking them all would turn the cursor on here.
    EXPECT_FALSE(screen.cursor().visible);
    EXPECT_EQ(screen.cursor().last_line, 31);
  }
}

// Modes and colours.

TEST_F(ScreenTest, SwitchToGraphicsClearsAndSetsItsDefaults) {
  // Values unlike the graphics defaults, so that the reset by SetMode shows.
  screen.SetColours(14, 1, 3);
  screen.MoveCursor(5, 5);
  memory.Poke(kGraphicsTextColourCell, 1);
  screen.SetMode(1);
  EXPECT_EQ(screen.mode(), 1);
  EXPECT_EQ(screen.width(), 40);
  EXPECT_EQ(screen.background(), 0);
  EXPECT_EQ(screen.palette(), 1);
  EXPECT_EQ(screen.border(), 0);                // the border shows the background
  EXPECT_EQ(screen.graphics_text_colour(), 1);  // set before the switch, kept
  ExpectCursor(1, 1);

  // The same mode again changes nothing.
  screen.pixels()[100] = 2;
  // Background 4 and palette 0 differ from the defaults 0 and 1, so a repeated switch that reset
  // anything would be noticed.
  screen.SetColours(4, 0, std::nullopt);
  memory.Poke(kGraphicsTextColourCell, 2);
  screen.SetMode(1);
  EXPECT_EQ(screen.pixel(100, 0), 2);
  EXPECT_EQ(screen.background(), 4);
  EXPECT_EQ(screen.palette(), 0);
  EXPECT_EQ(screen.graphics_text_colour(), 2);
}

TEST_F(ScreenTest, SwitchToTextClearsInLightGreyAndKeepsTheLastWidth) {
  screen.SetWidth(40);
  screen.SetColours(14, 1, 3);
  screen.SetMode(1);
  screen.pixels()[0] = 3;
  screen.SetMode(0);
  EXPECT_EQ(screen.width(), 40);
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_EQ(screen.text_background(), 0);
  EXPECT_EQ(screen.border(), 0);
  // Covers all 80 columns although the width is 40, so the cells beyond the visible width must be
  // reset as well.
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kMaxColumns; ++col) ASSERT_EQ(screen.cell(row, col).attr, 0x07);
  // Nothing of the old picture comes back with the next switch.
  screen.SetMode(1);
  EXPECT_EQ(screen.pixel(0, 0), 0);
}

TEST_F(ScreenTest, SetModeRefusesOtherModes) {
  EXPECT_THROW(screen.SetMode(2), RuntimeError);
  EXPECT_THROW(screen.SetMode(-1), RuntimeError);
  EXPECT_EQ(screen.mode(), 0);
}

TEST_F(ScreenTest, SetWidthClearsAndAllowsOnly40In320x200) {
  screen.Print("abc", false);
  // Setting the width already in use still clears the screen, unlike setting the mode already in
  // use.
  screen.SetWidth(80);
  EXPECT_EQ(screen.cell(1, 1).ch, ' ');
  ExpectCursor(1, 1);
  EXPECT_THROW(screen.SetWidth(60), RuntimeError);
  screen.SetMode(1);
  EXPECT_THROW(screen.SetWidth(80), RuntimeError);
  screen.SetWidth(40);
  EXPECT_EQ(screen.width(), 40);
}

TEST_F(ScreenTest, TextColoursAreCheckedBeforeAnythingChanges) {
  // The highest values accepted for foreground, background and border.
  screen.SetColours(31, 15, 15);
  EXPECT_EQ(screen.foreground(), 31);
  screen.SetColours(5, std::nullopt, std::nullopt);  // one argument: foreground only
  EXPECT_EQ(screen.foreground(), 5);
  EXPECT_EQ(screen.text_background(), 15);
  EXPECT_EQ(screen.border(), 15);

  const struct { std::optional<int> a, b, c; } refused[] = {
      {32, {}, {}}, {-1, {}, {}}, {1, 16, {}}, {1, -1, {}}, {1, 2, 16}, {{}, {}, -1},
  };
  for (const auto& c : refused) {
    EXPECT_THROW(screen.SetColours(c.a, c.b, c.c), RuntimeError);
    // Cases such as {1, 2, 16} fail only on the last argument; the earlier valid ones must not
    // have been stored.
    EXPECT_EQ(screen.foreground(), 5);
    EXPECT_EQ(screen.text_background(), 15);
    EXPECT_EQ(screen.border(), 15);
  }
}

TEST_F(ScreenTest, GraphicsColoursAreBackgroundModulo16AndPaletteParity) {
  screen.SetMode(1);
  // 19 % 16 gives background 3, and the odd 1 selects palette 1. The even 4 below selects palette
  // 0 while the omitted background stays.
  screen.SetColours(19, 1, std::nullopt);
  EXPECT_EQ(screen.background(), 3);
  EXPECT_EQ(screen.palette(), 1);
  screen.SetColours(std::nullopt, 4, std::nullopt);
  EXPECT_EQ(screen.background(), 3);
  EXPECT_EQ(screen.palette(), 0);
  screen.SetColours(0, 0, 1);  // the third argument is accepted and ignored
  EXPECT_EQ(screen.background(), 0);
  EXPECT_EQ(screen.palette(), 0);
  EXPECT_EQ(screen.border(), 0);

  // Arguments run from 0 to 255 before the reduction, and the ignored third one is still checked,
  // as {1, 1, -1} shows.
  const struct { std::optional<int> a, b, c; } refused[] = {
      {-1, {}, {}}, {256, {}, {}}, {1, -1, {}}, {1, 256, {}}, {1, 1, -1},
  };
  for (const auto& c : refused) {
    EXPECT_THROW(screen.SetColours(c.a, c.b, c.c), RuntimeError);
    EXPECT_EQ(screen.background(), 0);
    EXPECT_EQ(screen.palette(), 0);
  }
}

TEST_F(ScreenTest, ClearBlanksInTheCurrentAttributeAndHomesTheCursor) {
  screen.Print("text", false);
  screen.SetColours(2, 4, std::nullopt);
  screen.MoveCursor(9, 9);
  screen.Clear();
  ExpectCursor(1, 1);
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kMaxColumns; ++col) {
      ASSERT_EQ(screen.cell(row, col).ch, ' ');
      // Background 4 and foreground 2 give 0x42.
      ASSERT_EQ(screen.cell(row, col).attr, 0x42);
    }

  screen.SetMode(1);
  std::fill_n(screen.pixels(), kPixelWidth * kPixelHeight, uint8_t{2});
  screen.Clear();
  for (int i = 0; i < kPixelWidth * kPixelHeight; ++i) ASSERT_EQ(screen.pixels()[i], 0) << i;
}

// Text in the 320x200 mode.

TEST_F(ScreenTest, GraphicsTextReplacesWholeCellsSoABlankClearsACell) {
  screen.SetMode(1);
  // A fill of 2 makes it visible that the glyph's unset pixels are written as 0 rather than left
  // alone.
  std::fill_n(screen.pixels(), kPixelWidth * kPixelHeight, uint8_t{2});
  memory.Poke(kGraphicsTextColourCell, 1);
  screen.MoveCursor(3, 5);
  screen.Print("A", false);
  EXPECT_TRUE(CellShows(3, 5, 'A', 1));
  EXPECT_EQ(screen.pixel(8 * 5, 8 * 2), 2);  // the next cell is untouched
  ExpectCursor(3, 6);

  screen.MoveCursor(3, 5);
  screen.Print(" ", false);
  EXPECT_TRUE(CellShows(3, 5, ' ', 1));
}

TEST_F(ScreenTest, GraphicsTextColourComesFromLowMemoryMaskedTo0To3) {
  screen.SetMode(1);
  memory.Poke(kGraphicsTextColourCell, 6);
  // 6 & 3 is 2.
  EXPECT_EQ(screen.graphics_text_colour(), 2);
  screen.Print("\xDB", false);  // the full block
  EXPECT_TRUE(CellShows(1, 1, 0xDB, 2));
}

TEST_F(ScreenTest, GraphicsLineEndOnRow25ScrollsEightPixelRows) {
  screen.SetMode(1);
  screen.pixels()[8 * kPixelWidth + 3] = 2;    // pixel (3, 8): text row 2
  screen.pixels()[199 * kPixelWidth + 7] = 1;  // pixel (7, 199): text row 25
  screen.MoveCursor(25, 1);
  screen.Print("", true);
  // Both marks move up by 8: y 8 becomes 0 and y 199 becomes 191, leaving rows 192 to 199 blank.
  EXPECT_EQ(screen.pixel(3, 0), 2);
  EXPECT_EQ(screen.pixel(7, 191), 1);
  for (int y = 192; y < kPixelHeight; ++y)
    for (int x = 0; x < kPixelWidth; ++x) ASSERT_EQ(screen.pixel(x, y), 0) << x << "," << y;
  ExpectCursor(25, 1);
}

TEST_F(ScreenTest, GraphicsPromptBlankingAt2539DoesNotScroll) {
  screen.SetMode(1);
  screen.pixels()[0] = 3;
  screen.MoveCursor(25, 39);
  // The blanks take columns 39 and 40, and the wrap on row 25 waits as in text mode, so the mark
  // at the top stays.
  screen.Print("  ", false);
  EXPECT_EQ(screen.pixel(0, 0), 3);
  ExpectCursor(25, 40);
}

// Scrolling a rectangle.

class ScrollRectTest : public ScreenTest {
 protected:
  // Every cell its own character and attribute.
  void SetUp() override {
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kMaxColumns; ++col)
        screen.cell(row, col) = Cell{Code(row, col), static_cast<uint8_t>(row)};
  }
  // Codes run from 33 to 122 and so never equal the blank, 32. They repeat nine rows apart, since
  // 9 * 80 is a multiple of 90, but the attribute holds the row and tells such cells apart.
  static uint8_t Code(int row, int col) { return static_cast<uint8_t>(33 + (row * 80 + col) % 90); }

  // The screen after moving rows [top, bottom] x cols [left, right] (from 0) by
  // `lines`, worked out cell by cell.
  void ExpectScrolled(int top, int left, int bottom, int right, int lines, uint8_t attr) {
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kMaxColumns; ++col) {
        const int r = row - 1, c = col - 1;
        Cell expected{Code(row, col), static_cast<uint8_t>(row)};
        if (r >= top && r <= bottom && c >= left && c <= right) {
          const int from = r + lines;
          // The 1 added to from turns the 0-based row into the 1-based one that Code and the
          // attribute use.
          expected = (from >= top && from <= bottom) ? Cell{Code(from + 1, col), static_cast<uint8_t>(from + 1)}
                                                     : Cell{' ', attr};
        }
        ASSERT_EQ(screen.cell(row, col).ch, expected.ch) << row << "," << col;
        ASSERT_EQ(screen.cell(row, col).attr, expected.attr) << row << "," << col;
      }
  }
};

TEST_F(ScrollRectTest, MovesOnlyTheCellsOfItsRectangle) {
  const struct { int top, left, bottom, right, lines; } cases[] = {
      {1, 46, 19, 78, 1},    // the crossword's clue window, forward
      {1, 46, 19, 78, -1},   // and back
      {0, 0, 24, 79, 3},
      {5, 10, 5, 20, 1},     // a single row is blanked
      {2, 2, 6, 6, -5},      // by the height: all blank
      {2, 2, 6, 6, 40},      // by more than the height
      {2, 2, 6, 6, 0},       // nothing moves
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.top << "," << c.left << "-" << c.bottom << "," << c.right << " by "
                                    << c.lines);
    // Refills the screen, which the previous case has scrolled.
    SetUp();
    screen.ScrollRect(c.top, c.left, c.bottom, c.right, c.lines, 0x07);
    ExpectScrolled(c.top, c.left, c.bottom, c.right, c.lines, 0x07);
  }
}

TEST_F(ScrollRectTest, FarEdgesAreClippedToTheScreen) {
  screen.ScrollRect(20, 70, 40, 200, 1, 0x1F);
  // Bottom 40 and right 200 act as 24 and 79, the last row and column.
  ExpectScrolled(20, 70, 24, 79, 1, 0x1F);
}

TEST_F(ScrollRectTest, RefusesRectanglesOffTheScreenAndGraphicsMode) {
  // Only far edges are clipped: a top or left edge off the screen, or a rectangle whose edges are
  // reversed, is refused.
  const struct { int top, left, bottom, right; } refused[] = {
      {-1, 0, 5, 5}, {0, -1, 5, 5}, {25, 0, 30, 5}, {0, 80, 5, 90}, {6, 0, 5, 5}, {0, 6, 5, 5},
  };
  for (const auto& c : refused) EXPECT_THROW(screen.ScrollRect(c.top, c.left, c.bottom, c.right, 1, 7), RuntimeError);
  ExpectScrolled(0, 0, 0, 0, 0, 0);  // nothing changed

  screen.SetWidth(40);
  // Column 40, counted from 0, is the first one off a 40-column screen.
  EXPECT_THROW(screen.ScrollRect(0, 40, 5, 45, 1, 7), RuntimeError);
  screen.SetMode(1);
  EXPECT_THROW(screen.ScrollRect(0, 0, 5, 5, 1, 7), RuntimeError);
}

// Hosts present the screen only when its revision changes.
TEST_F(ScreenTest, EveryChangeTouchesTheScreen) {
  // The changes run in this order on one screen: ScrollRect must precede SetMode(1), because
  // graphics mode refuses it, and the graphics Print must follow it.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"Print", [&] { screen.Print("a", false); }},
      {"line end", [&] { screen.Print("", true); }},
      {"MoveCursor", [&] { screen.MoveCursor(3, 3); }},
      {"SetCursorShape", [&] { screen.SetCursorShape(1, std::nullopt, std::nullopt); }},
      {"SetColours", [&] { screen.SetColours(2, std::nullopt, std::nullopt); }},
      {"Clear", [&] { screen.Clear(); }},
      {"SetWidth", [&] { screen.SetWidth(40); }},
      {"ScrollRect", [&] { screen.ScrollRect(0, 0, 3, 3, 1, 7); }},
      {"SetMode", [&] { screen.SetMode(1); }},
      {"graphics Print", [&] { screen.Print("a", false); }},
  };
  for (const auto& [name, change] : changes) {
    const uint64_t before = screen.revision();
    change();
    // The revision only has to grow; by how much is left open.
    EXPECT_GT(screen.revision(), before) << name;
  }
}

}  // namespace
}  // namespace rt
