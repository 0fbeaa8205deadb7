// The clue window: its frame, the first filling, the hint, and scrolling through the
// routine loaded from "scroll.bin".
#include "crossword/tests/crossword_bench.h"

namespace crossword::testing {
namespace {

// The window's inside, rows 2 to 20, columns 47 to 79.
std::string WindowText(Bench& b) {
  std::string text;
  for (int row = 2; row <= 20; ++row) text += b.Cells(row, 47, 79) + "\n";
  return text;
}

// The window as it shows clue records first .. first + 18: a heading without its
// "<" and with column 79 blank, a clue line's first 33 characters.
std::string WindowShowing(int first) {
  std::string text;
  for (int n = first; n < first + 19; ++n) {
    const std::string record = ClueRecord(n);
    text += (record[0] == '<' ? record.substr(1, 32) + " " : record.substr(0, 33)) + "\n";
  }
  return text;
}

std::string FrameRow(const char* left, const char* right) {
  std::string row = left;
  for (int i = 0; i < 33; ++i) row += "─";
  return row + right;
}

TEST(CrosswordClues, FrameFirstFillingAndHint) {
  Bench b(DealPage(25));
  b.Run();
  EXPECT_EQ(b.Cells(1, 46, 80), FrameRow("┌", "┐"));
  EXPECT_EQ(b.Cells(21, 46, 80), FrameRow("└", "┘"));
  for (int row = 1; row <= 21; ++row) {
    EXPECT_EQ(b.Attr(row, 46), 4) << row;
    EXPECT_EQ(b.Attr(row, 80), 4) << row;
    if (row > 1 && row < 21) {
      EXPECT_EQ(b.Cells(row, 46, 46) + b.Cells(row, 80, 80), "││") << row;
    }
  }
  EXPECT_EQ(WindowText(b), WindowShowing(1));
  // Headings in Colour13, clue lines in Colour02, on black; a heading's column 79
  // keeps the blank of the grid row printed across the whole screen row (Colour03).
  EXPECT_EQ(b.Attr(2, 47), 13);
  EXPECT_EQ(b.Attr(2, 78), 13);
  EXPECT_EQ(b.Attr(2, 79), 14);
  EXPECT_EQ(b.Attr(3, 47), 2);
  EXPECT_EQ(b.Attr(3, 79), 2);
  EXPECT_EQ(b.Cells(22, 46, 80), " Use arrow keys, PgUp, and PgDn    ");
  EXPECT_EQ(b.Cells(23, 46, 80), " to scroll clues.                  ");
  EXPECT_EQ(b.Attr(22, 47), 13);
}

TEST(CrosswordClues, NineteenCluesFillTheWindowAndNothingScrolls) {
  Bench b(DealPage(19), "{PgDn}{Down}{Up}{PgUp}");
  b.Run();
  EXPECT_EQ(WindowText(b), WindowShowing(1));
}

TEST(CrosswordClues, TwentyFiveCluesScrollSixLinesAtMost) {
  const struct {
    const char* keys;
    int first;  // the clue record on row 2 afterwards
  } cases[] = {
      {"{PgDn}", 7},                     // stops with the last record on row 20
      {"{PgDn}{Down}{PgDn}", 7},         // nothing further
      {"{PgDn}{PgUp}", 1},               // back to the top
      {"{PgDn}{Up}{Up}", 5},
      {"{Down}{Down}{Up}", 2},
      {"{Down}{PgDn}", 7},
      {"{Up}{PgUp}", 1},                 // at the top already
      {"{Left}{Right}{Home}{End}{Ins}{Del}{F1}{F10}", 1},  // not scrolling keys
  };
  for (const auto& c : cases) {
    Bench b(DealPage(25), c.keys);
    b.Run();
    EXPECT_EQ(WindowText(b), WindowShowing(c.first)) << c.keys;
  }
}

TEST(CrosswordClues, LinesScrolledInTakeThePromptBackground) {
  Bench down(DealPage(25), "{PgDn}");
  down.Run();
  // Records 20 to 25 came in at the bottom during the answer loop, on Colour08;
  // record 19 was shown by the first filling, on black.
  for (int row = 15; row <= 20; ++row) EXPECT_EQ(down.Background(row, 47), 1) << row;
  EXPECT_EQ(down.Background(14, 47), 0);
  EXPECT_EQ(down.Foreground(20, 47), 2);
  // Heading 22 came in on row 17: its column 79 is the routine's blank, light grey on
  // black.
  EXPECT_EQ(down.Cells(17, 47, 56), "HEADING 22");
  EXPECT_EQ(down.Foreground(17, 47), 13);
  EXPECT_EQ(down.Cells(17, 79, 79), " ");
  EXPECT_EQ(down.Attr(17, 79), 7);
  EXPECT_EQ(down.Background(17, 78), 1);

  Bench back(DealPage(25), "{PgDn}{PgUp}");
  back.Run();
  // Heading 1 came back in at the top.
  EXPECT_EQ(back.Cells(2, 47, 56), "HEADING 01");
  EXPECT_EQ(back.Background(2, 47), 1);
  EXPECT_EQ(back.Attr(2, 79), 7);
}

// Every cell of the screen, character and attribute.
std::string WholeScreen(Bench& b) {
  std::string cells;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) cells += {static_cast<char>(b.h.pc().screen().cell(row, col).ch),
                                                  static_cast<char>(b.Attr(row, col))};
  return cells;
}

// A course's own routine file holds machine code, here sixteen bytes 0xCB: the window
// scrolls through its two entries exactly as with the demo's file, and every call
// finds the parameter block as the crossword writes it.
TEST(CrosswordClues, ARoutineFileOfAnyBytesScrollsLikeTheDemos) {
  const std::string machine_code(16, '\xCB');
  const auto file = rt::MakeImageFile(std::span(reinterpret_cast<const uint8_t*>(machine_code.data()), 16), 0x1234, 0x100);
  for (const char* keys : {"{Down}", "{PgDn}", "{PgDn}{Up}{Up}", "{Down}{Down}{PgUp}{PgDn}{Up}"}) {
    SCOPED_TRACE(keys);
    Bench demo(DealPage(25), keys);
    demo.Run();
    Bench own(DealPage(25), keys);
    course::testing::WriteFile(own.disk / "SCROLL.BIN", std::string(file.begin(), file.end()));
    for (uint32_t i = 0; i < 6; ++i) own.h.pc().Poke(rt::kScrollParameters + i, 0xEE);
    const auto result = own.Run();
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(WholeScreen(own), WholeScreen(demo));
    EXPECT_NE(WindowText(own), WindowShowing(1));  // it did scroll
    const uint8_t expected[6] = {1, 1, 46, 19, 78, 7};
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(own.h.pc().Peek(rt::kScrollParameters + i), expected[i]) << i;
  }
}

TEST(CrosswordClues, TheRoutineFileIsLoadedBeforeTheWait) {
  const struct {
    const char* name;
    int data_bytes;  // -1: no file
    const char* error;
  } cases[] = {
      {"missing", -1, "File not found"},
      {"one byte too many", 103, "Out of memory"},
      {"as big as the buffer", 102, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b(DealPage(), "", false);
    if (c.data_bytes >= 0) {
      std::string data = "SCROLLUPSCROLLDN";
      data.resize(static_cast<size_t>(c.data_bytes), '\x90');
      const auto bytes = rt::MakeImageFile(std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
      course::testing::WriteFile(b.disk / "scroll.bin", std::string(bytes.begin(), bytes.end()));
    }
    b.h.state.WaitMode = 1;  // a wait that no key would end
    const auto result = b.Run();
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.keys_ran_out, *c.error == '\0');
    if (*c.error) {
      EXPECT_EQ(b.h.state.WaitMode, 1);  // the wait never ran
      EXPECT_EQ(b.h.Row(12).substr(19, 40), "Please wait while the puzzle is created.");
    }
  }
}

TEST(CrosswordClues, TheRoutineFileIsReadFromDataDrive) {
  Bench b(DealPage(25), "{PgDn}");
  course::testing::TempFolder other("crossword-drive-b");
  course::testing::WriteFile(other / "scroll.bin", ScrollRoutineFile());
  b.h.pc().drives().Map('B', other.path());
  std::filesystem::remove(b.disk / "SCROLL.BIN");  // none on the default drive A
  b.h.state.DataDrive = "B";
  const auto result = b.Run();
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(WindowText(b), WindowShowing(7));
}

}  // namespace
}  // namespace crossword::testing
