// The picture page on the machine, frame by frame (a frame is the screen during one
// counting pause): the stored picture, the liquid, the five levels and the four
// drops in their order; an outline left open; the wait, the quit request, the drive,
// the colours it leaves alone and the files it cannot load.
#include <gtest/gtest.h>

#include "picture_page/tests/picture_bench.h"
#include "testing/harness.h"

namespace picture_page::testing {
namespace {

// The frames of the animation: the picture, the liquid, the five levels, then for
// each of the four drops its two growing stages, its eight falling passes and the
// column's rise.
constexpr size_t kStoredFrame = 0, kLiquidFrame = 1, kFirstLevelFrame = 2, kFirstDropFrame = 7;
constexpr size_t kFramesPerDrop = 11;
constexpr size_t kFrames = kFirstDropFrame + 4 * kFramesPerDrop;

class CoursePicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run_ = new PictureRun(CourseDisk());
    error_ = run_->Run();
  }
  static void TearDownTestSuite() { delete run_; }
  static const std::vector<Frame>& frames() { return run_->host.frames; }

  static PictureRun* run_;
  static std::string error_;
};
PictureRun* CoursePicture::run_ = nullptr;
std::string CoursePicture::error_;

TEST_F(CoursePicture, RunsToTheHandOffThroughEveryPause) {
  EXPECT_EQ(error_, "");
  EXPECT_EQ(run_->next, "next_program");
  EXPECT_EQ(frames().size(), kFrames);
}

TEST_F(CoursePicture, ThePictureShowsAsStoredOnAClearedScreen) {
  ASSERT_EQ(frames().size(), kFrames);
  EXPECT_TRUE(frames()[kStoredFrame].pixels == StoredPicture().pixels);
}

// The liquid fills inside its colour-3 outline: nothing above the surface or outside
// the flask changes.
TEST_F(CoursePicture, TheLiquidFillsFirstInsideItsOutline) {
  ASSERT_EQ(frames().size(), kFrames);
  const Frame& before = frames()[kStoredFrame];
  const Frame& after = frames()[kLiquidFrame];
  EXPECT_EQ(after.at(kLiquidPoint), 2);
  EXPECT_EQ(after.at(kLids[0].fill_points[0]), 0);
  for (int y = 0; y < rt::kPixelHeight; ++y) {
    for (int x = 0; x < rt::kPixelWidth; ++x) {
      if (after.at(x, y) == before.at(x, y)) continue;
      EXPECT_EQ(after.at(x, y), 2);
      EXPECT_TRUE(y > 125 && y < 137 && x > 45 && x < 77) << "the liquid reached (" << x << "," << y << ")";
    }
  }
}

// After each level its points are filled and its lid shows only its ends in colour 1;
// above the lid the next level is still empty.
TEST_F(CoursePicture, EachLevelFillsUpToItsLidInTurn) {
  ASSERT_EQ(frames().size(), kFrames);
  for (size_t i = 0; i < kLids.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    const Lid& lid = kLids[i];
    const Frame& frame = frames()[kFirstLevelFrame + i];
    for (const rt::Point& p : lid.fill_points) EXPECT_EQ(frame.at(p), 2);
    EXPECT_EQ(frame.at(lid.left, lid.row), 1);
    EXPECT_EQ(frame.at(lid.right, lid.row), 1);
    for (int x = lid.left + 1; x < lid.right; ++x) EXPECT_EQ(frame.at(x, lid.row), 2) << x;
    EXPECT_EQ(frame.at((lid.left + lid.right) / 2, lid.row - 1), 0);
  }
}

// The colour-2 pixels of the drop box in one frame: their count and extent.
struct DropShape {
  int count = 0, left = 999, top = 999, right = -1, bottom = -1;
  bool operator==(const DropShape&) const = default;
};
DropShape DropIn(const Frame& frame) {
  DropShape d;
  for (int y = kDropTop; y <= kDropBottom; ++y) {
    for (int x = kDropLeft; x <= kDropRight; ++x) {
      if (frame.at(x, y) != 2) continue;
      ++d.count;
      d.left = std::min(d.left, x), d.right = std::max(d.right, x);
      d.top = std::min(d.top, y), d.bottom = std::max(d.bottom, y);
    }
  }
  return d;
}
std::ostream& operator<<(std::ostream& out, const DropShape& d) {
  return out << d.count << " pixels in x " << d.left << "-" << d.right << ", y " << d.top << "-" << d.bottom;
}

// Each drop grows at the spout (a ring of radius 1, then 2), falls solid one row a
// pass with nothing left of the pass before, and is gone when the column rises by
// four rows.
TEST_F(CoursePicture, FourDropsFallAndTheColumnRisesFourRowsAfterEach) {
  ASSERT_EQ(frames().size(), kFrames);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE("drop " + std::to_string(k + 1));
    const size_t first = kFirstDropFrame + static_cast<size_t>(k) * kFramesPerDrop;
    EXPECT_EQ(DropIn(frames()[first]), (DropShape{4, 97, 13, 99, 15}));
    EXPECT_EQ(DropIn(frames()[first + 1]).bottom, 17);
    for (int pass = 0; pass < 8; ++pass) {
      const int y = 15 + pass;
      EXPECT_EQ(DropIn(frames()[first + 2 + pass]), (DropShape{21, 96, y - 2, 100, y + 2})) << "pass " << pass;
    }
    const Frame& risen = frames()[first + 10];
    EXPECT_EQ(DropIn(risen).count, 0);
    const int level = 41 - 4 * k;
    for (int y = level; y <= kColumnBottom; ++y)
      for (int x = kColumnLeft; x <= kColumnRight; ++x) EXPECT_EQ(risen.at(x, y), 2) << x << "," << y;
    EXPECT_EQ(risen.at(98, level - 1), 0);
    EXPECT_EQ(risen.at(96, level), 3);
    EXPECT_EQ(risen.at(100, level), 3);
  }
}

// A liquid outline with a gap: the first fill runs out through it and over the
// picture up to the next colour-3 pixels, a frame around it, and no further.
TEST(OpenOutline, TheFillSpreadsToTheNextBorderPixels) {
  Sketch sketch;
  sketch.Outline(60, 125, 72, 135, 3);
  sketch.Plot(72, 130, 0);
  sketch.Outline(50, 115, 90, 145, 3);
  TempFolder disk;
  disk.Write("CHEMSET.SCR", sketch.File());
  PictureRun run(disk.path());
  EXPECT_EQ(run.Run(), "");
  EXPECT_EQ(run.next, "next_program");
  ASSERT_GT(run.host.frames.size(), kLiquidFrame);
  const Frame& frame = run.host.frames[kLiquidFrame];
  for (const rt::Point p : {kLiquidPoint, rt::At(73, 130), rt::At(51, 116), rt::At(89, 144)}) EXPECT_EQ(frame.at(p), 2);
  for (const rt::Point p : {rt::At(72, 129), rt::At(50, 130), rt::At(90, 144)}) EXPECT_EQ(frame.at(p), 3);
  for (const rt::Point p : {rt::At(49, 130), rt::At(91, 130), rt::At(70, 146), rt::At(200, 100)}) EXPECT_EQ(frame.at(p), 0);
}

struct WaitCase {
  const char* keys;
  bool quits;
};
class PageAdvanceWait : public ::testing::TestWithParam<WaitCase> {};

// Space after a kind-3 wait shows the page; Q skips it without reading the file.
// Either way the page leaves WaitMode 0 and PromptPos as it was.
TEST_P(PageAdvanceWait, DecidesWhetherThePageIsShown) {
  const WaitCase c = GetParam();
  TempFolder empty;
  course::testing::Harness h(c.keys);
  h.MapDrive('A', c.quits ? empty.path() : CourseDisk());
  h.state.WaitMode = 3;
  h.state.PromptPos = "2501";
  h.state.PromptText = "xx";
  const course::testing::RunResult result = h.Run([] {
    course::Registry r;
    Register(r);
    return r;
  }(), "picture_page");
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.next, "next_program");
  EXPECT_EQ(h.state.QuitRequested, c.quits ? -1 : 0);
  EXPECT_EQ(h.state.WaitMode, 0);
  EXPECT_EQ(h.state.PromptPos, "2501");
  EXPECT_EQ(h.pc().screen().mode(), c.quits ? 0 : 1);
}
INSTANTIATE_TEST_SUITE_P(Keys, PageAdvanceWait,
                         ::testing::Values(WaitCase{"q", true}, WaitCase{"Q", true}, WaitCase{"x ", false}));

TEST(DataDrive, TheFileIsReadFromTheDriveDataDriveNames) {
  Sketch sketch;
  sketch.Plot(10, 10, 3);
  TempFolder a, b;
  b.Write("chemset.scr", sketch.File());
  PictureRun run(a.path());
  run.pc.drives().Map('B', b.path());
  run.state.DataDrive = "B";
  EXPECT_EQ(run.Run(), "");
  ASSERT_FALSE(run.host.frames.empty());
  EXPECT_EQ(run.host.frames[kStoredFrame].at(10, 10), 3);
}

struct ScreenCase {
  const char* name;
  int mode, background, palette;
};
class ScreenLeftAsFound : public ::testing::TestWithParam<ScreenCase> {};

// The page only switches to the graphics mode: from the text screen that leaves
// background 0 and palette 1, and on a graphics screen it keeps the colours set there.
TEST_P(ScreenLeftAsFound, ThePageSetsNoColours) {
  const ScreenCase c = GetParam();
  PictureRun run(CourseDisk());
  run.pc.SetScreenMode(c.mode);
  if (c.mode == 1) run.pc.SetColours(c.background, c.palette);
  EXPECT_EQ(run.Run(), "");
  EXPECT_EQ(run.pc.screen().mode(), 1);
  EXPECT_EQ(run.pc.screen().background(), c.background);
  EXPECT_EQ(run.pc.screen().palette(), c.palette);
}
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLeftAsFound,
                         ::testing::Values(ScreenCase{"text", 0, 0, 1}, ScreenCase{"graphics", 1, 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Before the page runs, the screen of the page before it: a graphics screen full of colour 1.
TEST(ClearScreen, NothingOfThePreviousPictureStays) {
  PictureRun run(CourseDisk());
  run.pc.SetScreenMode(1);
  run.pc.DrawLine(rt::At(0, 0), rt::At(319, 199), 1, rt::LineKind::FilledBox);
  EXPECT_EQ(run.Run(), "");
  ASSERT_FALSE(run.host.frames.empty());
  EXPECT_TRUE(run.host.frames[kStoredFrame].pixels == StoredPicture().pixels);
}

struct FileCase {
  const char* name;
  int extra_bytes;  // after an image array that fills the buffer exactly; -1: no file
  const char* error;
};
class PictureFile : public ::testing::TestWithParam<FileCase> {};

// A file that the page cannot load stops it with the run-time's message before
// anything is drawn; a picture of exactly the buffer's size is shown.
TEST_P(PictureFile, OnlyAFileThatFitsTheBufferIsShown) {
  const FileCase c = GetParam();
  TempFolder disk;
  if (c.extra_bytes >= 0) {
    std::vector<uint8_t> data = rt::EncodeImageArray(Sketch().image);
    ASSERT_EQ(data.size(), kPictureBytes);
    data.resize(data.size() + static_cast<size_t>(c.extra_bytes), 0xFF);
    disk.Write("CHEMSET.SCR", rt::MakeImageFile(data));
  }
  PictureRun run(disk.path());
  EXPECT_EQ(run.Run(), c.error);
  EXPECT_EQ(run.next.has_value(), std::string(c.error).empty());
  EXPECT_EQ(run.pc.screen().mode(), c.error[0] ? 0 : 1);
  EXPECT_EQ(run.host.frames.empty(), c.error[0] != 0);
}
INSTANTIATE_TEST_SUITE_P(Files, PictureFile,
                         ::testing::Values(FileCase{"missing", -1, rt::msg::kFileNotFound},
                                           FileCase{"one_byte_too_many", 1, rt::msg::kOutOfMemory},
                                           FileCase{"exactly_the_buffer", 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace picture_page::testing
