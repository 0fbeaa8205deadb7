// The demo course's crossword page run by the `course` command, as a course author
// runs it: its text, its routine file, its page settings and its keys.
#include <gtest/gtest.h>

#include <sstream>

#include "crossword/tests/crossword_bench.h"
#include "testing/support/run_course.h"
#include "testing/support/screen_model.h"

namespace crossword::testing {
namespace {

using namespace course::testing;  // temp folders, files, running the command

const std::filesystem::path kDemo = std::filesystem::path(COURSE_SOURCE_DIR) / "courses/demo";
// The demo's crossword pages and keys, as the demo course has them.
const std::filesystem::path kFixtures = std::filesystem::path(COURSE_SOURCE_DIR) / "crossword/tests/fixtures";

// A course of the demo's text and disk whose pages are the crossword's, with the
// learner's details given so that no sign-on is asked.
void WriteCrosswordCourse(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  fs::copy(kDemo / "text", folder / "text", fs::copy_options::recursive);
  fs::copy(kDemo / "disk", folder / "disk", fs::copy_options::recursive);
  WriteFile(folder / "course.toml", R"(
[course]
title = "Crossword"
text = ["text/text_pages.txt", "text/box_pages.txt", "text/diagram.txt",
        "text/worksheet.txt", "text/crossword.txt"]
drives = { A = "disk" }

[state]
DataDrive = "A"
PromptText = "\u25ba\u25ba"
PersonFirstName = "Pat"
PersonLastName = "Morgan"
PersonSex = "F"
CustomerName = "Acme Tools"
ProductName = "Safety boots"
)" + ReadFile(kFixtures / "crossword_pages.toml"));
}

// The snapshot file of the dump named NNN-NAME.EXTENSION.
std::string Snapshot(const std::filesystem::path& dump, const std::string& name, const std::string& extension = ".txt") {
  for (const auto& entry : std::filesystem::directory_iterator(dump)) {
    const std::string file = entry.path().filename().string();
    if (file.size() > 4 && file.substr(3) == "-" + name + extension) return ReadFile(entry.path());
  }
  ADD_FAILURE() << "no snapshot " << name;
  return {};
}

// Text row r (from 1) of a snapshot, UTF-8.
std::string Row(const std::string& snapshot, int r) {
  const std::vector<std::string> lines = course::testing::ReadSnapshotText(snapshot).lines;
  return r >= 1 && r <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(r - 1)] : "";
}

struct Ran {
  course::testing::Ran command;
  std::string log;
};

Ran RunCrossword(const TempFolder& out) {
  Ran ran;
  ran.command = RunCommand(COURSE_BINARY, {"run", (out / "course").string(), "--ui", "headless", "--keys",
                                           (kFixtures / "crossword.keys").string(), "--dump",
                                           (out / "dump").string(), "--log", (out / "log").string()});
  ran.log = ReadFile(out / "log");
  return ran;
}

TEST(CrosswordDemo, TheRoutineFileIsTheImageOfItsTwoEntryNames) {
  EXPECT_EQ(ReadFile(kDemo / "disk/scroll.bin"), ScrollRoutineFile());
}

TEST(CrosswordDemo, TheWalkthroughAnswersScrollsAndEndsWithTheSpaceBar) {
  TempFolder out("crossword-demo");
  WriteCrosswordCourse(out / "course");
  const Ran ran = RunCrossword(out);
  ASSERT_EQ(ran.command.status, 0) << ran.command.err;
  // The crossword runs to its hand-off, reporting each checked answer on the way.
  EXPECT_NE(ran.log.find("start crossword\n"
                         "interaction page2-1-across correct answer=OBJECTION response=OBJECTION\n"
                         "interaction page2-5-down incorrect answer=LISTEN response=LIST\n"
                         "interaction page2-5-down correct answer=LISTEN response=LISTEN\n"
                         "handoff crossword -> course_driver\n"),
            std::string::npos)
      << ran.log;
  EXPECT_EQ(ran.log.find("error"), std::string::npos) << ran.log;
  EXPECT_EQ(ran.log.find("beep"), std::string::npos) << ran.log;

  const std::filesystem::path dump = out / "dump";
  EXPECT_EQ(Row(Snapshot(dump, "crossword-1-across"), 25).substr(39, 23), "Your answer is correct!");
  EXPECT_EQ(Row(Snapshot(dump, "crossword-5-down-wrong"), 24), "Type the corresponding word for 5 DOWN: LIST" + std::string(36, ' '));
  EXPECT_EQ(Row(Snapshot(dump, "crossword-5-down-wrong"), 25).substr(39, 25), "The correct answer is ...");
  // PgDn stops with the last clue record on row 20; Up takes one line back.
  EXPECT_NE(Row(Snapshot(dump, "crossword-clues-end"), 20).find("│answer and ends the puzzle."), std::string::npos);
  EXPECT_NE(Row(Snapshot(dump, "crossword-clues-up"), 20).find("│The Space bar writes in every"), std::string::npos);

  // The finished puzzle, every word written in, at the crossword's hand-off.
  const std::string done = Snapshot(dump, "crossword");
  const std::vector<std::string> grid = {
      "  1─┬─┬─┬─2─┬─┬─┬─3─┐      ", "  │O│B│J│E│C│T│I│O│N│      ", "  └─┴─┴─┴─┼─┼─┴─┴─┼─┤      ",
      "          │L│     │E│      ", "          ├─┤     ├─┤      ", "          │O│     │E│      ",
      "          ├─┤     4─┼─┬─5─┐", "          │S│     │D│E│A│L│", "  6─7─┬─┬─┼─┤     └─┴─┴─┼─┤",
      "  │R│A│I│S│E│           │I│", "  └─┼─┼─┴─┴─┘           ├─┤", "    │G│                 │S│",
      "    ├─┤                 ├─┤", "    │R│                 │T│", "  8─┼─┼─┬─┬─┬─┐         ├─┤",
      "  │V│E│R│I│F│Y│         │E│", "  └─┼─┼─┴─┴─┴─┘         ├─┤", "    │E│                 │N│",
      "    └─┘                 └─┘      ",
  };
  for (int r = 1; r <= 19; ++r) {
    const std::string row = Row(done, r);
    EXPECT_EQ(row.substr(0, grid[r - 1].size()), grid[r - 1]) << "row " << r;
  }
  // The next page's wait takes any key on it, with the prompt at row 25, column 79.
  const std::string block = Snapshot(dump, "crossword", ".json");
  EXPECT_NE(block.find("\"WaitMode\": 2,"), std::string::npos);
  EXPECT_NE(block.find("\"PromptPos\": \"2579\","), std::string::npos);
}

TEST(CrosswordDemo, WithoutItsRoutineFileThePageStopsBeforeTheWait) {
  TempFolder out("crossword-demo-missing");
  WriteCrosswordCourse(out / "course");
  std::filesystem::remove(out / "course/disk/scroll.bin");
  const Ran ran = RunCrossword(out);
  EXPECT_EQ(ran.command.status, 1);
  EXPECT_NE(ran.command.err.find("File not found"), std::string::npos) << ran.command.err;
  EXPECT_NE(ran.log.find("start crossword\nerror crossword File not found: A:scroll.bin (disk/scroll.bin) at "), std::string::npos)
      << ran.log;
}

}  // namespace
}  // namespace crossword::testing
