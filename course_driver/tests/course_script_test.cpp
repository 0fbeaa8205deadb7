#include "course_driver/course_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "course_driver/script_parts.h"
#include "testing/support/run_course.h"

namespace course {
namespace {

namespace fs = std::filesystem;

// A course folder in a temp directory: a course.toml, a text file and a disk folder.
class CourseFolder {
 public:
  explicit CourseFolder(const std::string& script) {
    fs::create_directories(folder_.path() / "disk");
    std::ofstream(folder_ / "course.txt") << "Record one\nRecord two\n";
    std::ofstream(folder_ / "course.toml") << script;
  }
  const fs::path& path() const { return folder_.path(); }

 private:
  testing::TempFolder folder_{"course_script_test"};
};

std::string Pad(std::string s) {
  s.resize(40, ' ');
  return s;
}

bool Known(const std::string& name) { return name == "text_page" || name == "box_page"; }

const char* kHead = "[course]\ntitle = \"T\"\ntext = \"course.txt\"\ndrives = { A = \"disk\" }\n";

TEST(CourseScript, ReadsStateAndPages) {
  CourseFolder c(std::string(kHead) +
                 "on_quit = \"continue\"\n[state]\nDataDrive = \"A\"\nTrueValue = -1\n"
                 "Substitution = { 1 = \"service\" }\nVariantChoice = { 10 = 2 }\n"
                 "[[page]]\nprogram = \"text_page\"\nFirstRecord = 1\nLastRecord = 2\nPageStyle = \"SAME\"\n"
                 "[[page]]\nprogram = \"box_page\"\nPageStyle = \"1\"\nColour15 = 14.0\n");
  const Course course = LoadCourse(c.path(), Known);
  EXPECT_EQ(course.title, "T");
  EXPECT_EQ(course.records.size(), 2u);
  EXPECT_EQ(course.on_quit, OnQuit::Continue);
  ASSERT_EQ(course.pages.size(), 2u);
  EXPECT_EQ(course.pages[0].program, "text_page");
  CourseState state;
  for (const auto& s : course.state) s.apply(state);
  for (const auto& s : course.pages[0].fields) s.apply(state);
  for (const auto& s : course.pages[1].fields) s.apply(state);
  EXPECT_EQ(state.Substitution[1], "service");
  EXPECT_EQ(state.VariantChoice[10], 2);
  EXPECT_EQ(state.FirstRecord, 1);
  EXPECT_EQ(state.LastRecord, 2);
  EXPECT_EQ(state.PageStyle, "1");
  EXPECT_EQ(state.Colour15, 14);
}

TEST(CourseScript, TextsAreConvertedToCodePage437) {
  CourseFolder c(std::string(kHead) + "[state]\nPromptText = \"►►\"\n[[page]]\nprogram = \"text_page\"\n");
  CourseState state;
  for (const auto& s : LoadCourse(c.path(), Known).state) s.apply(state);
  EXPECT_EQ(state.PromptText, "\x10\x10");
}

// Every bad script gets one message naming the file, the line and what is wrong.
// The script is refused with a message that starts with the script's name, ":" and
// `message`.
void ExpectRefused(const std::string& script, const std::string& message) {
  CourseFolder folder(script);
  const std::string prefix = (folder.path() / "course.toml").string() + ":";
  try {
    LoadCourse(folder.path(), Known);
    ADD_FAILURE() << "accepted: " << message;
  } catch (const CourseError& e) {
    const std::string what = e.what();
    EXPECT_EQ(what.substr(0, prefix.size() + message.size()), prefix + message) << what;
  }
}

TEST(CourseScript, BadScriptsNameFileLineAndField) {
  const std::string page = "[[page]]\nprogram = \"text_page\"\n";
  const struct {
    std::string script;
    std::string message;  // after "<folder>/course.toml:"
  } cases[] = {
      {std::string(kHead) + "[state]\nColour99 = 1\n" + page, "6: unknown field Colour99"},
      {std::string(kHead) + "[state]\nFirstRecord = \"one\"\n" + page, "6: field FirstRecord: expected a number"},
      {std::string(kHead) + "[state]\nPageStyle = 2\n" + page, "6: field PageStyle: expected a text in quotes"},
      {std::string(kHead) + "[state]\nVariantChoice = { 64 = 1 }\n" + page,
       "6: field VariantChoice: index 64 is out of range 0-63"},
      {std::string(kHead) + "[state]\nSubstitution = { 31 = \"x\" }\n" + page,
       "6: field Substitution: index 31 is out of range 0-30"},
      {std::string(kHead) + "[state]\nCustomerName = \"snow ☃\"\n" + page,
       "6: field CustomerName: character 6 is not in code page 437"},
      {std::string(kHead) + "[state]\nLogoImage = 1\n" + page, "6: field LogoImage: the logo is set by [course] logo"},
      {std::string(kHead) + "[[page]]\nprogram = \"slideshow\"\n", "6: field program: unknown program slideshow"},
      {std::string(kHead) + "[[page]]\nPageStyle = \"A\"\n", "5: [[page]]: every page names its program (program = \"text_page\")"},
      {std::string(kHead) + page + "FirstRecrod = 3\n", "7: unknown field FirstRecrod"},
      {"[course]\ntitle = \"T\"\ntext = \"missing.txt\"\n" + page, "3: [course] text: file not found: "},
      {"[course]\ntitle = \"T\"\ntext = \"course.txt\"\nlogo = \"disk/LOGO.SCR\"\n" + page,
       "4: [course] logo: file not found: "},
      {"[course]\ntext = \"course.txt\"\ndrives = { A = \"nothing\" }\n" + page, "3: [course] drives.A: folder not found: "},
      {"[course]\ntext = \"course.txt\"\non_quit = \"stop\"\n" + page, "3: [course] on_quit: expected \"end\" or \"continue\""},
      {std::string(kHead), "1: the script has no [[page]]"},
      {std::string(kHead) + "[state\n", "5: "},
  };
  for (const auto& c : cases) ExpectRefused(c.script, c.message);
}

TEST(CourseScript, BadCourseTextNamesItsFileAndLine) {
  CourseFolder c(std::string(kHead) + "[[page]]\nprogram = \"text_page\"\n");
  std::ofstream(c.path() / "course.txt") << "fine\n" << std::string(41, 'x') << "\n";
  try {
    LoadCourse(c.path(), Known);
    FAIL();
  } catch (const CourseError& e) {
    EXPECT_NE(std::string(e.what()).find("course.txt:2: the line has 41 characters"), std::string::npos) << e.what();
  }
}


// The record range each page gives, after the script has been read.
std::vector<std::pair<float, float>> PageRanges(const Course& course) {
  std::vector<std::pair<float, float>> ranges;
  CourseState state;
  for (const auto& page : course.pages) {
    for (const auto& s : page.fields) s.apply(state);
    ranges.emplace_back(state.FirstRecord, state.LastRecord);
  }
  return ranges;
}

// Course text: course.txt (records 1-2) and intro.txt (3-5) from [course] text, then
// extra.txt (6-9) and words.dat (10-11), which only pages name.
void WriteTextFiles(const CourseFolder& c) {
  std::ofstream(c.path() / "intro.txt") << "i1\ni2\ni3\n";
  std::ofstream(c.path() / "extra.txt") << "e1\ne2\ne3\ne4\n";
  std::ofstream(c.path() / "words.dat", std::ios::binary) << std::string(80, 'w');
  std::ofstream(c.path() / "empty.txt") << "";
}

const char* kTwoFiles = "[course]\ntext = [\"course.txt\", \"intro.txt\"]\n";

TEST(CourseScript, PagesCountRecordsInsideTheTextFileTheyName) {
  CourseFolder c(std::string(kTwoFiles) +
                 "[[page]]\nprogram = \"text_page\"\ntext = \"intro.txt\"\nFirstRecord = 2\nLastRecord = 3\n"
                 "[[page]]\nprogram = \"text_page\"\ntext = \"intro.txt\"\n"
                 "[[page]]\nprogram = \"text_page\"\ntext = \"extra.txt\"\nFirstRecord = 2\n"
                 "[[page]]\nprogram = \"text_page\"\ntext = \"./extra.txt\"\nLastRecord = 1\n"
                 "[[page]]\nprogram = \"box_page\"\ntext = \"words.dat\"\n"
                 "[[page]]\nprogram = \"text_page\"\nFirstRecord = 1\nLastRecord = 2\n"
                 "[[page]]\nprogram = \"box_page\"\nPageStyle = \"1\"\n");
  WriteTextFiles(c);
  const Course course = LoadCourse(c.path(), Known);
  ASSERT_EQ(course.records.size(), 11u);
  EXPECT_EQ(course.records[6], Pad("e2"));
  const std::vector<std::pair<float, float>> expected{{4, 5}, {3, 5}, {7, 9}, {6, 6}, {10, 11}, {1, 2}, {1, 2}};
  EXPECT_EQ(PageRanges(course), expected);
  ASSERT_EQ(course.text_spans.size(), 4u);  // extra.txt once, though two pages name it
  EXPECT_EQ(course.pages[3].text_span, 2u);
  EXPECT_FALSE(course.pages[5].text_span);
  const std::pair<int, std::string> origins[] = {
      {1, "course.txt:1"}, {5, "intro.txt:3"}, {7, "extra.txt:2"}, {11, "words.dat:record 2"}};
  for (const auto& [record, where] : origins) {
    const auto origin = FindOrigin(course.text_spans, record);
    ASSERT_TRUE(origin) << record;
    EXPECT_EQ(ToString(*origin), (c.path() / where).string());
  }
}

// A page's text file of 80 columns: its FirstRecord and LastRecord count lines, and the
// range takes them whole, two records each. [course] text may name such a file too.
TEST(CourseScript, AWideTextFileCountsItsLinesTwoRecordsEach) {
  CourseFolder c(std::string("[course]\ntext = [\"course.txt\", { file = \"wide.txt\", width = 80 }]\n") +
                 "[[page]]\nprogram = \"text_page\"\ntext = { file = \"wide.txt\", width = 80 }\n"
                 "[[page]]\nprogram = \"text_page\"\ntext = { file = \"wide.txt\", width = 80 }\nFirstRecord = 2\n"
                 "LastRecord = 2\n");
  std::ofstream(c.path() / "wide.txt") << std::string(40, 'a') << "b\nc\nd\n";
  const Course course = LoadCourse(c.path(), Known);
  ASSERT_EQ(course.records.size(), 8u);
  EXPECT_EQ(course.records[3], Pad("b"));
  EXPECT_EQ(course.records[4], Pad("c"));
  EXPECT_EQ(PageRanges(course), (std::vector<std::pair<float, float>>{{3, 8}, {5, 6}}));
  const auto origin = FindOrigin(course.text_spans, 6);
  ASSERT_TRUE(origin);
  EXPECT_EQ(ToString(*origin), (c.path() / "wide.txt").string() + ":2:41");
}

TEST(CourseScript, APageWithItsOwnTextFileIsTheWholeCourseText) {
  CourseFolder c("[course]\n[[page]]\nprogram = \"text_page\"\ntext = \"extra.txt\"\n");
  WriteTextFiles(c);
  const Course course = LoadCourse(c.path(), Known);
  EXPECT_EQ(course.records.size(), 4u);
  EXPECT_EQ(PageRanges(course), (std::vector<std::pair<float, float>>{{1, 4}}));
}

TEST(CourseScript, BadPageTextNamesTheLineAndTheFile) {
  const std::string page = "[[page]]\nprogram = \"text_page\"\n";
  const struct {
    std::string page;
    std::string message;  // after "<folder>/course.toml:"
  } cases[] = {
      {"text = \"intro.txt\"\nFirstRecord = 0\n", "7: field FirstRecord: 0 is not a record of "},
      {"text = \"intro.txt\"\nLastRecord = 4\n", "7: field LastRecord: 4 is not a record of "},
      {"text = \"intro.txt\"\nFirstRecord = 1.5\n", "7: field FirstRecord: 1.5 is not a record of "},
      {"text = \"intro.txt\"\nFirstRecord = \"2\"\n", "7: field FirstRecord: expected a number"},
      {"text = 3\n", "6: field text: expected a file name in quotes"},
      {"text = \"missing.txt\"\n", "6: field text: file not found: "},
      {"text = \"empty.txt\"\n", "6: field text: "},
      {"text = { file = \"extra.txt\", width = 80 }\nLastRecord = 5\n",
       "7: field LastRecord: 5 is not a line of "},
      {"text = { file = \"extra.txt\", width = 60 }\n", "6: field text: width is 40 (a record a line) or 80"},
      {"text = { file = \"words.dat\", width = 80 }\n", "6: field text: width 80 is for a file of lines; "},
      {"text = { file = \"intro.txt\", width = 80 }\n", "6: field text: "},  // [course] text reads it 40 wide
      {"text = { width = 80 }\n", "6: field text: the file is missing"},
      {"text = { file = \"extra.txt\", columns = 80 }\n", "6: field text: unknown setting columns"},
  };
  for (const auto& c : cases) {
    CourseFolder folder(std::string(kTwoFiles) + "[state]\n" + page + c.page);
    WriteTextFiles(folder);
    const std::string prefix = (folder.path() / "course.toml").string() + ":";
    try {
      LoadCourse(folder.path(), Known);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const CourseError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.substr(0, prefix.size() + c.message.size()), prefix + c.message) << what;
    }
  }
}

// A long script is read in parts (script_parts.h): a message names the same line of
// the script, and a script the parts would not stand for reads as it always has.
std::string LongPages(int count) {
  std::string pages;
  for (int i = 0; i < count; ++i)
    pages += "\n# page " + std::to_string(i + 1) + ", a comment long enough to make a long script of the pages\n"
             "[[page]]\nprogram = \"text_page\"\nPageStyle = \"SAME\"\n";
  return pages;
}

int LinesIn(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(CourseScript, ALongScriptReadInPartsNamesTheSameLines) {
  const std::string head = std::string(kHead) + "[state]\nDataDrive = \"A\"\n";
  const std::string pages = LongPages(8000);  // about a megabyte
  TomlSyntaxError error;
  ASSERT_GT(ParseScriptParts(head + pages, "course.toml", &error).size(), std::thread::hardware_concurrency() > 1 ? 1u : 0u);
  const std::string bad_page = "[[page]]\nprogram = \"text_page\"\nNoSuchField = 1\n";
  const size_t middle = pages.find("\n# page 4001,");
  const struct {
    std::string script;
    int line;  // of the message
    std::string message;
  } cases[] = {
      {head + pages + bad_page, LinesIn(head + pages) + 3, "unknown field NoSuchField"},
      {head + pages.substr(0, middle) + bad_page + pages.substr(middle), LinesIn(head + pages.substr(0, middle)) + 3,
       "unknown field NoSuchField"},
      {head + pages + "[zzz]\na = 1\n", LinesIn(head + pages) + 1, "unknown section [zzz]"},
      {head + pages + "[state]\nWaitMode = 1\n", LinesIn(head + pages) + 1,
       "Error while parsing table header: cannot redefine existing table 'state'"},
      {head + pages + "[[page]]\nprogram = = 1\n", LinesIn(head + pages) + 2, "Error while parsing value"},
      {head + pages + "[[page]]\nprogram = \"text_page\"\n[page]\n", LinesIn(head + pages) + 3,
       "Error while parsing table header: cannot redefine existing array 'page' as table"},
  };
  for (const auto& c : cases) ExpectRefused(c.script, std::to_string(c.line) + ": " + c.message);
}

TEST(CourseScript, ALongScriptReadsItsPagesInOrderAtTheirLines) {
  // A page line inside a multi-line text is no page; [course] after the pages is still [course].
  const std::string pages = LongPages(4000);
  const std::string text_page = "[[page]]\nprogram = \"box_page\"\nalt = \"\"\"\n[[page]]\nprogram = \"x\"\"\"\"\n";
  const std::string script = pages + text_page + pages + kHead;
  CourseFolder folder(script);
  const Course course = LoadCourse(folder.path(), Known);
  EXPECT_EQ(course.title, "T");
  ASSERT_EQ(course.pages.size(), 8001u);
  EXPECT_EQ(course.pages[4000].program, "box_page");
  EXPECT_EQ(course.pages[4000].line, LinesIn(pages) + 1);
  EXPECT_EQ(course.pages[8000].line, LinesIn(pages + text_page + pages) - 2);
  EXPECT_EQ(course.pages[4000].alt, "[[page]] program = \"x\"");
}

// The pages of a long script are read on their parts' threads, and a text file no
// earlier page named is placed afterwards: the course text's files and the fault
// reported are still those of a reading from the top.
std::string WithPagesAt(std::string pages, const std::vector<std::pair<int, std::string>>& inserted, int* line = nullptr) {
  for (auto at = inserted.rbegin(); at != inserted.rend(); ++at) {
    const size_t place = pages.find("\n# page " + std::to_string(at->first) + ",");
    if (line && at + 1 == inserted.rend()) *line = LinesIn(pages.substr(0, place));
    pages.insert(place, at->second);
  }
  return pages;
}

TEST(CourseScript, ALongScriptsTextFilesAndFaultsComeInTheScriptsOrder) {
  const std::string head = std::string(kHead) + "[state]\nDataDrive = \"A\"\n";
  const std::string pages = LongPages(8000);
  const auto page = [](const std::string& fields) { return "[[page]]\nprogram = \"text_page\"\n" + fields; };
  {
    const std::string script = head + WithPagesAt(pages, {{1001, page("text = \"b.txt\"\n")},
                                                          {4001, page("text = \"c.txt\"\nFirstRecord = 2\n")},
                                                          {7001, page("text = \"c.txt\"\n")},
                                                          {7501, page("text = \"course.txt\"\nFirstRecord = 2\n")}});
    CourseFolder folder(script);
    std::ofstream(folder.path() / "b.txt") << "b1\nb2\nb3\n";
    std::ofstream(folder.path() / "c.txt") << "c1\nc2\n";
    const Course course = LoadCourse(folder.path(), Known);
    ASSERT_EQ(course.text_spans.size(), 3u);
    EXPECT_EQ(course.text_spans[1].file.filename(), "b.txt");
    EXPECT_EQ(course.text_spans[2].file.filename(), "c.txt");
    const auto first_record = [&](size_t index) {
      CourseState state;
      for (const FieldSetting& field : course.pages[index].fields) field.apply(state);
      return state.FirstRecord;
    };
    EXPECT_EQ(first_record(1000), 3);  // b.txt follows course.txt's 2 records
    EXPECT_EQ(first_record(4001), 7);  // c.txt's second, after b.txt's 3
    EXPECT_EQ(first_record(7002), 6);
    EXPECT_EQ(first_record(7503), 2);
  }
  const std::string missing = page("text = \"none.txt\"\n"), unknown = page("NoSuchField = 1\n");
  const struct {
    std::vector<std::pair<int, std::string>> pages;
    int line;  // after the first page inserted
    std::string message;
  } cases[] = {
      {{{1001, missing}, {7001, unknown}}, 3, "field text: file not found"},
      {{{1001, unknown}, {7001, missing}}, 3, "unknown field NoSuchField"},
      {{{4001, page("text = \"none.txt\"\nNoSuchField = 1\n")}}, 3, "field text: file not found"},
      {{{4001, missing}, {4003, page("text = \"course.txt\"\nFirstRecord = 9\n")}}, 3, "field text: file not found"},
      {{{1001, page("text = \"course.txt\"\nFirstRecord = 9\n")}, {4001, missing}}, 4,
       "field FirstRecord: 9 is not a record of"},
  };
  for (const auto& c : cases) {
    int line = 0;
    const std::string script = head + WithPagesAt(pages, c.pages, &line);
    ExpectRefused(script, std::to_string(LinesIn(head) + line + c.line) + ": " + c.message);
  }
}

}  // namespace
}  // namespace course
