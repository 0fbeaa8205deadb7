// Box pages through the real `course` command: a small course of one box page, run
// headless with a key script, its snapshots compared with the layout table, and a
// page that reads past the end of the course text.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "box_page/tests/screen_model.h"

namespace box_page::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class BoxCourse : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("box_page_course_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // One box page from record 5 of `records` distinct records; the learner's details
  // are given, so the driver asks for nothing.
  void WriteCourse(const std::string& style, int records) {
    std::string text;
    for (int n = 1; n <= records; ++n) text += RecordLine(n) + "\n";
    WriteFile(folder_ / "text.txt", text);
    WriteFile(folder_ / "course.toml",
              "[course]\ntitle = \"Box pages\"\ntext = \"text.txt\"\n\n"
              "[state]\nPersonFirstName = \"Pat\"\nPersonLastName = \"Morgan\"\nPersonSex = \"F\"\n"
              "CustomerName = \"Acme\"\nProductName = \"Tools\"\nColour15 = 14\nColour04 = 5\n\n"
              "[[page]]\nprogram = \"box_page\"\nFirstRecord = 5\nLastRecord = 36\nPageStyle = \"" +
                  style + "\"\n");
  }

  // Runs the course headless; the exit status.
  int Run(const std::string& keys) {
    WriteFile(folder_ / "keys", keys);
    const std::string command = std::string("'") + COURSE_BINARY + "' run '" + (folder_ / "course.toml").string() +
                                "' --ui headless --keys '" + (folder_ / "keys").string() + "' --dump '" +
                                dump().string() + "' --log '" + (folder_ / "log").string() + "' >'" +
                                (folder_ / "out").string() + "' 2>'" + (folder_ / "err").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dump() const { return folder_ / "dump"; }
  std::string log() const { return ReadFile(folder_ / "log"); }
  std::string err() const { return ReadFile(folder_ / "err"); }

  // The snapshot NNN-name.txt, whatever its number.
  std::string Snapshot(const std::string& name) const {
    for (const auto& entry : fs::directory_iterator(dump())) {
      const std::string file = entry.path().filename().string();
      if (file.size() > 4 + name.size() && file.substr(3) == "-" + name + ".txt") return ReadFile(entry.path());
    }
    return {};
  }

  fs::path folder_;
};

TEST_F(BoxCourse, SnapshotsOfLayoutOneMatchTheTable) {
  WriteCourse("1", 40);
  ASSERT_EQ(Run("{snap box1} {snap box2} {snap box3} {snap box4} "), 0) << err();
  PageText page;
  for (int n = 5; n <= 40; ++n) page.shown.push_back(RecordLine(n));
  page.colour15 = 14;
  page.colour04 = 5;
  const std::vector<ScreenModel> stages = ExpectedStages(1, page);
  for (int box = 1; box <= 4; ++box) {
    SCOPED_TRACE("box " + std::to_string(box));
    const std::string snapshot = Snapshot("box" + std::to_string(box));
    ASSERT_FALSE(snapshot.empty());
    EXPECT_TRUE(SameScreen(stages[static_cast<size_t>(box - 1)], snapshot));
  }
  // The hand-off snapshot: the last box, row 25 blanked from column 40.
  EXPECT_TRUE(SameScreen(stages[4], Snapshot("box_page")));
  EXPECT_NE(Snapshot("box_page").find("mode 0 width 80 background 0 palette 1 border 0\ncursor row 25 col 80 visible 0\n"),
            std::string::npos);
  EXPECT_NE(log().find("start box_page\nhandoff box_page -> course_driver\n"), std::string::npos) << log();
}

TEST_F(BoxCourse, ARecordBeyondTheEndStopsTheRun) {
  WriteCourse("2", 24);  // layout 2 from record 5 needs record 26 for its fifth group
  EXPECT_EQ(Run("    "), 1);
  EXPECT_NE(err().find("box_page: Input past end"), std::string::npos) << err();
  EXPECT_NE(log().find("error box_page Input past end"), std::string::npos) << log();
  EXPECT_EQ(log().find("handoff box_page"), std::string::npos) << log();
}

}  // namespace
}  // namespace box_page::testing
