// The crossword's data rules as `course check` reports them: one course whose pages
// each name their own text file, each file breaking one rule, and each fault reported
// at the line of that file where it lies (a warning where the program runs through it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/runtime/files.h"
#include "testing/support/run_course.h"

namespace crossword::testing {
namespace {

using namespace course::testing;  // temp folders, files, running the command

// A page of the rules: grid rows, the end marker and answers, blank records up to the
// 22nd, and `clues` clue records from the 23rd, the first a heading.
std::vector<std::string> Page(std::vector<std::string> rows, const std::vector<std::string>& answers, int clues = 19) {
  rows.push_back(">");
  for (const auto& answer : answers) rows.push_back("*" + answer);
  rows.resize(22);
  rows.push_back("<ACROSS");
  for (int i = 2; i <= clues; ++i) rows.push_back(std::to_string(i) + " a clue line");
  return rows;
}

// DEAL across, DEMO and LEAD down.
std::vector<std::string> GoodPage() { return Page({" DEAL", " E  E", " M  A", " O  D"}, {"DEAL", "DEMO", "LEAD"}); }

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

struct Case {
  const char* report;  // what the check says, after "FILE:LINE: page N (crossword): "
  int line;            // the line of the page's file it names
  std::vector<std::string> page;
};

std::vector<std::string> With(std::vector<std::string> page, size_t index, const std::string& record) {
  page[index - 1] = record;
  return page;
}

TEST(CrosswordCheck, EachBrokenDataRuleIsReportedAtItsLine) {
  const Case cases[] = {
      {"the grid has 12 rows; at most 11 fit above the prompts", 12, Page(std::vector<std::string>(12, " A"), {})},
      {"the grid has 10 cells to number; at most nine get a number", 1, Page({" A B C D E F G H I J"}, {})},
      {"the grid has 3 entries and the page 2 answer lines (\"*\"); one for each entry, at most 10", 5,
       With(GoodPage(), 8, "")},
      {"warning: the answer \"DEM\" for 1 down has 3 letters and the entry 4 cells (grid column 2, rows 1-4): the "
       "entry's last cells stay empty", 7, With(GoodPage(), 7, "*DEM")},
      {"the answer \"Lead\" for 2 down is not in capital letters", 8, With(GoodPage(), 8, "*Lead")},
      {"a \"<\" at the page's line 10 ends its reading", 10, With(GoodPage(), 10, "<TOO EARLY")},
      {"warning: the clue list (the page's 23rd line) does not begin with \"<\"", 23, With(GoodPage(), 23, "ACROSS")},
      {"warning: no line beginning with \">\" ends the grid: the page shows no grid", 1, With(GoodPage(), 5, "")},
      {"grid row 1 has a cell in column 1, which is blank in every grid row", 1, With(GoodPage(), 1, "XDEAL")},
      {"grid row 2 has a cell in column 30; cells lie in columns 2 to 22", 2,
       With(GoodPage(), 2, " E  E" + std::string(24, ' ') + "Z")},
      {"the page has 32 lines", 0, Page({" DEAL", " E  E", " M  A", " O  D"},
                                                                             {"DEAL", "DEMO", "LEAD"}, 10)},
  };
  TempFolder folder("crossword_check");
  std::filesystem::create_directories(folder / "disk");
  const auto routine = rt::MakeImageFile(std::vector<uint8_t>(16, 0xCB));
  WriteFile(folder / "disk/scroll.bin", std::string(routine.begin(), routine.end()));
  // Clues in light green, which read on black and on the blue they scroll onto.
  std::string script = "[course]\ndrives = { A = \"disk\" }\n[state]\nDataDrive = \"A\"\nColour02 = 10\n";
  std::vector<std::string> files;
  for (size_t i = 0; i <= std::size(cases); ++i) {
    const bool good = i == std::size(cases);
    const std::string name = "page" + std::to_string(i + 1) + ".txt";
    const std::vector<std::string> page = good ? GoodPage() : cases[i].page;
    WriteFile(folder / name, Joined(page));
    files.push_back((folder / name).string());
    script += "[[page]]\nprogram = \"crossword\"\ntext = \"" + name + "\"\n";
  }
  WriteFile(folder / "course.toml", script);
  const auto ran = RunCommand(COURSE_BINARY, {"check", folder.path().string()});
  EXPECT_EQ(ran.status, 1) << ran.out << ran.err;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // A fault in a record at its line of the page's file; one of the range at the
    // script's line of the page.
    const std::string where = c.line > 0 ? files[i] + ":" + std::to_string(c.line) : (folder / "course.toml").string();
    const std::string expected = "page " + std::to_string(i + 1) + " (crossword): " + c.report;
    EXPECT_NE(ran.out.find(where + ":" + (c.line > 0 ? " " : "")), std::string::npos) << where << "\n" << ran.out;
    EXPECT_NE(ran.out.find(c.line > 0 ? where + ": " + expected : expected), std::string::npos)
        << expected << "\n" << ran.out;
  }
  // The page that keeps every rule is not named.
  EXPECT_EQ(ran.out.find("page " + std::to_string(std::size(cases) + 1) + " ("), std::string::npos) << ran.out;
}

}  // namespace
}  // namespace crossword::testing
