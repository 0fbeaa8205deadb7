// The demo's three diagram pages run through the course command, headless, with the
// demo's page text: the snapshots of every hand-off and of the pauses of pages B and C.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "process_diagram/tests/diagram_points.h"
#include "testing/support/run_course.h"

namespace process_diagram::testing {
namespace {

using namespace course::testing;  // temp folders, files, running the command

const std::string kDemo = std::string(COURSE_SOURCE_DIR) + "/courses/demo";

// A course of the demo's diagram pages alone: 200 blank records stand in for the
// demo's text before the diagram's records 201-300.
void WriteDiagramCourse(const TempFolder& folder) {
  WriteFile(folder / "front.txt", std::string(200, '\n'));
  WriteFile(folder / "course.toml",
            "[course]\n"
            "title = \"Diagram\"\n"
            "text = [\"front.txt\", \"" + kDemo + "/text/diagram.txt\"]\n"
            "[state]\n"
            "PromptText = \"\\u25ba\\u25ba\"\n"
            "PersonFirstName = \"Pat\"\nPersonLastName = \"Morgan\"\nPersonSex = \"F\"\n"
            "CustomerName = \"Acme\"\nProductName = \"Boots\"\n"
            "Substitution = { 1 = \"product\" }\n\n" +
                ReadFile(std::string(COURSE_SOURCE_DIR) + "/process_diagram/tests/fixtures/diagram_pages.toml"));
}

struct Dump {
  std::filesystem::path folder;

  // The snapshots whose name ends in "-NAME.EXT", in their order.
  std::vector<std::string> Files(const std::string& name, const std::string& ext) const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().filename().string().ends_with("-" + name + ext)) found.push_back(entry.path().string());
    std::sort(found.begin(), found.end());
    return found;
  }
  std::vector<Picture> Pictures(const std::string& name) const {
    std::vector<Picture> pictures;
    for (const auto& file : Files(name, ".pix")) pictures.push_back(Picture::FromPix(ReadFile(file)));
    return pictures;
  }
};

std::vector<std::string> LogLines(const std::filesystem::path& log) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(log));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The pixels where two pictures differ outside the rows the text prompt may take.
std::vector<std::pair<int, int>> Differences(const Picture& a, const Picture& b) {
  std::vector<std::pair<int, int>> at;
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < rt::kPixelWidth; ++x)
      if (a.at(x, y) != b.at(x, y)) at.emplace_back(x, y);
  return at;
}

TEST(DiagramCourse, PagesABAndCFlowWithTheDemoKeys) {
  TempFolder out("diagram_course");
  WriteDiagramCourse(out);
  const auto ran = RunCommand(COURSE_BINARY, {"run", (out / "course.toml").string(), "--ui", "headless", "--keys",
                                              std::string(COURSE_SOURCE_DIR) + "/process_diagram/tests/fixtures/diagram.keys", "--dump", (out / "dump").string(),
                                              "--log", (out / "log").string()});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const auto log = LogLines(out / "log");
  EXPECT_EQ(std::count(log.begin(), log.end(), "handoff process_diagram -> course_driver"), 3);
  EXPECT_EQ(log.back(), "end course");  // the fourth key closes the course after page C
  const auto states = Dump{out / "dump"}.Files("process_diagram", ".json");
  ASSERT_EQ(states.size(), 3u);
  const std::string c = ReadFile(states[2]);
  EXPECT_NE(c.find("\"WaitKind\": -1"), std::string::npos);
  EXPECT_NE(c.find("\"PromptPos\": \"2539\""), std::string::npos);
}

TEST(DiagramCourse, SnapshotsShowTheStaircaseAndBothPaths) {
  TempFolder out("diagram_course");
  WriteDiagramCourse(out);
  WriteFile(out / "keys", "{Space}{Space}{snap good}{Space}{snap poor}{Space}");
  const auto ran = RunCommand(COURSE_BINARY, {"run", (out / "course.toml").string(), "--ui", "headless", "--keys",
                                              (out / "keys").string(), "--dump", (out / "dump").string()});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const Dump dump{out / "dump"};
  const auto pages = dump.Pictures("process_diagram");
  ASSERT_EQ(pages.size(), 3u);
  const Picture &a = pages[0], &b = pages[1], &c = pages[2];
  const Colours colours{1, 2, 2, 3, 2};  // the driver's colours, the landing from the page

  EXPECT_EQ(Join(Mismatches(a, StaircasePoints(colours))), "");
  const auto rows = TextRows(ReadFile(dump.Files("process_diagram", ".txt")[0]));
  EXPECT_EQ(rows[0], "The four steps of handling an objection ");
  EXPECT_EQ(rows[1], "When a customer objects to your         ");
  EXPECT_EQ(rows[2], " product, do not argue. Use four steps. ");
  for (const auto& label : StepLabels(colours)) {
    EXPECT_EQ(Cells(rows[label.row - 1], label.col, static_cast<int>(label.text.size())), label.text);
    EXPECT_EQ(Ink(a, label), std::set<int>{label.ink}) << label.text;
  }

  const auto good = dump.Pictures("good");
  ASSERT_EQ(good.size(), 1u);
  EXPECT_EQ(Join(Mismatches(good[0], GoodPathPoints())), "");
  for (const auto& [x, y] : Differences(a, b)) EXPECT_TRUE(y >= 8 && y <= 24 && b.at(x, y) == 0) << x << "," << y;

  const auto poor = dump.Pictures("poor");
  ASSERT_EQ(poor.size(), 1u);
  EXPECT_EQ(Join(Mismatches(poor[0], PoorPathPoints())), "");
  EXPECT_EQ(Join(Mismatches(c, ChangePlansPoints(colours))), "");
  for (const auto& [x, y] : Differences(b, c)) {
    const auto rects = PoorPageRects();
    EXPECT_TRUE(std::any_of(rects.begin(), rects.end(), [&x = x, &y = y](const Rect& r) { return r.holds(x, y); }))
        << x << "," << y;
  }
}

}  // namespace
}  // namespace process_diagram::testing
