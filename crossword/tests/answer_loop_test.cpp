// The answer loop through key scripts: choosing entries, the number prompt, the
// answer field, the verdict, the revealed words and the end of the program.
#include "crossword/tests/crossword_bench.h"

namespace crossword::testing {
namespace {

const std::string kChoicePrompt = "Type A for Across, D for Down, or Press Space Bar to continue.";

std::string Padded(const std::string& text, size_t width = 80) {
  return text + std::string(width - text.size(), ' ');
}

// Colours of the bench's block: Colour03 14, Colour07 7, Colour08 1, Colour15 15.
constexpr int kPromptAttr = 0x1E;  // Colour03 on Colour08
constexpr int kFieldAttr = 0x07;   // Colour07 on black
constexpr int kTypedAttr = 0x0F;   // Colour15 on black

TEST(CrosswordAnswers, SmallLettersChooseAnAcrossEntryAndAreTypedAsCapitals) {
  Bench b(DealPage(), "a{snap number}1{snap field}deal{snap typed}{Enter}{snap verdict}");
  b.Run();

  const Snap number = b.Snapshot("number");
  EXPECT_EQ(number.Row(24), Padded(kChoicePrompt + " A"));
  EXPECT_EQ(number.Attr(24, 64), kPromptAttr);
  EXPECT_EQ(number.Row(25), Padded("Type the number that corresponds to the ACROSS row."));
  EXPECT_EQ(number.Attr(25, 1), kPromptAttr);

  const Snap field = b.Snapshot("field");
  EXPECT_EQ(field.Row(24), Padded("Type the corresponding word for 1 ACROSS: ____"));
  EXPECT_EQ(field.Row(25), Padded(""));
  EXPECT_EQ(field.Attr(24, 42), kPromptAttr);
  EXPECT_EQ(field.Attr(24, 43), kFieldAttr);

  const Snap typed = b.Snapshot("typed");
  EXPECT_EQ(typed.Row(24).substr(42, 4), "DEAL");
  EXPECT_EQ(typed.Attr(24, 43), kTypedAttr);
  EXPECT_EQ(typed.Attr(24, 46), kTypedAttr);

  const Snap verdict = b.Snapshot("verdict");
  EXPECT_EQ(verdict.Row(24).substr(42, 4), "DEAL");
  EXPECT_EQ(verdict.Attr(24, 43), kFieldAttr);
  EXPECT_EQ(verdict.Row(25), Padded(std::string(39, ' ') + "Your answer is correct!"));
  EXPECT_EQ(verdict.Attr(25, 40), kFieldAttr);

  // Back at the choice prompt, with the word in the grid in Colour15 on black and
  // the cursor hidden again.
  EXPECT_EQ(b.h.Row(24), Padded(kChoicePrompt));
  EXPECT_EQ(b.Cells(2, 1, 11), "  │D│E│A│L│");
  EXPECT_EQ(b.Attr(2, 4), kTypedAttr);
  EXPECT_EQ(b.Cells(4, 4, 4), " ");  // DEMO is not revealed
  EXPECT_EQ(b.h.state.AnswerWord, "DEAL");
  EXPECT_EQ(b.h.state.EntryLines[1], "DEAL");
  EXPECT_EQ(b.h.state.ScratchValue, 13);  // the Enter key
  const rt::Cursor& cursor = b.h.pc().screen().cursor();
  EXPECT_FALSE(cursor.visible);
  EXPECT_EQ(cursor.first_line, 0);
  EXPECT_EQ(cursor.last_line, 0);
}

TEST(CrosswordAnswers, AShortDownAnswerIsPaddedAndJudgedWrong) {
  Bench b(DealPage(), "d{snap number}2lea{Enter}{snap verdict}");
  b.Run();
  EXPECT_EQ(b.Snapshot("number").Row(25), Padded("Type the number that corresponds to the DOWN column."));
  const Snap verdict = b.Snapshot("verdict");
  EXPECT_EQ(verdict.Row(24), Padded("Type the corresponding word for 2 DOWN: LEA"));
  EXPECT_EQ(verdict.Row(25), Padded(std::string(39, ' ') + "The correct answer is ..."));
  EXPECT_EQ(b.h.state.EntryLines[1], "LEA ");
  // The correct word is written in all the same.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.Cells(2 + 2 * i, 10, 10), std::string(1, "LEAD"[i]));
}

TEST(CrosswordAnswers, TheFieldCursorIsAFullBlockAfterTheLastLetter) {
  Bench b(DealPage(), "a1DE");
  b.Run();
  const rt::Cursor& cursor = b.h.pc().screen().cursor();
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.row, 24);
  EXPECT_EQ(cursor.col, 45);
  EXPECT_EQ(cursor.first_line, 0);
  EXPECT_EQ(cursor.last_line, 7);
}

TEST(CrosswordAnswers, ChoicesThatLeadBackToThePrompt) {
  const struct {
    const char* keys;
    float scratch;
  } cases[] = {
      {"a2", 65},      // no across entry 2
      {"d3", 68},      // no down entry 3
      {"A{Left}", 65},  // an extended key at the number prompt
      // F10's scan code is the code of "D": it is thrown away with the waiting keys,
      // not taken as a choice.
      {"a{F10}", 65},
      {"x", 88},
      {"{Enter}", 13},
      {"1", 49},
  };
  for (const auto& c : cases) {
    Bench b(DealPage(), c.keys);
    b.Run();
    EXPECT_EQ(b.h.Row(24), Padded(kChoicePrompt)) << c.keys;
    EXPECT_EQ(b.h.Row(25), Padded("")) << c.keys;
    EXPECT_EQ(b.h.state.AnswerWord, "") << c.keys;
    EXPECT_EQ(b.h.state.ScratchValue, c.scratch) << c.keys;
    EXPECT_EQ(b.h.beeps(), 0) << c.keys;
  }
}

TEST(CrosswordAnswers, TheFieldBeepsAtWhatItRefuses) {
  Bench b(DealPage(),
          "a1{Bksp}{Enter}{snap redrawn}"  // Backspace on an empty field, Enter on it
          "   {Enter}"                       // only blanks
          "DEALX"                            // a fifth letter
          "{Bksp}{Bksp}{snap erased}AL{Enter}{snap verdict}");
  b.Run();
  EXPECT_EQ(b.h.beeps(), 4);
  EXPECT_EQ(b.Snapshot("redrawn").Row(24).substr(42, 4), "____");
  EXPECT_EQ(b.Snapshot("erased").Row(24).substr(42, 4), "DE__");
  EXPECT_EQ(b.Snapshot("erased").Attr(24, 45), kFieldAttr);
  EXPECT_EQ(b.Snapshot("verdict").Row(25).substr(39, 23), "Your answer is correct!");
}

TEST(CrosswordAnswers, AnEntryCanBeAskedAgain) {
  Bench b(DealPage(), "d1demo{Enter}d1DEMA{Enter}{snap again}");
  b.Run();
  EXPECT_EQ(b.Snapshot("again").Row(25).substr(39, 25), "The correct answer is ...");
  EXPECT_EQ(b.Cells(8, 4, 4), "O");
}

TEST(CrosswordAnswers, AnAnswerWordInSmallLettersIsNeverMatched) {
  Bench b(Page({" DEAL", " E  E", " M  A", " O  D"}, {"deal", "DEMO", "LEAD"}), "a1deal{Enter}{snap verdict}");
  b.Run();
  EXPECT_EQ(b.Snapshot("verdict").Row(25).substr(39, 25), "The correct answer is ...");
}

TEST(CrosswordAnswers, SpaceRevealsEveryWordAndEndsTheProgram) {
  Bench b(DealPage(), "a1dx{Enter} ");
  b.h.state.WaitTermA = 4;
  b.h.state.WaitTermB = 16;
  const auto result = b.Run();
  EXPECT_EQ(result.next, "next_program");
  EXPECT_EQ(b.Cells(2, 1, 11), "  │D│E│A│L│");
  EXPECT_EQ(b.Cells(4, 1, 11), "  │E│   │E│");
  EXPECT_EQ(b.Cells(6, 1, 11), "  │M│   │A│");
  EXPECT_EQ(b.Cells(8, 1, 11), "  │O│   │D│");
  // Written on the prompt's background, over the earlier answer.
  EXPECT_EQ(b.Attr(2, 4), 0x1F);
  EXPECT_EQ(b.Attr(8, 10), 0x1F);
  // The last prompt stays, with a blank echoed for the Space bar.
  EXPECT_EQ(b.h.Row(24), Padded(kChoicePrompt));
  EXPECT_EQ(b.Attr(24, 64), kPromptAttr);
  EXPECT_EQ(b.h.state.WaitMode, 4 + 16 + 1);
  EXPECT_EQ(b.h.state.PromptPos, "2579");
  EXPECT_EQ(b.h.state.AnswerWord, "LEAD");  // the last word revealed
  EXPECT_EQ(b.h.state.ScratchValue, 32);
  const rt::Cursor& cursor = b.h.pc().screen().cursor();
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.first_line, 7);
  EXPECT_EQ(cursor.last_line, 7);
}

TEST(CrosswordAnswers, ColoursOffLeavesEveryCellInTheStartingColours) {
  const struct {
    float colours_off;
    bool unchanged;
  } cases[] = {{-1, true}, {0, false}, {1, false}, {-2, false}};
  for (const auto& c : cases) {
    Bench b(DealPage(), "a1dea{Enter}d2{Bksp}LEAD{Enter} ");
    b.h.pc().SetColours(2, 5);
    b.h.state.ColoursOff = c.colours_off;
    EXPECT_EQ(b.Run().next, "next_program");
    bool all_start_colours = true;
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col) all_start_colours = all_start_colours && b.Attr(row, col) == 0x52;
    EXPECT_EQ(all_start_colours, c.unchanged) << c.colours_off;
  }
}

}  // namespace
}  // namespace crossword::testing
