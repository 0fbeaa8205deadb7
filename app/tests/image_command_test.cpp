// `course image`: PNG to image file and back, what it refuses, and the demo's own
// pictures, which must match their sources.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/runtime/files.h"
#include "framework/runtime/image_array.h"
#include "framework/runtime/png.h"
#include "testing/support/run_course.h"

namespace {

using namespace course::testing;  // temp folders, files, running the command
namespace fs = std::filesystem;

const std::string kDemo = std::string(COURSE_SOURCE_DIR) + "/courses/demo";

course::testing::Ran Image(const std::vector<std::string>& args) {
  std::vector<std::string> all{"image"};
  all.insert(all.end(), args.begin(), args.end());
  return RunCommand(COURSE_BINARY, all);
}

std::string ImageFile(const rt::ColourImage& image) {
  const auto bytes = rt::MakeImageFile(rt::EncodeImageArray(image));
  return std::string(bytes.begin(), bytes.end());
}

const rt::ColourImage kPicture{5, 3, {0, 1, 2, 3, 0, 3, 3, 2, 1, 1, 0, 0, 0, 0, 2}};

TEST(ImageCommand, PngToImageFileAndBackInEitherPalette) {
  for (const int palette : {0, 1}) {
    SCOPED_TRACE(palette);
    TempFolder dir("image_command_test");
    rt::WritePng(dir / "in.png", rt::PictureFromColours(kPicture, palette));
    const std::string p = std::to_string(palette);

    auto ran = Image({"to-scr", (dir / "in.png").string(), (dir / "OUT.SCR").string(), "--palette", p});
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ReadFile(dir / "OUT.SCR"), ImageFile(kPicture));

    ran = Image({"show", (dir / "OUT.SCR").string()});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.out.find("width 5, height 3, 10 bytes"), std::string::npos) << ran.out;

    ran = Image({"to-png", (dir / "OUT.SCR").string(), (dir / "back.png").string(), "--palette", p});
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(rt::ColoursFromPng(rt::ReadPng(dir / "back.png"), palette).colours, kPicture.colours);
  }
}

TEST(ImageCommand, RefusesWhatWouldNotWorkAndWritesNothing) {
  TempFolder dir("image_command_test");
  rt::WritePng(dir / "cyan.png", rt::PictureFromColours(kPicture, 1));
  rt::WritePng(dir / "big.png", rt::PictureFromColours({8, 8, std::vector<uint8_t>(64, 2)}, 1));
  course::testing::WriteFile(dir / "not.png", "no picture");
  course::testing::WriteFile(dir / "NOT.SCR", "no image file");
  const auto header_only = rt::MakeImageFile(std::vector<uint8_t>{10, 0, 3, 0});  // 5 x 3, no rows
  course::testing::WriteFile(dir / "SHORT.SCR", std::string(header_only.begin(), header_only.end()));
  const std::string in = (dir / "cyan.png").string(), out = (dir / "OUT.SCR").string();
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      // palette 1's cyan at (1, 0) is no colour of palette 0
      {{"to-scr", in, out, "--palette", "0"}, in + ": pixel (1, 0) is #00AAAA"},
      {{"to-scr", (dir / "big.png").string(), out, "--max-bytes", "19"}, "takes 20 bytes, more than the 19"},
      {{"to-scr", (dir / "not.png").string(), out}, "not.png"},
      {{"to-scr", (dir / "missing.png").string(), out}, "missing.png"},
      {{"to-png", (dir / "MISSING.SCR").string(), (dir / "out.png").string()}, "MISSING.SCR: File not found"},
      {{"to-png", (dir / "NOT.SCR").string(), (dir / "out.png").string()}, "NOT.SCR: Bad file mode"},
      {{"show", (dir / "SHORT.SCR").string()}, "SHORT.SCR: 4 bytes of data, no image array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const auto ran = Image(c.args);
    EXPECT_EQ(ran.status, 2);
    EXPECT_NE(ran.err.find(c.message), std::string::npos) << ran.err;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(dir / "out.png"));
  }
  const auto fits = Image({"to-scr", (dir / "big.png").string(), out, "--max-bytes", "20"});
  EXPECT_EQ(fits.status, 0) << fits.err;
}

// The committed image files are what the tool makes of the committed sources, and
// they fit the areas they are loaded into.
TEST(ImageCommand, TheDemosImageFilesMatchTheirSources) {
  const struct {
    const char* source;
    const char* file;
    int max_bytes;
  } cases[] = {{"art/logo.png", "disk/LOGO.SCR", 1002}, {"art/bullet.png", "disk/CHNK.SCR", 42}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TempFolder dir("image_command_test");
    const auto ran = Image({"to-scr", kDemo + "/" + c.source, (dir / "OUT.SCR").string(), "--max-bytes",
                            std::to_string(c.max_bytes)});
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ReadFile(dir / "OUT.SCR"), ReadFile(kDemo + "/" + c.file));
  }
}

}  // namespace
