#include "framework/runtime/png.h"

#include <png.h>

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace rt {
namespace {

namespace fs = std::filesystem;

class PngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("png_test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path File(const char* name) const { return folder_ / name; }

  // Writes a PNG through libpng's own simple interface, as another program would.
  void WriteWithLibpng(const fs::path& path, png_uint_32 format, int width, int height, const void* pixels,
                       const void* colormap = nullptr, int colormap_entries = 0) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    image.colormap_entries = colormap_entries;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, colormap)) << image.message;
  }

  // The message of the std::runtime_error that `action` throws.
  template <typename F>
  static std::string FailureOf(F action) {
    try {
      action();
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "(nothing thrown)";
  }

  fs::path folder_;
};

TEST_F(PngTest, PictureRoundTrips) {
  Picture picture{.width = 3, .height = 2,
                  .pixels = {0xFF000000, 0xFFFFFFFF, 0xFFAA5500, 0xFF5555FF, 0xFF00AAAA, 0xFF123456}};
  WritePng(File("shot.png"), picture);
  const PngImage image = ReadPng(File("shot.png"));
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  ASSERT_EQ(image.rgba.size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(image.rgba[i], picture.pixels[i] & 0xFFFFFF) << i;
  EXPECT_TRUE(image.indices.empty());
  EXPECT_TRUE(image.palette.empty());
}

TEST_F(PngTest, IndexedPngGivesIndicesPaletteAndColours) {
  const uint8_t colormap[] = {0, 0, 0, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0xFF, 0xFF, 0xFF, 0xFF};
  const uint8_t indices[] = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 1, 2};  // 4x3, stored at 2 bits a pixel
  WriteWithLibpng(File("logo.png"), PNG_FORMAT_RGB_COLORMAP, 4, 3, indices, colormap, 4);
  const PngImage image = ReadPng(File("logo.png"));
  ASSERT_EQ(image.width, 4);
  ASSERT_EQ(image.height, 3);
  EXPECT_EQ(image.palette, (std::vector<uint32_t>{0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF}));
  EXPECT_EQ(image.indices, std::vector<uint8_t>(std::begin(indices), std::end(indices)));
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(image.rgba[i], image.palette[indices[i]]) << i;
}

TEST_F(PngTest, GreyPngIsExpandedToRgb) {
  const uint8_t grey[] = {0x00, 0x80, 0xFF};
  WriteWithLibpng(File("grey.png"), PNG_FORMAT_GRAY, 3, 1, grey);
  const PngImage image = ReadPng(File("grey.png"));
  EXPECT_EQ(image.rgba, (std::vector<uint32_t>{0x000000, 0x808080, 0xFFFFFF}));
  EXPECT_TRUE(image.indices.empty());
}

TEST_F(PngTest, FailuresNameTheFile) {
  EXPECT_NE(FailureOf([&] { ReadPng(File("missing.png")); }).find("missing.png"), std::string::npos);

  std::ofstream(File("notes.png")) << "not a picture at all";
  EXPECT_NE(FailureOf([&] { ReadPng(File("notes.png")); }).find("notes.png"), std::string::npos);

  // A real PNG cut off in the middle.
  WritePng(File("whole.png"), Picture{.width = 64, .height = 64, .pixels = std::vector<uint32_t>(64 * 64, 0xFF00AA00)});
  fs::copy_file(File("whole.png"), File("cut.png"));
  fs::resize_file(File("cut.png"), fs::file_size(File("whole.png")) / 2);
  EXPECT_NE(FailureOf([&] { ReadPng(File("cut.png")); }).find("cut.png"), std::string::npos);

  const fs::path nowhere = folder_ / "no-such-folder" / "shot.png";
  EXPECT_NE(FailureOf([&] { WritePng(nowhere, Picture{.width = 1, .height = 1, .pixels = {0xFF000000}}); })
                .find("shot.png"),
            std::string::npos);
  EXPECT_NE(FailureOf([&] { WritePng(File("bad.png"), Picture{.width = 2, .height = 2, .pixels = {1}}); })
                .find("bad.png"),
            std::string::npos);
}

}  // namespace
}  // namespace rt
