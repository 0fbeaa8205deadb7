// `course check` through the command, as a course author runs it: the starter course
// passes; the same course with one fault of each kind reports every fault, one line
// each, at the file and line where the author put it; and `course new` makes a course
// that passes and walks to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "framework/runtime/files.h"
#include "testing/support/run_course.h"

namespace {

using namespace course::testing;  // temp folders, files, running the command

namespace fs = std::filesystem;

int LineOf(const std::string& text, const std::string& needle) {
  const size_t at = text.find(needle);
  if (at == std::string::npos) return 0;
  return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) + 1;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Pages appended to the starter course (its nine pages end on the crossword's 80-column
// screen), with a fault in each.
const std::string kFaultyPages = R"(
[[page]]
program = "text_page"
FirstRecord = 1
LastRecord = 8
WindowOption = "open"
PageStyle = ""
TitleOption = "YESTITLE"
StartRow = "21"

[[page]]
program = "continue_page"
WaitMode = 3
PromptPos = "2579"

[[page]]
program = "box_page"
PageStyle = "2"
FirstRecord = 9
LastRecord = 30

[[page]]
program = "process_diagram"
PageStyle = "B"
alt = "The good path."

[[page]]
program = "box_page"
PageStyle = "3"

[[page]]
program = "process_diagram"
PageStyle = "A"
alt = "The staircase."
FirstRecord = 142
LastRecord = 149

[[page]]
program = "picture_page"
WaitMode = 3
DataDrive = "B"
alt = "A chemistry set."

[[page]]
program = "text_page"
FirstRecord = 5
LastRecord = 3
WindowOption = ""
PageStyle = ""
DataPath = "B:"

[[page]]
program = "continue_page"
WaitMode = 3
PromptPos = "2539"
PromptText = "Press the Space bar"
)";

// An edit of one file of the starter course: `from` becomes `to`.
struct Edit {
  std::string file;
  std::string from;
  std::string to;
};

// A fault and the line that reports it: `file`, the line of `anchor` in it (plus
// `offset`), then the page and what is wrong.
struct Fault {
  std::string file;
  std::string anchor;
  int offset;
  std::string report;
};

class CheckCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto made = RunCommand(COURSE_BINARY, {"new", course_.string()});
    ASSERT_EQ(made.status, 0) << made.err;
  }
  void Apply(const Edit& e) {
    std::string text = ReadFile(course_ / e.file);
    const size_t at = text.find(e.from);
    ASSERT_NE(at, std::string::npos) << e.file << ": " << e.from;
    text.replace(at, e.from.size(), e.to);
    WriteFile(course_ / e.file, text);
  }
  // One line of the report starts with the fault's file, its line and its report.
  void ExpectReported(const Fault& f, const std::vector<std::string>& lines) {
    const int line = LineOf(ReadFile(course_ / f.file), f.anchor) + f.offset;
    const std::string expected = (course_ / f.file).string() + ":" + std::to_string(line) + ": " + f.report;
    EXPECT_TRUE(std::ranges::any_of(lines, [&](const std::string& l) { return l.rfind(expected, 0) == 0; }))
        << expected;
  }
  TempFolder folder_{"check_test"};
  fs::path course_ = folder_ / "course";
};

TEST_F(CheckCommand, EveryFaultIsReportedAtItsFileAndLineAndTheFixedCoursePasses) {
  auto ran = RunCommand(COURSE_BINARY, {"check", course_.string()});
  EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
  EXPECT_EQ(ran.out, (course_ / "course.toml").string() + ": 9 pages, 189 course text records: ok, 0 warnings\n");

  // A second drive whose picture is too large for the picture's array.
  fs::create_directories(course_ / "disk2");
  WriteFile(course_ / "disk2/CHEMSET.SCR", [] {
    const auto bytes = rt::MakeImageFile(std::vector<uint8_t>(4613));
    return std::string(bytes.begin(), bytes.end());
  }());
  const Edit edits[] = {
      {"course.toml", "program = \"learner_setup\"", "program = \"learner_set\""},
      {"course.toml", "drives = { A = \"disk\" }", "drives = { A = \"disk\", B = \"disk2\" }"},
      {"course.toml", "Colour03 = 14\n", "Colour03 = 14\n" + kFaultyPages},
      {"text/crossword.txt", "*DEAL", "*deal"},
      {"text/crossword.txt", "*RAISE", "*RAIS"},
      {"text/crossword.txt", "     L   E\n", "     L   E                 Z\n"},
      {"text/worksheet.txt", "at the customer agrees.\n>\n", "at the customer agrees.\n.\n"},
      {"walkthrough.keys", "{Space}\n", "{Spcae}\n"},
  };
  for (const Edit& e : edits) Apply(e);

  const Fault faults[] = {
      {"course.toml", "program = \"learner_set\"", -1, "page 1 (learner_set): unknown program \"learner_set\""},
      {"course.toml", "StartRow = \"21\"", 0,
       "page 10 (text_page): StartRow \"21\" puts the 6 body lines, records 3-8 (text/welcome.txt:3-8), on rows 21-26; "
       "the screen has 25 rows: the run stops with \"Illegal function call\""},
      {"course.toml", "WindowOption = \"open\"", 0,
       "page 10 (text_page): warning: WindowOption \"open\" matches no option of text_page, which knows \"OPEN\", \"1\""},
      // So the page takes its plain window, on the cyan that Colour19 gives.
      {"course.toml", "WindowOption = \"open\"", -4,
       "page 10 (text_page): warning: the page's text on rows 4-26: light grey (Colour01) on cyan (Colour19), a "
       "contrast of 1.2:1"},
      {"course.toml", "PromptPos = \"2579\"", 0,
       "page 11 (continue_page): PromptPos \"2579\" names no cell of the 40-column graphics screen"},
      {"course.toml", "LastRecord = 30\n", 0,
       "page 12 (box_page): warning: layout 2 shows 30 lines from record 9 (text/boxes.txt:1) on, and the page has 22 "
       "lines, records 9-30 (text/boxes.txt:1-22): a box page does not stop at LastRecord, so it also shows records "
       "31-38 (text/boxes.txt:23-30)"},
      {"course.toml", "PageStyle = \"B\"", 0,
       "page 13 (process_diagram): page B draws onto page A's diagram, but the page before leaves a text screen"},
      {"course.toml", "PageStyle = \"3\"", 0, "page 14 (box_page): warning: PageStyle \"3\" matches no option of box_page"},
      {"course.toml", "LastRecord = 149", 0,
       "page 15 (process_diagram): warning: page A's text has 8 lines, records 142-149 (text/crossword.txt:1-8), a row "
       "each from row 1, and the staircase is drawn over rows 6 on"},
      {"course.toml", "DataDrive = \"B\"", 0,
       "page 16 (picture_page): the picture B:CHEMSET.SCR: Out of memory (it holds more than the 4612 bytes"},
      {"course.toml", "LastRecord = 3\n", 0,
       "page 17 (text_page): warning: FirstRecord 5 > LastRecord 3: the page prints nothing"},
      {"course.toml", "DataPath = \"B:\"", 0, "page 17 (text_page): the bullet image B:CHNK.SCR: File not found"},
      {"course.toml", "PromptText = \"Press the Space bar\"", 0,
       "page 18 (continue_page): warning: PromptText \"Press the Space bar\" at PromptPos \"2539\" runs past column 40 of "
       "the 40-column graphics screen: the screen scrolls up a row under the page"},
      {"text/worksheet.txt", "Mi - a misunderstanding", 0,
       "page 6 (objection_worksheet): warning: the explanation of \"Mi\" (from this line): 6 lines, and rows 19-23 "
       "hold 5"},
      {"text/crossword.txt", "*deal", 0, "page 9 (crossword): the answer \"deal\" for 4 across is not in capital letters"},
      {"text/crossword.txt", "*RAIS\n", 0,
       "page 9 (crossword): warning: the answer \"RAIS\" for 6 across has 4 letters and the entry 5 cells (grid row 5, "
       "columns 2-6): the entry's last cells stay empty"},
      {"text/crossword.txt", "Z\n", 0,
       "page 9 (crossword): grid row 2 has a cell in column 28; cells lie in columns 2 to 22"},
  };
  ran = RunCommand(COURSE_BINARY, {"check", course_.string()});
  EXPECT_EQ(ran.status, 1) << ran.err;
  const std::vector<std::string> lines = Lines(ran.out);
  for (const Fault& f : faults) ExpectReported(f, lines);
  // The walkthrough's fault is the key script's own message, and every other line is
  // one of the faults above; the summary counts them: what stops the run or breaks a
  // rule of the page's data is an error, what the program runs through a warning.
  EXPECT_NE(ran.out.find("walkthrough.keys:"), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("unknown key {Spcae}"), std::string::npos) << ran.out;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), (course_ / "course.toml").string() + ": 18 pages, 189 course text records: 9 errors, 9 warnings");
  EXPECT_EQ(lines.size(), std::size(faults) + 2) << ran.out;
}

TEST_F(CheckCommand, MoreFaultsOfTheTextPageTheDiagramAndTheWorksheet) {
  const Edit edits[] = {
      {"course.toml", "logo = \"disk/LOGO.SCR\"", "# no logo"},
      {"text/worksheet.txt", " the second to leave it empty.\n>\n", " the second to leave it empty.\n.\n"},
      {"text/diagram.txt", "answer.\n", "answer, then check that it is settled...\n"},  // 40 characters
      {"course.toml", "Colour03 = 14\n",
       "Colour03 = 14\n\n[[page]]\nprogram = \"text_page\"\nWindowOption = \"\"\nPageStyle = \"SAME\"\nFirstRecord = 180\n"
       "LastRecord = 200\n"},
  };
  for (const Edit& e : edits) Apply(e);
  const Fault faults[] = {
      {"course.toml", "PageStyle = \"YESLOGO\"", 0,
       "page 2 (text_page): warning: PageStyle \"YESLOGO\" draws the logo, but the course has none"},
      {"text/worksheet.txt", "There are six types", 1,
       "page 6 (objection_worksheet): warning: the instructions run to this line, past text/worksheet.txt:12, where the "
       "change instruction starts (FirstRecord + 11)"},
      {"text/diagram.txt", "answer, then", 0,
       "page 4 (process_diagram): warning: the words carried over from the last line (\"settled...\") are never shown"},
      {"course.toml", "PageStyle = \"SAME\"", 0,
       "page 10 (text_page): PageStyle \"SAME\" clears the inside of the previous page's frame, but the page before "
       "leaves a text screen"},
      {"course.toml", "LastRecord = 200", 0,
       "page 10 (text_page): the page reads 21 lines from record 180 (text/crossword.txt:39), and the course text holds "
       "10 from there: it ends at record 189 (text/crossword.txt:48), and the run stops with \"Input past end\""},
  };
  const auto ran = RunCommand(COURSE_BINARY, {"check", course_.string()});
  EXPECT_EQ(ran.status, 1) << ran.err;
  const std::vector<std::string> lines = Lines(ran.out);
  for (const Fault& f : faults) ExpectReported(f, lines);
  EXPECT_EQ(lines.size(), std::size(faults) + 1) << ran.out;
}

// A picture or a diagram without words for it is a warning at the page; with them the
// course passes (the starter course's two such pages have them).
TEST_F(CheckCommand, APictureOrDiagramWithoutAltIsAWarningAtItsPage) {
  Apply({"course.toml", "alt = \"A staircase", "# alt = \"A staircase"});
  Apply({"course.toml", "alt = \"A chemistry set", "# alt = \"A chemistry set"});
  const auto ran = RunCommand(COURSE_BINARY, {"check", course_.string()});
  EXPECT_EQ(ran.status, 0) << ran.err;
  const std::vector<std::string> lines = Lines(ran.out);
  const std::string unseen = " but has no alt = \"...\" saying in words what it shows, for a learner who cannot see it";
  ExpectReported({"course.toml", "PageStyle = \"A\"", -2,
                  "page 4 (process_diagram): warning: the page shows a diagram" + unseen}, lines);
  ExpectReported({"course.toml", "program = \"picture_page\"", -1,
                  "page 5 (picture_page): warning: the page shows a picture" + unseen}, lines);
  EXPECT_EQ(lines.size(), 3u) << ran.out;
}

// Text that stands out too little is a warning naming the page, its rows and both
// colours: the text page's plain window on the cyan Colour19 gives (at the page, which
// sets neither), the worksheet's objection field white on light grey (at the Colour02
// the page sets). Text in its own background's colour (the form's headings black on
// black, the objection whose type is chosen light grey on light grey) is meant to be
// hidden and passes.
TEST_F(CheckCommand, TextThatStandsOutTooLittleIsAWarningWithThePageRowsAndColours) {
  Apply({"course.toml", "WindowOption = \"OPEN\"", "WindowOption = \"\""});
  Apply({"course.toml", "VariantChoice = { 10 = 2 }", "VariantChoice = { 10 = 2 }\nColour12 = 0\nColour07 = 7"});
  Apply({"course.toml", "Colour02 = 1 ", "Colour02 = 7 "});
  const auto ran = RunCommand(COURSE_BINARY, {"check", course_.string()});
  EXPECT_EQ(ran.status, 0) << ran.err;
  const std::vector<std::string> lines = Lines(ran.out);
  const std::string needs = "; text needs 4.5:1 to be read by every learner";
  ExpectReported({"course.toml", "program = \"text_page\"", -1,
                  "page 2 (text_page): warning: the page's text on rows 4-14: light grey (Colour01) on cyan "
                  "(Colour19), a contrast of 1.2:1" + needs}, lines);
  ExpectReported({"course.toml", "Colour02 = 7", 0,
                  "page 6 (objection_worksheet): warning: an objection on rows 6-15: white (Colour15) on light grey "
                  "(Colour02), a contrast of 2.3:1" + needs}, lines);
  EXPECT_EQ(lines.size(), 3u) << ran.out;
}

TEST_F(CheckCommand, AScriptThatCannotBeReadIsExitStatusTwo) {
  WriteFile(course_ / "course.toml", "[course]\ntext = \"none.txt\"\n[[page]]\nprogram = \"text_page\"\n");
  const auto ran = RunCommand(COURSE_BINARY, {"check", course_.string()});
  EXPECT_EQ(ran.status, 2);
  EXPECT_NE(ran.err.find("course.toml:2: [course] text: file not found"), std::string::npos) << ran.err;
  EXPECT_EQ(ran.out, "");
}

// A course text file with several faulty lines: one run names them all, so that the
// author mends them in one go.
TEST_F(CheckCommand, EveryFaultOfACourseTextFileIsReportedInOneRun) {
  Apply({"text/boxes.txt", " Layout 2 shows six boxes,\n", " Layout 2 shows six boxes, in two colours by turns\n"});
  Apply({"text/boxes.txt", " is never shown.\n", " is never shown, and the next one neither.\n"});
  const auto ran = RunCommand(COURSE_BINARY, {"check", course_.string()});
  EXPECT_EQ(ran.status, 2) << ran.out;
  const std::string file = (course_ / "text/boxes.txt").string();
  EXPECT_EQ(ran.err, file + ":2: the line has 50 characters; a record holds 40 (\"s by turns\" does not fit)\n" + file +
                         ":13: the line has 42 characters; a record holds 40 (\"r.\" does not fit)\n")
      << ran.err;
}

TEST_F(CheckCommand, TheDemoPasses) {
  const auto ran = RunCommand(COURSE_BINARY, {"check", std::string(COURSE_SOURCE_DIR) + "/courses/demo"});
  EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
  EXPECT_NE(ran.out.find(": ok, 0 warnings\n"), std::string::npos) << ran.out;
}

// The starter's walkthrough gives every page the keys it waits for, one wait a screen:
// the worksheet's entries are recorded as they were typed.
TEST_F(CheckCommand, TheStarterWalkthroughRecordsTheAnswersAsTyped) {
  const auto ran = RunCommand(COURSE_BINARY, {"run", course_.string(), "--ui", "headless", "--log",
                                              (folder_ / "log").string(), "--printer", (folder_ / "printer.prn").string(),
                                              "--dump", (folder_ / "dump").string()});
  ASSERT_EQ(ran.status, 0) << ran.err;
  std::vector<std::string> recorded;
  for (const std::string& line : Lines(ReadFile(folder_ / "log")))
    if (line.starts_with("interaction ")) recorded.push_back(line.substr(12));
  const std::vector<std::string> typed = {
      "page6-objection-1 response=It costs too much",
      "page6-response-1 response=Show what it saves in a year",
      "page6-type-1 response=Di",
      "page9-1-across correct answer=OBJECTION response=OBJECTION",
  };
  EXPECT_EQ(recorded, typed);
}

TEST_F(CheckCommand, ANewCourseWalksToItsEndAndIsNotWrittenOverAnother) {
  const auto walked = RunCommand(COURSE_BINARY, {"run", course_.string(), "--ui", "headless", "--dump",
                                                 (folder_ / "dump").string(), "--log", (folder_ / "log").string(),
                                                 "--printer", (folder_ / "printer.prn").string()});
  EXPECT_EQ(walked.status, 0) << walked.err;
  EXPECT_NE(ReadFile(folder_ / "log").find("end course\n"), std::string::npos) << ReadFile(folder_ / "log");
  const std::string script = ReadFile(course_ / "course.toml");
  EXPECT_NE(script.find("docs/authoring.md"), std::string::npos);
  const auto again = RunCommand(COURSE_BINARY, {"new", course_.string()});
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("exists and is not empty"), std::string::npos) << again.err;
  EXPECT_EQ(ReadFile(course_ / "course.toml"), script);
  fs::create_directories(folder_ / "empty");
  EXPECT_EQ(RunCommand(COURSE_BINARY, {"new", (folder_ / "empty").string()}).status, 0);
}

}  // namespace
