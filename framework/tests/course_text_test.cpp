#include "framework/course_text.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/support/run_course.h"

namespace course {
namespace {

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

TEST(CourseTextSource, PadsConvertsAndKeepsEveryLine) {
  const auto records = ParseCourseTextSource("Hello\n\n┌─┐ trailing  \nlast", "t.txt");
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0], Pad("Hello"));
  EXPECT_EQ(records[1], std::string(40, ' '));
  EXPECT_EQ(records[2], Pad("\xDA\xC4\xBF trailing  "));
  EXPECT_EQ(records[3], Pad("last"));
}

TEST(CourseTextSource, BadLinesNameTheFileAndTheLine) {
  struct Case {
    std::string source;
    const char* message;
  } cases[] = {
      {"ok\n" + std::string(41, 'x') + "\n", "t.txt:2: the line has 41 characters; a record holds 40"},
      {"ok\nok\nsnow \xE2\x98\x83 man\n", "t.txt:3: character 6 is not in code page 437"},
      {"tab\there\n", "t.txt:1: character 4 is not in code page 437"},
  };
  for (const auto& c : cases) {
    try {
      ParseCourseTextSource(c.source, "t.txt");
      ADD_FAILURE() << c.message;
    } catch (const CourseError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(CourseTextFile, RecordFilesAndSourcesReadTheSame) {
  const testing::TempFolder temp("course_text_test");
  const auto& folder = temp.path();
  std::ofstream(folder / "a.txt") << "One\nTwo ║\n";
  const auto from_source = ReadCourseText(folder / "a.txt");
  std::ofstream(folder / "a.dat", std::ios::binary) << JoinRecords(from_source);
  EXPECT_EQ(ReadCourseText(folder / "a.dat"), from_source);
  std::ofstream(folder / "bad.dat", std::ios::binary) << "short";
  EXPECT_THROW(ReadCourseText(folder / "bad.dat"), CourseError);
}

}  // namespace
}  // namespace course
