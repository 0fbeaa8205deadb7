// The diagram's own start rule and the choice of page by PageStyle.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/course_state.h"
#include "process_diagram/register.h"
#include "testing/harness.h"

namespace process_diagram {
namespace {

// One run of the program on a graphics screen of colour 1, so that any drawing shows.
struct Bench {
  Bench() {
    Register(programs);
    h.state.Colour03 = 2;
    h.state.WaitMode = 7;
    h.state.PromptPos = "0303";
    h.SetRecords({"page text"});
    h.state.FirstRecord = 1;
    h.state.LastRecord = 1;
    h.pc().SetScreenMode(1);
    h.pc().DrawLine(rt::At(0, 0), rt::At(319, 199), 1, rt::LineKind::FilledBox);
  }

  course::testing::RunResult Run() { return h.Run(programs, "process_diagram"); }

  bool Drawn() {
    const uint8_t* p = h.pc().screen().pixels();
    return !std::all_of(p, p + rt::kPixelWidth * rt::kPixelHeight, [](uint8_t v) { return v == 1; });
  }

  course::testing::Harness h;
  course::Registry programs;
};

TEST(StartRule, OneKeyWhenTheLastWaitLeftAKind) {
  const struct {
    float wait_kind;
    const char* keys;
    const char* page;
    bool draws;
    float quit_after;
    bool key_left;  // the scripted key was never read
  } cases[] = {
      {0, "x", "B", true, 0, true},      // no key read
      {3, "q", "B", false, -1, false},   // quits without drawing
      {3, "Q", "A", false, -1, false},
      {-1, " ", "B", true, 0, false},    // Space draws
      {15, "x", "C", true, 0, false},
      {1, "{Enter}", "B", true, 0, false},
  };
  for (const auto& c : cases) {
    Bench t;
    t.h.state.WaitKind = c.wait_kind;
    t.h.state.PageStyle = c.page;
    t.h.AddKeys(c.keys);
    const auto result = t.Run();
    const std::string what = std::string(c.page) + " after " + c.keys;
    EXPECT_EQ(result.next, "next_program") << what << result.error;
    EXPECT_EQ(t.Drawn(), c.draws) << what;
    EXPECT_EQ(t.h.state.QuitRequested, c.quit_after) << what;
    EXPECT_EQ(!t.h.host().script_done(), c.key_left) << what;
    if (!c.draws) {
      EXPECT_EQ(t.h.state.WaitMode, 7) << what;
      EXPECT_EQ(t.h.state.PromptPos, "0303") << what;
      EXPECT_EQ(t.h.state.WaitKind, c.wait_kind) << what;
    }
  }
}

// A pending quit request does not stop the diagram: it only quits on its own key.
TEST(StartRule, APendingQuitIsIgnored) {
  Bench t;
  auto& h = t.h;
  h.state.QuitRequested = -1;
  h.state.WaitKind = 0;
  h.state.PageStyle = "B";
  EXPECT_EQ(t.Run().next, "next_program");
  EXPECT_TRUE(t.Drawn());
}

TEST(StartRule, PageByTheFirstLetterOnly) {
  const struct {
    const char* style;
    bool draws;
  } cases[] = {{"Bxyz", true}, {"a", false}, {"b", false}, {"D", false}, {"@", false}, {"", false}, {" A", false}};
  for (const auto& c : cases) {
    Bench t;
    t.h.state.WaitKind = 0;
    t.h.state.PageStyle = c.style;
    const std::string before = course::StateToJson(t.h.state);
    const auto result = t.Run();
    EXPECT_EQ(result.next, "next_program") << c.style << result.error;
    EXPECT_EQ(t.Drawn(), c.draws) << c.style;
    if (!c.draws) {
      EXPECT_EQ(course::StateToJson(t.h.state), before) << c.style;
    }
  }
}

// Page C leaves WaitKind -1, so the next diagram run reads a key at its start; page B
// leaves it as it found it.
TEST(StartRule, AfterPageCTheNextRunWaits) {
  Bench t;
  auto& h = t.h;
  h.state.WaitKind = 0;
  h.state.PageStyle = "C";
  t.Run();
  EXPECT_EQ(h.state.WaitKind, -1);
  h.state.PageStyle = "B";
  EXPECT_TRUE(t.Run().keys_ran_out);
  h.AddKeys(" ");
  EXPECT_EQ(t.Run().next, "next_program");
  EXPECT_EQ(h.state.WaitKind, -1);
}

}  // namespace
}  // namespace process_diagram
