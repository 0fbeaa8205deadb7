#include "framework/text_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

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

// Whole numbers are read without strtof where a float holds them exactly; each must
// read as strtof reads it, the sign of a negative zero too.
TEST(Val, ReadsWholeNumbersAsStrtofDoes) {
  for (const char* text : {"0", "-0", "+0", "9", "0000007", "1234567", "9999999", "-9999999", "12345678",
                           "16777217", "99999999", "00000000123", "1 2 3", "-5x", "3.", "4E1", "4e+1", "4E-1",
                           "4E", "4E+", "2147483648", "99999999999"}) {
    std::string digits;
    for (const char c : std::string_view(text)) if (c != ' ') digits += c;
    const float expected = std::strtof(digits.c_str(), nullptr);
    EXPECT_EQ(Val(text), expected) << '"' << text << '"';
    EXPECT_EQ(std::signbit(Val(text)), std::signbit(expected)) << '"' << text << '"';
  }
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
