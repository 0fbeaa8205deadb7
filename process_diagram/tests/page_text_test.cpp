// The page text of page A: FitPageLine on its own (markers, carry-over, trimming,
// the cut at a break character) and ShowPageText on the screen.
#include <gtest/gtest.h>

#include "process_diagram/page_text.h"
#include "process_diagram/register.h"
#include "process_diagram/tests/diagram_points.h"
#include "testing/harness.h"

namespace process_diagram::testing {
namespace {

std::string Record(const std::string& text) { return text + std::string(40 - text.size(), ' '); }

// 27 + "product" = 34 characters, a blank at 35 and ten more after it: 45 in all.
const std::string kLong = Record(std::string(27, 'w') + "&1 tenletters");

TEST(FitPageLine, Table) {
  const struct {
    const char* what;
    std::string t;
    std::string carry_in;
    std::string sub1, sub2;
    std::string t_out, carry_out;
  } cases[] = {
      {"a marker", Record("Call &1 today"), "", "Jones", "", "Call Jones today", ""},
      {"no digit after the &", Record("&x & y &"), "", "Jones", "", "&x & y &", ""},
      {"&&1: the first & stays", Record("&&1"), "", "Jones", "", "&Jones", ""},
      {"& as the last character stays", std::string(39, 'x') + "&", "", "J", "", std::string(39, 'x') + "&", ""},
      {"45 characters: cut at the blank at 35", kLong, "", "product", "", std::string(27, 'w') + "product",
       " tenletters"},
      {"the carry comes first, without an added blank", Record("next words"), " tenletters", "", "",
       " tenlettersnext words", ""},
      {"a blank beyond 39 is no break", Record(std::string(38, 'x') + "&1"), "", "ab cd", "",
       std::string(38, 'x') + "ab cd", ""},
      {"code 228 is a break character", std::string(30, 'a') + "\xE4" + "&1", "", "bbbbbbbbbb", "",
       std::string(30, 'a'), "\xE4" "bbbbbbbbbb"},
      {"trailing blanks and codes from 228 go", "End" "\xE3" "  \xE4 \xFF\xE8  ", "", "", "", "End" "\xE3", ""},
      {"an insertion holding a marker", Record("&1!"), "", "a&2", "B", "aB!", ""},
      {"a marker at an insertion's first character stays", Record("&1!"), "", "&2x", "B", "&2x!", ""},
      {"after an empty insertion the next character is not searched", Record("&1&2"), "", "", "B", "&2", ""},
      {"markers in the carried text stay", Record("abc"), "&1 ", "Jones", "", "&1 abc", ""},
      {"a record of blanks", Record(""), "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    std::array<course::Text, 31> sub;
    sub[1] = c.sub1;
    sub[2] = c.sub2;
    std::string t = c.t, carry = c.carry_in;
    FitPageLine(t, carry, sub);
    EXPECT_EQ(t, c.t_out) << c.what;
    EXPECT_EQ(carry, c.carry_out) << c.what;
  }
}

TEST(FitPageLine, MarkersOfEveryDigit) {
  std::array<course::Text, 31> sub;
  for (int d = 0; d <= 9; ++d) sub[static_cast<size_t>(d)] = std::string(1, static_cast<char>('A' + d));
  sub[10] = "ten";
  std::string t = "&0&1&2&3&4&5&6&7&8&9&10", carry;
  FitPageLine(t, carry, sub);
  EXPECT_EQ(t, "ABCDEFGHIJB0");
}

// A Substitution text that holds its own marker after its first character would
// grow the line for ever: the replacing stops at 255 characters.
TEST(FitPageLine, AMarkerThatProducesItselfEnds) {
  const struct {
    std::string sub1;
    std::string t_out, carry_out;
  } cases[] = {
      {"x&1", std::string(216, 'x') + "&1", ""},
      {"&1&1", "", ""},  // checked for length only
      {" &1", std::string(38, ' '), std::string(178, ' ') + "&1"},
  };
  for (const auto& c : cases) {
    std::array<course::Text, 31> sub;
    sub[1] = c.sub1;
    std::string t = Record("&1"), carry;
    FitPageLine(t, carry, sub);
    EXPECT_LE(t.size() + carry.size(), 255u) << c.sub1;
    if (c.t_out.empty()) continue;
    EXPECT_EQ(t, c.t_out) << c.sub1;
    EXPECT_EQ(carry, c.carry_out) << c.sub1;
  }
}

class PageText : public ::testing::Test {
 protected:
  PageText() {
    Register(programs_);
    h.state.PageStyle = "A";
    h.state.WaitKind = 0;
    h.state.Colour03 = 2;
    h.state.FirstRecord = 1;
  }
  course::testing::RunResult Show(const std::vector<std::string>& records) {
    h.SetRecords(records);
    if (h.state.LastRecord == 0) h.state.LastRecord = static_cast<float>(records.size());
    return h.Run(programs_, "process_diagram");
  }
  std::string Row(int row) { return TextRows(h.ScreenText())[static_cast<size_t>(row - 1)]; }

  course::testing::Harness h;

 private:
  course::Registry programs_;
};

TEST_F(PageText, RowsCarryOverAndAreCutAt39) {
  h.state.Substitution[1] = "product";
  h.state.Substitution[6] = "";
  const auto result = Show({kLong, "next words", std::string(40, 'z'), "Call &6 today", "fifth row"});
  ASSERT_EQ(result.next, "next_program") << result.error;
  EXPECT_EQ(Row(1), std::string(27, 'w') + "product" + std::string(6, ' '));
  EXPECT_EQ(Row(2), " tenlettersnext words" + std::string(19, ' '));
  EXPECT_EQ(Row(3), std::string(39, 'z') + " ");  // no break: 39 shown, the rest lost
  EXPECT_EQ(Row(4), "Call  today" + std::string(29, ' '));  // an empty element
  EXPECT_EQ(Row(5), "fifth row" + std::string(31, ' '));
}

TEST_F(PageText, NoRecordsWhenTheRangeIsEmptyAndTheDiagramIsDrawnAnyway) {
  h.state.FirstRecord = 3;
  h.state.LastRecord = 2;
  const auto result = Show({"one", "two", "three"});
  ASSERT_EQ(result.next, "next_program") << result.error;
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(Row(row), std::string(40, ' ')) << row;
  EXPECT_EQ(h.Pixel(32, 182), h.state.Colour02);
}

TEST_F(PageText, ASelfProducingMarkerShowsItsFirst39Characters) {
  h.state.Substitution[1] = "x&1";
  const auto result = Show({"&1"});
  ASSERT_EQ(result.next, "next_program") << result.error;
  EXPECT_EQ(Row(1), std::string(39, 'x') + " ");
}

TEST_F(PageText, ThePageStopsAtRow26) {
  const auto result = Show(std::vector<std::string>(26, "line"));
  EXPECT_EQ(result.error, "Illegal function call");
}

}  // namespace
}  // namespace process_diagram::testing
