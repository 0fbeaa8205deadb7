// The picture page through the real `course` command: a course of one picture page on
// the course's own picture, run headless; the snapshot at its hand-off is the finished
// picture, checked pixel by pixel. A picture file that cannot be loaded stops the run
// with the run-time's message and exit status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <sstream>

#include "picture_page/tests/picture_bench.h"
#include "testing/support/run_course.h"

namespace picture_page::testing {
namespace {

using course::testing::ReadFile;

// Where the course's picture holds the vessel, with its flask, and the test tube: the
// only places the fills may change.
struct Area {
  int left, top, right, bottom;
  bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
constexpr Area kVessel{22, 29, 77, 137};
constexpr Area kTestTube{96, 25, 100, 45};
constexpr Area kDropBox{kDropLeft, kDropTop, kDropRight, kDropBottom};

class PictureCourse : public ::testing::Test {
 protected:
  // One picture page, without a wait; the learner's details are given, so the driver
  // asks for nothing. The disk holds `picture` as CHEMSET.SCR, or nothing.
  int Run(const std::optional<std::vector<uint8_t>>& picture) {
    const fs::path& dir = folder_.path();
    fs::create_directories(dir / "disk");
    if (picture) folder_.Write("disk/CHEMSET.SCR", *picture);
    folder_.Write("text.txt", Bytes("A picture page shows no course text.\n"));
    folder_.Write("course.toml", Bytes("[course]\ntitle = \"Picture\"\ntext = \"text.txt\"\ndrives = { A = \"disk\" }\n\n"
                                       "[state]\nDataDrive = \"A\"\nPersonFirstName = \"Pat\"\nPersonLastName = \"Morgan\"\n"
                                       "PersonSex = \"F\"\nCustomerName = \"Acme\"\nProductName = \"Tools\"\n\n"
                                       "[[page]]\nprogram = \"picture_page\"\nWaitMode = 0\n"));
    folder_.Write("keys", {});
    const std::string command = std::string("'") + COURSE_BINARY + "' run '" + (dir / "course.toml").string() +
                                "' --ui headless --keys '" + (dir / "keys").string() + "' --dump '" +
                                (dir / "dump").string() + "' --log '" + (dir / "log").string() + "' >'" +
                                (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

  std::string log() const { return ReadFile(folder_.path() / "log"); }
  std::string err() const { return ReadFile(folder_.path() / "err"); }

  // The snapshot NNN-name with the extension, whatever its number.
  std::string Snapshot(const std::string& name, const std::string& extension) const {
    for (const auto& entry : fs::directory_iterator(folder_.path() / "dump")) {
      const std::string file = entry.path().filename().string();
      if (file.size() > 3 && file.substr(3) == "-" + name + extension) return ReadFile(entry.path());
    }
    return {};
  }
  // A .pix snapshot: "320 200", then 200 lines of 320 digits.
  static Frame Pixels(const std::string& pix) {
    std::istringstream in(pix);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "320 200");
    Frame frame;
    for (int y = 0; y < rt::kPixelHeight && std::getline(in, line); ++y) {
      EXPECT_EQ(line.size(), size_t{rt::kPixelWidth});
      for (int x = 0; x < rt::kPixelWidth && x < static_cast<int>(line.size()); ++x)
        frame.pixels[static_cast<size_t>(y) * rt::kPixelWidth + x] = static_cast<uint8_t>(line[x] - '0');
    }
    return frame;
  }

  TempFolder folder_;
};

TEST_F(PictureCourse, TheFinishedPictureKeepsEveryFillInsideItsBorder) {
  ASSERT_EQ(Run(Bytes(ReadFile(CourseDisk() / "CHEMSET.SCR"))), 0) << err();
  EXPECT_NE(log().find("handoff picture_page -> course_driver\n"), std::string::npos) << log();
  EXPECT_NE(Snapshot("picture_page", ".json").find("\"WaitMode\": 0,"), std::string::npos);
  const std::string pix = Snapshot("picture_page", ".pix");
  ASSERT_FALSE(pix.empty());
  const Frame end = Pixels(pix);
  const Frame stored = StoredPicture();

  // Outside the vessel and the test tube nothing changed, and inside no wall moved.
  for (int y = 0; y < rt::kPixelHeight; ++y) {
    for (int x = 0; x < rt::kPixelWidth; ++x) {
      if (kDropBox.Holds(x, y)) continue;
      if (kVessel.Holds(x, y) || kTestTube.Holds(x, y)) {
        if (stored.at(x, y) == 1) {
          EXPECT_EQ(end.at(x, y), 1) << "wall (" << x << "," << y << ")";
        }
      } else {
        EXPECT_EQ(end.at(x, y), stored.at(x, y)) << "(" << x << "," << y << ")";
      }
    }
  }
  // The vessel is full up to lid 5 at row 40: on every row of its levels, whatever lies
  // between its outer walls is wall or liquid. Above the lid the mouth stays empty.
  for (int y = 41; y < kVessel.bottom; ++y) {
    int first = -1, last = -1;
    for (int x = kVessel.left; x <= kVessel.right; ++x) {
      if (end.at(x, y) != 1) continue;
      if (first < 0) first = x;
      last = x;
    }
    ASSERT_LT(first, last) << "row " << y;
    for (int x = first; x <= last; ++x) {
      const int colour = end.at(x, y);
      EXPECT_TRUE(colour == 1 || colour == 2) << "(" << x << "," << y << ") is " << colour;
    }
  }
  for (int x = 28; x <= 37; ++x) EXPECT_EQ(end.at(x, 39), 0) << x;
  // Only the two end pixels of each lid stay in colour 1.
  for (const Lid& lid : kLids) {
    for (int x = lid.left; x <= lid.right; ++x)
      EXPECT_EQ(end.at(x, lid.row), x == lid.left || x == lid.right ? 1 : 2) << "(" << x << "," << lid.row << ")";
  }
  // No drop is left in the drop box, and the column is filled up to row 29.
  for (int y = kDropTop; y <= kDropBottom; ++y)
    for (int x = kDropLeft; x <= kDropRight; ++x) EXPECT_EQ(end.at(x, y), 0) << "(" << x << "," << y << ")";
  for (int y = 25; y <= kColumnBottom; ++y)
    for (int x = kColumnLeft; x <= kColumnRight; ++x) EXPECT_EQ(end.at(x, y), y >= 29 ? 2 : 0) << "(" << x << "," << y << ")";
}

struct FileCase {
  const char* name;
  int data_bytes;  // of the image file's data; -1: no file
  const char* message;
};
class UnloadablePicture : public PictureCourse, public ::testing::WithParamInterface<FileCase> {};

TEST_P(UnloadablePicture, StopsTheRunWithTheRunTimesMessage) {
  const FileCase c = GetParam();
  std::optional<std::vector<uint8_t>> picture;
  if (c.data_bytes >= 0) picture = rt::MakeImageFile(std::vector<uint8_t>(static_cast<size_t>(c.data_bytes)));
  EXPECT_EQ(Run(picture), 1);
  EXPECT_NE(log().find(std::string("error picture_page ") + c.message), std::string::npos) << log();
  // stderr names the page, its script line, the file as the program named it and
  // where that lies in the course's folder, and says how to check the course.
  const std::string where = "course.toml:14: page 1 (picture_page): ";
  EXPECT_NE(err().find(where + c.message + ": A:CHEMSET.SCR (disk/CHEMSET.SCR)\n"), std::string::npos) << err();
  EXPECT_NE(err().find("course check "), std::string::npos) << err();
}
INSTANTIATE_TEST_SUITE_P(Files, UnloadablePicture,
                         ::testing::Values(FileCase{"missing", -1, rt::msg::kFileNotFound},
                                           FileCase{"larger_than_the_buffer", kPictureBytes + 1, rt::msg::kOutOfMemory}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace picture_page::testing
