#include <gtest/gtest.h>

#include <array>
#include <set>

#include "learner_setup/register.h"
#include "testing/harness.h"

namespace learner_setup {
namespace {

course::Registry Programs() {
  course::Registry r;
  Register(r);
  return r;
}

void Learner(course::CourseState& s, const char* sex) {
  s.PersonFirstName = "Pat";
  s.PersonLastName = "Morgan";
  s.CustomerName = "Acme";
  s.PersonSex = sex;
}

// The difference table of the two set-up programs.
TEST(LearnerSetup, PronounDiffersBetweenTheTwoPrograms) {
  const struct {
    const char* sex;
    const char* setup;
    const char* names;
  } cases[] = {{"M", "him", "him"}, {"m", "him", "her"}, {"F", "her", "her"},
               {"", "her", "her"},  {"MM", "her", "her"}, {"f", "her", "her"}};
  for (const auto& c : cases) {
    for (const char* program : {"learner_setup", "learner_names"}) {
      course::testing::Harness h;
      Learner(h.state, c.sex);
      const auto result = h.Run(Programs(), program);
      EXPECT_EQ(result.next, "next_program");
      EXPECT_EQ(h.state.Substitution[4], "Pat");
      EXPECT_EQ(h.state.Substitution[5], "Morgan");
      EXPECT_EQ(h.state.Substitution[6], "Acme");
      EXPECT_EQ(h.state.Substitution[7], std::string(program)[8] == 's' ? c.setup : c.names)
          << program << " with '" << c.sex << "'";
    }
  }
}

TEST(LearnerSetup, WaitsHonoursQuitAndDrawsVariants) {
  course::testing::Harness h(" ");
  Learner(h.state, "M");
  h.state.WaitMode = 1;
  h.Run(Programs(), "learner_setup");
  EXPECT_EQ(h.state.WaitMode, 0);
  for (int i = 41; i <= 47; ++i) {
    EXPECT_TRUE(h.state.VariantChoice[i] == 1 || h.state.VariantChoice[i] == 2) << i;
  }
  EXPECT_EQ(h.state.ScratchValue, h.state.VariantChoice[47]);

  course::testing::Harness quit("q");
  Learner(quit.state, "M");
  quit.state.WaitMode = 3;
  quit.state.VariantChoice[44] = 7;
  quit.state.ScratchValue = 5;
  quit.Run(Programs(), "learner_setup");
  EXPECT_EQ(quit.state.QuitRequested, -1);
  EXPECT_EQ(quit.state.Substitution[4], "");
  EXPECT_EQ(quit.state.VariantChoice[44], 7);
  EXPECT_EQ(quit.state.ScratchValue, 5);
  EXPECT_EQ(quit.state.WaitMode, 0);
}

TEST(LearnerSetup, SameSecondSameVariantsAndTheChoiceFollowsTheClock) {
  std::set<float> seen;
  for (int second = 0; second < 60; ++second) {
    std::array<float, 2> first{};
    for (int run = 0; run < 2; ++run) {
      course::testing::Harness h("", (9 * 3600LL + second) * 1'000'000);
      h.Run(Programs(), "learner_setup");
      first[run] = h.state.VariantChoice[41];
      for (int i = 42; i <= 47; ++i) EXPECT_EQ(h.state.VariantChoice[i], first[run]);
    }
    EXPECT_EQ(first[0], first[1]);
    seen.insert(first[0]);
  }
  EXPECT_EQ(seen.size(), 2u);  // both variants occur over a minute
}

TEST(LearnerNames, RunsRegardlessOfAQuitAndDiscardsTheWaitRequest) {
  course::testing::Harness h;  // no keys: a wait would end the run
  Learner(h.state, "M");
  h.state.QuitRequested = -1;
  h.state.WaitMode = 3;
  h.state.VariantChoice[41] = 9;
  const auto result = h.Run(Programs(), "learner_names");
  EXPECT_FALSE(result.keys_ran_out);
  EXPECT_EQ(h.state.Substitution[4], "Pat");
  EXPECT_EQ(h.state.QuitRequested, -1);
  EXPECT_EQ(h.state.WaitMode, 0);
  EXPECT_EQ(h.state.VariantChoice[41], 9);
}

TEST(ContinuePage, TheFourCases) {
  const struct {
    float wait_mode;
    float quit_before;
    const char* keys;
    float choice_after;
    float quit_after;
  } cases[] = {
      {3, 0, "Q", 5, -1},  // quits: the element keeps its value
      {3, 0, " ", 1, 0},
      {0, 0, "", 1, 0},    // no wait, no quit pending
      {0, -1, "", 5, -1},  // a quit still pending from an earlier page
  };
  for (const auto& c : cases) {
    course::testing::Harness h(c.keys);
    h.state.WaitMode = c.wait_mode;
    h.state.QuitRequested = c.quit_before;
    h.state.VariantChoice[47] = 5;
    h.state.PromptPos = "0303";
    const auto result = h.Run(Programs(), "continue_page");
    EXPECT_EQ(result.next, "next_program");
    EXPECT_EQ(h.state.VariantChoice[47], c.choice_after) << c.wait_mode << " " << c.keys;
    EXPECT_EQ(h.state.QuitRequested, c.quit_after);
    EXPECT_EQ(h.state.WaitMode, 0);
    EXPECT_EQ(h.state.PromptPos, "0303");
  }
}

}  // namespace
}  // namespace learner_setup
