// Image arrays: the bytes PutImage draws, and pictures in a palette's four colours.
#include "framework/runtime/image_array.h"

#include <gtest/gtest.h>

#include "framework/runtime/graphics.h"
#include "framework/runtime/lowmem.h"
#include "framework/runtime/screen.h"

namespace rt {
namespace {

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ImageError& e) {
    return e.what();
  }
  return "(nothing thrown)";
}

// 5 pixels a row take 10 bits: two bytes, the last six bits padding.
const ColourImage kFiveByTwo{5, 2, {0, 1, 2, 3, 1, 3, 2, 1, 0, 2}};

TEST(ImageArray, EncodesRowsHighBitsFirstPaddedToWholeBytes) {
  const std::vector<uint8_t> expected = {10, 0, 2, 0, 0b00011011, 0b01000000, 0b11100100, 0b10000000};
  EXPECT_EQ(EncodeImageArray(kFiveByTwo), expected);
  EXPECT_EQ(ImageArrayBytes(5, 2), expected.size());
  EXPECT_EQ(ImageArrayBytes(8, 8), 20u);
}

// What the tool writes is what the machine draws.
TEST(ImageArray, PutImageDrawsTheEncodedPixels) {
  LowMemory memory;
  Screen screen(memory);
  screen.SetMode(1);
  Graphics graphics(screen);
  graphics.PutImage(At(100, 50), EncodeImageArray(kFiveByTwo));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(screen.pixel(100 + x, 50 + y), kFiveByTwo.colours[y * 5 + x]) << x << "," << y;
  EXPECT_EQ(screen.pixel(105, 50), 0);
}

TEST(ImageArray, DecodesWhatItEncodesAndIgnoresTheRestOfTheArea) {
  std::vector<uint8_t> area = EncodeImageArray(kFiveByTwo);
  area.resize(42, 0xFF);
  const ColourImage back = DecodeImageArray(area);
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.colours, kFiveByTwo.colours);
}

TEST(ImageArray, RefusesBytesShorterThanTheirHeaderAsksFor) {
  std::vector<uint8_t> bytes = EncodeImageArray(kFiveByTwo);
  bytes.pop_back();
  EXPECT_NE(MessageOf([&] { DecodeImageArray(bytes); }).find("asks for 5 x 2 pixels in 8 bytes, but there are 7"),
            std::string::npos);
  EXPECT_NE(MessageOf([&] { DecodeImageArray(std::vector<uint8_t>{1, 0}); }).find("4-byte header"), std::string::npos);
}

TEST(ImageArray, RefusesAnImageLargerThanTheScreen) {
  EXPECT_NO_THROW(EncodeImageArray({320, 200, std::vector<uint8_t>(320 * 200)}));
  EXPECT_NE(MessageOf([] { EncodeImageArray({321, 1, std::vector<uint8_t>(321)}); }).find("321 x 1"), std::string::npos);
  EXPECT_NE(MessageOf([] { EncodeImageArray({1, 201, std::vector<uint8_t>(201)}); }).find("larger than"),
            std::string::npos);
}

PngImage RgbPng(int width, int height, std::vector<uint32_t> rgb) {
  PngImage png;
  png.width = width;
  png.height = height;
  png.rgba = std::move(rgb);
  return png;
}

TEST(ImageArray, TakesThePaletteColoursOfAPicture) {
  const struct {
    int palette;
    std::vector<uint32_t> rgb;
  } cases[] = {
      {1, {0x000000, 0x00AAAA, 0xAA00AA, 0xAAAAAA}},  // black, cyan, magenta, light grey
      {0, {0x000000, 0x00AA00, 0xAA0000, 0xAA5500}},  // black, green, red, brown
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.palette);
    const ColourImage image = ColoursFromPng(RgbPng(2, 2, c.rgb), c.palette);
    EXPECT_EQ(image.colours, (std::vector<uint8_t>{0, 1, 2, 3}));
    // and back: the picture of the colour numbers is the picture we started from
    const Picture picture = PictureFromColours(image, c.palette);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(picture.pixels[i], 0xFF000000u | c.rgb[i]);
  }
}

TEST(ImageArray, NamesTheFirstPixelOutsideThePalette) {
  // Light grey is colour 3 of palette 1 only; green of palette 0 only.
  const PngImage png = RgbPng(3, 2, {0x000000, 0xAAAAAA, 0x00AAAA, 0x00AAAA, 0x00AA00, 0xFFFFFF});
  EXPECT_EQ(MessageOf([&] { ColoursFromPng(png, 1); }),
            "pixel (1, 1) is #00AA00, which is not black #000000 or a colour of palette 1 "
            "(#00AAAA, #AA00AA, #AAAAAA)");
  EXPECT_NE(MessageOf([&] { ColoursFromPng(png, 0); }).find("pixel (1, 0) is #AAAAAA"), std::string::npos);
}

TEST(ImageArray, AnIndexedPictureOfFourEntriesGivesItsIndices) {
  PngImage png = RgbPng(2, 2, {0xFF0000, 0x123456, 0x123456, 0xFF0000});
  png.indices = {3, 1, 1, 3};
  png.palette = {0x111111, 0x123456, 0x222222, 0xFF0000};
  EXPECT_EQ(ColoursFromPng(png, 1).colours, (std::vector<uint8_t>{3, 1, 1, 3}));

  png.palette.resize(3);
  png.indices = {0, 1, 2, 3};
  EXPECT_EQ(MessageOf([&] { ColoursFromPng(png, 1); }),
            "pixel (1, 1) has index 3, beyond the 3 entries of the PNG's palette");

  // A larger palette goes by colour, as any picture does.
  png.palette.assign(16, 0);
  png.indices = {0, 0, 0, 0};
  png.rgba = {0x000000, 0xAA00AA, 0x00AAAA, 0x000000};
  EXPECT_EQ(ColoursFromPng(png, 1).colours, (std::vector<uint8_t>{0, 2, 1, 0}));
}

}  // namespace
}  // namespace rt
