// The two layouts, screen by screen: at every wait and after the last key the whole
// 80 x 25 screen, characters and attributes, is what the layout tables give.
#include <gtest/gtest.h>

#include "box_page/tests/page_fixture.h"

namespace box_page::testing {
namespace {

class LayoutScreens : public ::testing::TestWithParam<int> {};

// With k keys scripted the run ends at wait k + 1, so the screen of every wait can be
// seen; with one key per group the page runs to its end and hands off.
TEST_P(LayoutScreens, MatchTheLayoutTableAtEveryWaitAndAtTheEnd) {
  const int layout = GetParam();
  const std::vector<ScreenModel> stages = ExpectedStages(layout, PlainPage());
  for (size_t keys = 0; keys < stages.size(); ++keys) {
    SCOPED_TRACE("layout " + std::to_string(layout) + " after " + std::to_string(keys) + " keys");
    course::testing::Harness h(std::string(keys, ' '));
    SetUpPage(h, std::to_string(layout));
    const course::testing::RunResult result = h.Run(Programs(), "box_page");
    EXPECT_EQ(result.error, "");
    const bool finished = keys + 1 == stages.size();
    EXPECT_EQ(result.keys_ran_out, !finished);
    EXPECT_TRUE(SameScreen(stages[keys], h.ScreenText()));
    const rt::Screen& screen = h.pc().screen();
    EXPECT_EQ(screen.mode(), 0);
    EXPECT_EQ(screen.width(), 80);
    EXPECT_EQ(screen.border(), 0);
    EXPECT_FALSE(screen.cursor().visible);
    if (finished) {
      EXPECT_EQ(result.next, "next_program");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, LayoutScreens, ::testing::Values(1, 2));

struct MarkerCase {
  const char* record;
  const char* substitution;
  const char* shown;  // the printed text
  size_t length;      // and its length
};

class Markers : public ::testing::TestWithParam<MarkerCase> {};

// The first record of layout 2's first box; what is printed beyond the box edge stays
// in the text colours, and a shorter line leaves the box's blocks after it.
TEST_P(Markers, OnlyTheFirstMarkerIsReplacedBySubstitutionOne) {
  const MarkerCase c = GetParam();
  course::testing::Harness h;
  std::vector<std::string> records = Records();
  records[kFirst - 1] = c.record;
  SetUpPage(h, "2", records);
  h.state.Substitution[1] = c.substitution;
  h.state.Substitution[2] = "WRONG";
  ASSERT_TRUE(h.Run(Programs(), "box_page").keys_ran_out);
  PageText page = PlainPage();
  page.shown[0] = Pad(c.shown, c.length);
  EXPECT_TRUE(SameScreen(ExpectedStages(2, page)[0], h.ScreenText()));
}

INSTANTIATE_TEST_SUITE_P(
    Records, Markers,
    ::testing::Values(
        MarkerCase{"The &1 pays for itself.", "product", "The product pays for itself.", 45},
        // The digit after the marker does not choose the element; a later "&" stays.
        MarkerCase{"&2 then &3 again", "service", "service then &3 again", 45},
        MarkerCase{"A&&B", "product", "AproductB", 45},
        MarkerCase{"no marker, trailing blanks kept", "product", "no marker, trailing blanks kept", 40},
        MarkerCase{"yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy&9", "product",
                   "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyproduct", 45},
        // "&" as the 40th character: nothing follows it to drop.
        MarkerCase{"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx&", "product",
                   "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxproduct", 46},
        // An empty Substitution(1): marker and character vanish, the box shows after.
        MarkerCase{"a&1b", "", "ab", 38}));

struct JoinedCase {
  const char* first;   // record F+26
  const char* second;  // record F+27
  const char* shown;   // the joined line as printed
  size_t length;
};

class JoinedLine : public ::testing::TestWithParam<JoinedCase> {};

// Box 3 of layout 1: F+26 and two characters of F+27 on Colour04, one marker in all;
// the title shows its own marker.
TEST_P(JoinedLine, JoinsFortyTwoCharactersOnColour04) {
  const JoinedCase c = GetParam();
  course::testing::Harness h("   ");
  std::vector<std::string> records = Records();
  records[kFirst - 1] = "Title for the &1 page";
  records[kFirst + 26 - 1] = c.first;
  records[kFirst + 27 - 1] = c.second;
  SetUpPage(h, "1", records);
  ASSERT_TRUE(h.Run(Programs(), "box_page").keys_ran_out);
  PageText page = PlainPage();
  page.shown[0] = Pad("Title for the product page", 45);
  page.shown[26] = Pad(c.shown, c.length);
  page.shown[27] = "";
  EXPECT_TRUE(SameScreen(ExpectedStages(1, page)[3], h.ScreenText()));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, JoinedLine,
    ::testing::Values(
        JoinedCase{"joined", "XYZ", "joined                                  XY", 42},
        JoinedCase{"the &1 line", "XYZ", "the product line                             XY", 47},
        // A marker that ends F+26 drops the first character taken from F+27.
        JoinedCase{"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz&", "XYZ",
                   "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzproductY", 47}));

}  // namespace
}  // namespace box_page::testing
