// Text pages run by the `course` command on a small course, checked through the
// headless snapshots: the frame lines and bullets in the .pix, the text read back from
// the pixels in the .txt, the block in the .json.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "framework/runtime/files.h"
#include "framework/runtime/image_array.h"
#include "testing/support/screen_model.h"
#include "testing/support/run_course.h"

namespace {

using namespace course::testing;  // temp folders, files, running the command
namespace fs = std::filesystem;

const rt::ColourImage kBullet{3, 2, {2, 3, 1, 3, 0, 2}};
const rt::ColourImage kLogo{8, 8, std::vector<uint8_t>(64, 1)};
const std::string kTail = "abcdefghijklmnopqrstuvwxyzABCDE";  // fills a body record to 40

const char* kScript = R"(
[course]
title = "Text pages"
text = "text.txt"
drives = { A = "disk" }
logo = "disk/LOGO.SCR"

[state]
PersonFirstName = "Pat"
PersonLastName = "Morgan"
PersonSex = "F"
CustomerName = "Acme"
ProductName = "Boots"
Substitution = { 1 = "product" }

# A with SAME: a one-record range with a title; the bullet mark is in the title.
[[page]]
program = "text_page"
FirstRecord = 1
LastRecord = 1
WindowOption = "OPEN"
PageStyle = "SAME"
TitleOption = "YESTITLE"
StartRow = "9"

# B with window 1: the frame stays, "YES" is not looked at.
[[page]]
program = "text_page"
FirstRecord = 4
LastRecord = 5
WindowOption = "1"
PageStyle = "SAME"
ClearOption = "YES"
TitleOption = ""

# C with the logo: a two-record range with a title.
[[page]]
program = "text_page"
FirstRecord = 6
LastRecord = 7
WindowOption = "1"
PageStyle = "YESLOGO"
ClearOption = ""
TitleOption = "YESTITLE"
StartRow = "10"

# D with an empty substitution.
[[page]]
program = "text_page"
FirstRecord = 9
LastRecord = 9
WindowOption = ""
PageStyle = ""
TitleOption = ""
StartRow = "9"
Colour15 = 1
Substitution = { 1 = "" }

# FirstRecord after LastRecord: a frame and nothing else.
[[page]]
program = "text_page"
FirstRecord = 11
LastRecord = 10
WindowOption = "OPEN"
TitleOption = "YESTITLE"
)";

const std::vector<std::string> kText = {
    "Opening title                 *",
    "Second title line",
    "1234567&1" + kTail,
    "1234567Same frame",
    "  *    Bulleted",
    "Window one title",
    "Two-record range",
    "1234567After the title",
    "1234567&1" + kTail,
    "1234567Never shown",
    "1234567Never shown either",
};

std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A course folder with the script, the text and, unless told otherwise, the bullet.
void WriteCourse(const fs::path& folder, bool with_bullet) {
  fs::create_directories(folder / "disk");
  WriteFile(folder / "course.toml", kScript);
  std::string text;
  for (const auto& line : kText) text += line + "\n";
  WriteFile(folder / "text.txt", text);
  WriteFile(folder / "disk" / "LOGO.SCR", Bytes(rt::MakeImageFile(rt::EncodeImageArray(kLogo))));
  if (with_bullet) WriteFile(folder / "disk" / "CHNK.SCR", Bytes(rt::MakeImageFile(rt::EncodeImageArray(kBullet))));
}

// One snapshot: the .txt rows as glyphs, the .pix pixels and the .json block.
struct Snapshot {
  explicit Snapshot(const fs::path& base) {
    const course::testing::SnapshotText txt =
        course::testing::ReadSnapshotText(ReadFile(fs::path(base).replace_extension(".txt")));
    for (const std::string& line : txt.header) header += line + "\n";
    rows = txt.rows;
    std::string line;
    std::istringstream pix(ReadFile(fs::path(base).replace_extension(".pix")));
    std::getline(pix, line);
    while (std::getline(pix, line)) pixels.push_back(line);
    json = ReadFile(fs::path(base).replace_extension(".json"));
  }

  std::string Text(int row, int col, int count) const {
    std::string text;
    for (int c = col; c < col + count; ++c) text += rows.at(row - 1).at(c - 1);
    return text;
  }
  std::string Body(int row) const { return Text(row, 7, 33); }
  std::string Title(int row) const { return Text(row, 12, 25); }
  int Pixel(int x, int y) const { return pixels.at(y).at(x) - '0'; }
  int Frame() const {
    const int top = Pixel(200, 10);
    const bool same = top == Pixel(10, 150) && top == Pixel(200, 12) && top == Pixel(12, 150) &&
                      top == Pixel(319, 10) && top == Pixel(10, 199) && Pixel(200, 11) == 0 && Pixel(11, 150) == 0;
    return same ? top : -1;
  }
  bool BulletAt(int x, int y) const {
    for (int by = 0; by < kBullet.height; ++by)
      for (int bx = 0; bx < kBullet.width; ++bx)
        if (Pixel(x + bx, y + by) != kBullet.colours[by * kBullet.width + bx]) return false;
    return true;
  }
  // The colours of the ink of a text cell (pixels that are not 0).
  std::set<int> Ink(int row, int col) const {
    std::set<int> ink;
    for (int y = 8 * (row - 1); y < 8 * row; ++y)
      for (int x = 8 * (col - 1); x < 8 * col; ++x)
        if (Pixel(x, y) != 0) ink.insert(Pixel(x, y));
    return ink;
  }
  bool LogoAtCorner() const { return Pixel(4, 4) == 1 && Pixel(9, 9) == 1 && Pixel(11, 11) == 1; }
  bool Has(const std::string& json_text) const { return json.find(json_text) != std::string::npos; }

  std::string header;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> pixels;
  std::string json;
};

// The snapshots a program's hand-offs wrote, in order, as base paths.
std::vector<fs::path> SnapshotsOf(const fs::path& dump, const std::string& name) {
  std::vector<fs::path> bases;
  for (const auto& entry : fs::directory_iterator(dump))
    if (entry.path().extension() == ".pix" && entry.path().stem().string().ends_with("-" + name))
      bases.push_back(fs::path(entry.path()).replace_extension());
  std::sort(bases.begin(), bases.end());
  return bases;
}

course::testing::Ran RunCourse(const TempFolder& dir, const std::string& keys) {
  WriteFile(dir / "keys", keys);
  return RunCommand(COURSE_BINARY, {"run", (dir / "course").string(), "--ui", "headless", "--keys",
                                    (dir / "keys").string(), "--dump", (dir / "dump").string(), "--log",
                                    (dir / "log").string()});
}

TEST(TextPageCourse, EveryPathShowsInTheSnapshots) {
  TempFolder dir("text_page_course_test");
  WriteCourse(dir / "course", true);
  const auto ran = RunCourse(dir, "{Space}{Space}{Space}{Space}{Space}");
  ASSERT_EQ(ran.status, 0) << ran.err;
  const auto bases = SnapshotsOf(dir / "dump", "text_page");
  ASSERT_EQ(bases.size(), 5u);
  const std::string blank(33, ' ');

  // A, with "SAME" of no effect: a fresh frame; the title of records 1-2 and the body
  // from record 3, past the range; the star of the title bullets it; the line made
  // longer than 40 by "product" loses its last five characters.
  const Snapshot a(bases[0]);
  EXPECT_NE(a.header.find("mode 1 width 40 background 0 palette 1"), std::string::npos) << a.header;
  EXPECT_EQ(a.Frame(), 3);
  EXPECT_FALSE(a.LogoAtCorner());
  EXPECT_EQ(a.Title(4), "Opening title            ");
  EXPECT_EQ(a.Title(5), "Second title line        ");
  EXPECT_EQ(a.Body(9), "product" + kTail.substr(0, 26));
  EXPECT_TRUE(a.BulletAt(39, 64));
  EXPECT_EQ(a.Body(10), blank);
  EXPECT_TRUE(a.Has(R"("TitleOption": "NOTITLE")"));
  EXPECT_TRUE(a.Has(R"("PromptPos": "2539")"));
  EXPECT_TRUE(a.Has(R"("WaitMode": 3)"));

  // B with window 1: the frame of A stays (in palette 0 now), its inside is cleared,
  // the text is in colour 1.
  const Snapshot b(bases[1]);
  EXPECT_NE(b.header.find("background 0 palette 0"), std::string::npos) << b.header;
  EXPECT_EQ(b.Frame(), 3);
  EXPECT_EQ(b.Title(4), std::string(25, ' '));
  EXPECT_EQ(b.Body(9), "Same frame" + std::string(23, ' '));
  EXPECT_EQ(b.Body(10), "Bulleted" + std::string(25, ' '));
  EXPECT_FALSE(b.BulletAt(39, 64));
  EXPECT_TRUE(b.BulletAt(39, 72));
  EXPECT_EQ(b.Ink(9, 7), std::set<int>{1});

  // C with the logo: frame in Colour02, a two-record title, one body line after it.
  const Snapshot c(bases[2]);
  EXPECT_EQ(c.Frame(), 2);
  EXPECT_TRUE(c.LogoAtCorner());
  EXPECT_EQ(c.Title(4), "Window one title         ");
  EXPECT_EQ(c.Title(5), "Two-record range         ");
  EXPECT_EQ(c.Body(10), "After the title" + std::string(18, ' '));
  EXPECT_EQ(c.Body(11), blank);

  // D: frame in Colour15 on background Colour19 (19 shows as 3); with an empty
  // substitution the line is 38 characters and shows two more from the left.
  const Snapshot d(bases[3]);
  EXPECT_NE(d.header.find("background 3 palette 1"), std::string::npos) << d.header;
  EXPECT_EQ(d.Frame(), 1);
  EXPECT_EQ(d.Body(9), "67" + kTail);

  // FirstRecord after LastRecord: only the frame; the title waits for a later page.
  const Snapshot e(bases[4]);
  EXPECT_EQ(e.Frame(), 3);
  for (int row = 3; row <= 24; ++row) EXPECT_EQ(e.Text(row, 3, 38), std::string(38, ' ')) << row;
  EXPECT_TRUE(e.Has(R"("TitleOption": "YESTITLE")"));
  EXPECT_TRUE(e.Has(R"("Colour19": 19)"));
}

TEST(TextPageCourse, AMissingBulletFileStopsTheRunWithTheRuntimesMessage) {
  TempFolder dir("text_page_course_test");
  WriteCourse(dir / "course", false);
  std::vector<std::string> before;
  for (const auto& entry : fs::recursive_directory_iterator(dir / "course")) before.push_back(entry.path().string());

  const auto ran = RunCourse(dir, "{Space}");
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.err.find("File not found"), std::string::npos) << ran.err;
  EXPECT_NE(ReadFile(dir / "log").find("error text_page File not found"), std::string::npos);

  // The last snapshot shows the page as far as it got: the frame, no text.
  std::vector<fs::path> pix;
  for (const auto& entry : fs::directory_iterator(dir / "dump"))
    if (entry.path().extension() == ".pix") pix.push_back(fs::path(entry.path()).replace_extension());
  ASSERT_FALSE(pix.empty());
  std::sort(pix.begin(), pix.end());
  const Snapshot last(pix.back());
  EXPECT_EQ(last.Frame(), 3);
  EXPECT_EQ(last.Title(4), std::string(25, ' '));

  // Nothing was written into the course.
  std::vector<std::string> after;
  for (const auto& entry : fs::recursive_directory_iterator(dir / "course")) after.push_back(entry.path().string());
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
}

}  // namespace
