#include <gtest/gtest.h>

#include "text_page/text_page.h"

namespace text_page {
namespace {

using course::CourseState;

std::string Pad(std::string s) {
  s.resize(40, ' ');
  return s;
}

struct DecodeCase {
  const char* name;
  std::string record;
  const char* substitution;
  std::string line;
  float bullet;
};

TEST(DecodeTextLine, FollowsTheRecordConventions) {
  const std::string plain = Pad("Listen first, then answer.");
  const DecodeCase cases[] = {
      {"plain record unchanged", plain, "product", plain, 0},
      {"line drawing becomes blanks", Pad("\xC9\xCD\xBB box \xB3"), "x", Pad("    box  "), 0},
      {"&1", Pad("Sell the &1 well"), "service", Pad("Sell the service well"), 0},
      // A marker of two characters replaced by one leaves a 39-character line.
      {"&x", Pad("a &x b"), "S", Pad("a S b").substr(0, 39), 0},
      {"& blank", Pad("a & b"), "S", Pad("a Sb").substr(0, 39), 0},
      {"two markers", Pad("&1 and &2"), "ab", Pad("ab and ab"), 0},
      // One marker with "product": 45 characters before the cut, 40 after it.
      {"cut to 40", Pad("The &1 is good") , "product", Pad("The product is good"), 0},
      {"empty substitution", Pad("The &1 is"), "", std::string("The  is") + std::string(31, ' '), 0},
      {"star sets the bullet", Pad("* Point"), "", Pad("* Point"), 1},
      {"star from the substitution", Pad("x &1"), "*", Pad("x *").substr(0, 39), 1},
      {"high codes become blanks", Pad("caf\x82 \xFF"), "", Pad("caf   "), 0},
  };
  for (const auto& c : cases) {
    CourseState state;
    state.Substitution[1] = c.substitution;
    float bullet = 0;
    EXPECT_EQ(DecodeTextLine(c.record, state, bullet), c.line) << c.name;
    EXPECT_EQ(bullet, c.bullet) << c.name;
  }
}

TEST(DecodeTextLine, MarkerAsLastCharacterAppendsTheSubstitution) {
  CourseState state;
  state.Substitution[1] = "XY";
  float bullet = 0;
  const std::string record = std::string(39, '.') + "&";
  const std::string line = DecodeTextLine(record, state, bullet);
  EXPECT_EQ(line, std::string(39, '.') + "X");  // 41 characters, cut to 40
}

TEST(DecodeTextLine, ProductMarkerLosesTheLastFiveCharacters) {
  CourseState state;
  state.Substitution[1] = "product";
  float bullet = 0;
  const std::string record = "&1" + std::string(33, 'a') + "12345";
  const std::string line = DecodeTextLine(record, state, bullet);
  EXPECT_EQ(line.size(), 40u);
  EXPECT_EQ(line, "product" + std::string(33, 'a'));
}

}  // namespace
}  // namespace text_page
