#include "framework/page_advance_wait.h"

#include <gtest/gtest.h>

#include "framework/runtime/errors.h"
#include "testing/harness.h"

namespace course {
namespace {

struct WaitCase {
  float wait_mode;
  const char* keys;        // key script typed while the wait runs ("!" : an x already in the buffer)
  float quit_before;       // QuitRequested on entry
  int kind;                // WaitKind derived
  float quit_after;        // QuitRequested afterwards
  size_t keys_left;        // keys still in the buffer afterwards
  bool blanked;            // the prompt was blanked
};

class PageAdvanceWaitTest : public ::testing::TestWithParam<WaitCase> {};

// The prompt "►►" stands at (25, 79) on an 80-column screen; the wait finishes it.
TEST_P(PageAdvanceWaitTest, FollowsTheWaitKinds) {
  const WaitCase c = GetParam();
  const bool typed_before = std::string(c.keys) == "!";
  testing::Harness h(typed_before ? "" : c.keys);
  if (typed_before) h.pc().keyboard().Push("x");
  h.state.WaitMode = c.wait_mode;
  h.state.QuitRequested = c.quit_before;
  h.state.PromptText = "\x10\x10";
  h.state.PromptPos = "2579";
  h.pc().MoveCursor(25, 79);
  h.pc().PrintText("\x10\x10");
  float keep_waiting = 0;
  PageAdvanceWait(h.pc(), h.state, keep_waiting);
  EXPECT_EQ(h.state.WaitKind, c.kind);
  EXPECT_EQ(h.state.WaitMode, 0);
  EXPECT_EQ(h.state.QuitRequested, c.quit_after);
  EXPECT_EQ(keep_waiting, 0);
  EXPECT_EQ(h.Row(25).substr(78), c.blanked ? "  " : "►►");
  // Keys after the one that ended the wait are still there for the program.
  size_t left = 0;
  while (!h.pc().keyboard().TakeKey().empty()) ++left;
  EXPECT_EQ(left, c.keys_left);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PageAdvanceWaitTest,
    ::testing::Values(
        // Kind 0: no key is read, the prompt stays, a quit request stays.
        WaitCase{0, "", 0, 0, 0, 0, false}, WaitCase{16, "", -1, 0, -1, 0, false},
        WaitCase{32, "!", -1, 0, -1, 1, false},
        // Kind 1: only Space; Q, q, Enter and arrows are refused.
        WaitCase{17, "Qq{Enter}{Up} ", -1, 1, 0, 0, true}, WaitCase{1, " ", 0, 1, 0, 0, true},
        // Kind 3: Space, or Q (small q folded); refused keys first.
        WaitCase{3, "q", 0, 3, -1, 0, true}, WaitCase{3, "Q", 0, 3, -1, 0, true},
        WaitCase{3, "x{Enter}{Down} ", -1, 3, 0, 0, true},
        // Kinds 2, 4, 5-15: any key, an arrow key too; -1 is kind 15.
        WaitCase{2, "{Up}", 0, 2, 0, 0, true}, WaitCase{4, "q", -1, 4, 0, 0, true},
        WaitCase{-1, "{F1}", 0, 15, 0, 0, true}, WaitCase{7, "Q", 0, 7, 0, 0, true}));

TEST(PageAdvanceWait, TakesAKeyTypedBeforeItBeganAndLeavesTheRest) {
  testing::Harness h;  // no script: a wait that had to wait would end the run
  h.pc().keyboard().Push(" ");
  h.pc().keyboard().Push("z");
  h.state.WaitMode = 1;
  h.state.PromptPos = "2579";
  float keep_waiting = 0;
  PageAdvanceWait(h.pc(), h.state, keep_waiting);
  EXPECT_EQ(h.state.WaitMode, 0);
  EXPECT_EQ(h.pc().keyboard().TakeKey(), "z");
}

TEST(PageAdvanceWait, EmptyPromptTextStillMovesTheCursor) {
  testing::Harness h(" ");
  h.state.WaitMode = 1;
  h.state.PromptText = "";
  h.state.PromptPos = "1207";
  float keep_waiting = 0;
  PageAdvanceWait(h.pc(), h.state, keep_waiting);
  EXPECT_EQ(h.pc().CursorRow(), 12);
  EXPECT_EQ(h.pc().CursorColumn(), 7);
}

TEST(PageAdvanceWait, BlanksInTheColoursOfThePreviousPage) {
  testing::Harness h(" ");
  h.pc().SetColours(14, 1);
  h.state.WaitMode = 1;
  h.state.PromptText = "ab";
  h.state.PromptPos = "0101";
  float keep_waiting = 0;
  PageAdvanceWait(h.pc(), h.state, keep_waiting);
  EXPECT_EQ(h.Attr(1, 1), 0x1E);
  EXPECT_EQ(h.Attr(1, 2), 0x1E);
}

TEST(PageAdvanceWait, FailuresAreRunTimeErrors) {
  struct Case {
    float wait_mode;
    const char* prompt_pos;
    const char* message;
  } cases[] = {
      {40000, "2579", "Overflow"},              // outside the 16-bit range
      {-40000, "2579", "Overflow"},
      {1, "2681", "Illegal function call"},     // not a cell of the screen
      {1, "xx79", "Illegal function call"},     // row 0
  };
  for (const auto& c : cases) {
    testing::Harness h(" ");
    h.state.WaitMode = c.wait_mode;
    h.state.PromptPos = c.prompt_pos;
    float keep_waiting = 0;
    try {
      PageAdvanceWait(h.pc(), h.state, keep_waiting);
      ADD_FAILURE() << c.wait_mode << " " << c.prompt_pos << " did not fail";
    } catch (const rt::RuntimeError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.wait_mode << " " << c.prompt_pos;
    }
  }
}

}  // namespace
}  // namespace course
