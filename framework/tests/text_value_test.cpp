#include "framework/text_value.h"

#include <gtest/gtest.h>

namespace course {
namespace {

TEST(Val, ReadsTheLongestNumberAtTheStart) {
  const struct {
    const char* text;
    float value;
  } cases[] = {{"1", 1},   {" 2", 2},    {"1.6", 1.6f}, {"", 0},      {"x", 0},    {"12ab", 12},
               {"-3", -3}, {"+4", 4},    {".5", 0.5f},  {"1 2", 12},  {"2E2", 200}, {"25", 25},
               {"07", 7},  {"1e", 1},    {"-", 0},      {"1E999", 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(Mid, TakesCharactersFromOne) {
  EXPECT_EQ(Mid("2579", 1, 2), "25");
  EXPECT_EQ(Mid("2579", 3, 2), "79");
  EXPECT_EQ(Mid("257", 3, 2), "7");
  EXPECT_EQ(Mid("25", 3, 2), "");
  EXPECT_EQ(Mid("12:34:56", 7, 2), "56");
}

}  // namespace
}  // namespace course
