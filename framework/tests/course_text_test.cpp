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
