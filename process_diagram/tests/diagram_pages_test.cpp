// Pages A, B and C drawn one over the other on the test bench, checked on the .pix
// snapshots the headless host writes: at the end of each page and, through {snap},
// during the pauses of pages B and C.
#include <gtest/gtest.h>

#include <filesystem>

#include "hosts/headless/snapshot.h"
#include "process_diagram/register.h"
#include "process_diagram/tests/diagram_points.h"
#include "testing/harness.h"
#include "testing/support/run_course.h"

namespace process_diagram::testing {
namespace {

using course::testing::ReadFile;

class DiagramPages : public ::testing::Test {
 protected:
  DiagramPages() {
    Register(programs_);
    h.host().SetSnapshots(&snapshots_);
    h.SetRecords({"The four steps", "When &1 is questioned"});
    h.state.Substitution[1] = "the price";
    h.state.FirstRecord = 1;
    h.state.LastRecord = 2;
    h.state.Colour16 = 4;
    h.state.DrawColourC = 1;
    h.state.WaitKind = 0;
    UseColours(colours_);
  }

  void UseColours(const Colours& c) {
    colours_ = c;
    h.state.Colour01 = static_cast<float>(c.c01);
    h.state.Colour02 = static_cast<float>(c.c02);
    h.state.Colour03 = static_cast<float>(c.c03);
    h.state.DrawColourA = static_cast<float>(c.text_a);
    h.state.DrawColourB = static_cast<float>(c.text_b);
  }

  // Runs one page and returns the picture it leaves, read back from its snapshot.
  Picture RunPage(const std::string& style) {
    h.state.PageStyle = style;
    const auto result = h.Run(programs_, "process_diagram");
    EXPECT_EQ(result.next, "next_program") << result.error;
    return Picture::FromPix(ReadFile(snapshots_.Write(h.pc().screen(), "process_diagram", style).string() + ".pix"));
  }

  // The picture of a {snap NAME} taken while a page ran.
  Picture Snap(const std::string& name) const {
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      if (entry.path().filename().string().ends_with("-" + name + ".pix"))
        return Picture::FromPix(ReadFile(entry.path()));
    return {};
  }

  int TextColour() { return h.pc().Peek(static_cast<uint32_t>(h.state.TextColourCell)); }

  void ExpectLabels(const Picture& p, const std::vector<Label>& labels) {
    const auto rows = TextRows(h.ScreenText());
    for (const auto& label : labels) {
      EXPECT_EQ(Cells(rows[label.row - 1], label.col, static_cast<int>(label.text.size())), label.text)
          << "row " << label.row;
      EXPECT_EQ(Ink(p, label), std::set<int>{label.ink}) << label.text;
    }
  }

  course::testing::Harness h;
  Colours colours_;

 private:
  course::Registry programs_;
  course::testing::TempFolder folder_{"diagram_pages"};
  headless::SnapshotWriter snapshots_{folder_.path()};
};

// Each colour setting tells the landing apart from one of the two block colours, so
// a landing drawn in the wrong colour field shows in one of them.
TEST_F(DiagramPages, StepsPageDrawsTheStaircaseTheTextAndTheLabels) {
  for (const Colours& c : {Colours{1, 2, 2, 3, 2}, Colours{2, 1, 2, 1, 3}}) {
    UseColours(c);
    h.pc().SetScreenMode(0);
    const Picture a = RunPage("A");
    EXPECT_EQ(Join(Mismatches(a, StaircasePoints(c))), "");
    ExpectLabels(a, StepLabels(c));
    const auto rows = TextRows(h.ScreenText());
    EXPECT_EQ(rows[0], "The four steps                          ");
    EXPECT_EQ(rows[1], "When the price is questioned            ");
    EXPECT_EQ(h.pc().screen().mode(), 1);
    EXPECT_EQ(h.pc().screen().background(), 4);
    EXPECT_EQ(h.pc().screen().palette(), c.c01 & 1);
  }
}

TEST_F(DiagramPages, StepsPageLeavesTheSettingsForTheNextWait) {
  // Added in the order C, B, D in single precision: (1e8 - 1e8) + 1, where adding the 1
  // to either large term first would lose it.
  h.state.WaitTermC = 1e8f;
  h.state.WaitTermB = -1e8f;
  h.state.WaitTermD = 1;
  h.state.WaitKind = 0;
  h.state.PromptPos = "0101";
  RunPage("A");
  EXPECT_EQ(h.state.WaitMode, 1);
  EXPECT_EQ(h.state.PromptPos, "2539");
  EXPECT_EQ(h.state.WaitKind, 0);
  EXPECT_EQ(TextColour(), 1);  // DrawColourC
}

TEST_F(DiagramPages, GoodPathIsDrawnAndThenErasedWithoutTouchingTheStaircase) {
  const Picture a = RunPage("A");
  h.state.WaitMode = 7;
  h.state.PromptPos = "0303";
  h.state.WaitKind = 0;
  h.AddKeys("{snap good}");  // taken in the pause after the path is drawn
  const Picture b = RunPage("B");

  const Picture good = Snap("good");
  EXPECT_EQ(Join(Mismatches(good, GoodPathPoints())), "");
  EXPECT_EQ(Join(Mismatches(good, StaircasePoints(colours_))), "");
  EXPECT_EQ(Ink(good, {14, 36, "Good", colours_.text_b}), std::set<int>{colours_.text_b});

  // Everything of A is there again, except text rows 2 and 3 (and the top line of row 4).
  int changed = 0;
  for (int y = 0; y < rt::kPixelHeight; ++y)
    for (int x = 0; x < rt::kPixelWidth; ++x) {
      const bool erased_text = y >= 8 && y <= 24;
      const int expected = erased_text ? 0 : a.at(x, y);
      changed += b.at(x, y) != expected;
    }
  EXPECT_EQ(changed, 0);
  const auto rows = TextRows(h.ScreenText());
  EXPECT_EQ(rows[0], "The four steps                          ");
  EXPECT_EQ(rows[1], std::string(40, ' '));
  ExpectLabels(b, StepLabels(colours_));

  EXPECT_EQ(h.state.WaitMode, 7);
  EXPECT_EQ(h.state.PromptPos, "0303");
  EXPECT_EQ(h.state.WaitKind, 0);
  EXPECT_EQ(TextColour(), colours_.text_b);
}

// On a screen of colour 1 the erasing boxes show exactly: clipped at x 319, nothing
// wrapped to the left edge, and nothing drawn by the path left outside them.
TEST_F(DiagramPages, GoodPathErasesExactlyItsBoxesOnWhateverTheScreenShows) {
  h.pc().SetScreenMode(1);
  h.pc().SetColours(5, 0);
  h.pc().DrawLine(rt::At(0, 0), rt::At(319, 199), 1, rt::LineKind::FilledBox);
  const Picture b = RunPage("B");
  int wrong = 0;
  for (int y = 0; y < rt::kPixelHeight; ++y)
    for (int x = 0; x < rt::kPixelWidth; ++x) {
      bool erased = false;
      for (const Rect& r : GoodPathErasers()) erased = erased || r.holds(x, y);
      wrong += b.at(x, y) != (erased ? 0 : 1);
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(h.pc().screen().background(), 5);
  EXPECT_EQ(h.pc().screen().palette(), 0);
}

TEST_F(DiagramPages, PoorPathAndChangePlansLoopDrawOverPageB) {
  RunPage("A");
  const Picture b = RunPage("B");
  h.state.WaitKind = 0;
  h.state.WaitTermC = 4;
  h.state.WaitTermB = 8;
  h.state.WaitTermD = 16;
  h.AddKeys("{snap poor}");
  const Picture c = RunPage("C");

  const Picture poor = Snap("poor");
  EXPECT_EQ(Join(Mismatches(poor, PoorPathPoints())), "");
  EXPECT_EQ(poor.at(282, 120), 0) << "the loop waits for the pause";
  EXPECT_EQ(Join(Mismatches(c, PoorPathPoints())), "");
  EXPECT_EQ(Join(Mismatches(c, ChangePlansPoints(colours_))), "");
  ExpectLabels(c, {{13, 5, "Poor", colours_.text_b},
                   {21, 27, "Change plans,", colours_.text_b},
                   {22, 27, "behavior,etc.", colours_.text_b}});

  // Nothing changes outside C's own elements, and they are lines, boxes and captions.
  std::vector<std::string> stray;
  for (int y = 0; y < rt::kPixelHeight; ++y)
    for (int x = 0; x < rt::kPixelWidth; ++x) {
      if (c.at(x, y) == b.at(x, y)) continue;
      bool inside = false;
      for (const Rect& r : PoorPageRects()) inside = inside || r.holds(x, y);
      if (!inside) stray.push_back("(" + std::to_string(x) + "," + std::to_string(y) + ")");
      EXPECT_TRUE(c.at(x, y) == 3 || c.at(x, y) == colours_.text_b || c.at(x, y) == 0);
    }
  EXPECT_EQ(Join(stray), "");
  // The loop runs where the Good path was; none of that came back.
  EXPECT_EQ(c.at(277, 113), 0);
  EXPECT_EQ(c.at(294, 130), 0);

  EXPECT_EQ(h.state.WaitKind, -1);
  EXPECT_EQ(h.state.PromptPos, "2539");
  EXPECT_EQ(h.state.WaitMode, 28);
  EXPECT_EQ(TextColour(), 1);  // DrawColourC
}

}  // namespace
}  // namespace process_diagram::testing
