/*
 * Draws text and graphics screens, encodes them as PNG and compares the result with what Render
 * gives for the same screen and phase. The parameterised test goes through a real file: it
 * encodes, writes, decodes with ReadPng, then compares sizes, palette and pixels. A separate test
 * runs one encoder over alternating screen modes and compares its bytes with those from fresh
 * encoders.
 */
#include "framework/runtime/screen_png.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/runtime/lowmem.h"
#include "framework/runtime/png.h"
#include "framework/runtime/screen.h"
#include "testing/support/run_course.h"

namespace rt {
namespace {

// Every cell a different character and attribute (blinking ones included), so a
// packing fault in any column, nibble or colour shows.
void FillText(Screen& screen) {
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= screen.width(); ++col) {
      // Both sums wrap modulo 256: cell (1, 1) gets character 48 and attribute 36, cell (25, 80)
      // gets 1805 % 256 = 13 and 1285 % 256 = 5.
      screen.cell(row, col) = Cell{static_cast<uint8_t>(row * 37 + col * 11), static_cast<uint8_t>(row * 29 + col * 7)};
    }
}

void FillPixels(Screen& screen) {
  // Row 0 runs 0, 3, 2, 1 and repeats; i / 320 starts the next row at 1, so a vertical slip shows
  // too.
  for (int i = 0; i < kPixelWidth * kPixelHeight; ++i) screen.pixels()[i] = static_cast<uint8_t>((i * 7 + i / 320) % 4);
}

struct Case {
  const char* name;
  std::function<void(Screen&)> draw;
  RenderPhase phase;
  // Entries expected in the decoded PNG's own palette: 16 for text, 4 for graphics.
  size_t palette_size;
};

class ScreenPngTest : public ::testing::TestWithParam<Case> {
 protected:
  // Declared before screen, which is constructed from it.
  LowMemory memory;
  Screen screen{memory};
  course::testing::TempFolder folder{"screen-png-test"};
};

// The decoded PNG is the picture the renderer draws, pixel for pixel.
TEST_P(ScreenPngTest, DecodesToTheRenderedPicture) {
  GetParam().draw(screen);
  ScreenPngEncoder encoder;
  const std::vector<uint8_t>& bytes = encoder.Encode(screen, GetParam().phase);
  course::testing::WriteFile(folder / "shot.png", std::string(bytes.begin(), bytes.end()));

  const PngImage png = ReadPng(folder / "shot.png");
  const Picture expected = Render(screen, GetParam().phase);
  ASSERT_EQ(png.width, expected.width);
  ASSERT_EQ(png.height, expected.height);
  EXPECT_EQ(png.palette.size(), GetParam().palette_size);
  // The loop indexes both vectors with one i, so unequal sizes must stop the test here.
  ASSERT_EQ(png.rgba.size(), expected.pixels.size());
  for (size_t i = 0; i < png.rgba.size(); ++i)
    ASSERT_EQ(png.rgba[i], expected.pixels[i] & 0xFFFFFF) << "x " << i % 640 << " y " << i / 640;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenPngTest,
    ::testing::Values(
        Case{"Text80CursorShown", [](Screen& s) { FillText(s); s.MoveCursor(3, 79); s.SetCursorShape(1, 0, 7); },
             {}, 16},
        Case{"Text80BlinkOff",
             [](Screen& s) { FillText(s); s.MoveCursor(25, 80); s.SetCursorShape(1, 7, 2); },
             {.blink_on = false, .cursor_on = true}, 16},
        Case{"Text40", [](Screen& s) { s.SetWidth(40); FillText(s); s.MoveCursor(1, 40); s.SetCursorShape(1, 6, 7); },
             {}, 16},
        Case{"Text40CursorOff", [](Screen& s) { s.SetWidth(40); FillText(s); s.SetCursorShape(1, 0, 7); },
             {.blink_on = true, .cursor_on = false}, 16},
        Case{"GraphicsPalette1", [](Screen& s) { s.SetMode(1); FillPixels(s); }, {}, 4},
        Case{"GraphicsPalette0Background9",
             [](Screen& s) { s.SetMode(1); s.SetColours(9, 0, std::nullopt); FillPixels(s); }, {}, 4}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The encoder keeps its buffers: a text screen after a graphics screen (and back) is
// encoded as if it came first.
TEST(ScreenPngEncoder, ReusedEncoderGivesTheSameBytes) {
  LowMemory memory;
  Screen text{memory};
  FillText(text);
  LowMemory memory2;
  Screen graphics{memory2};
  graphics.SetMode(1);
  FillPixels(graphics);

  // Copied into a vector, because the temporary encoder is gone when the statement ends.
  const std::vector<uint8_t> text_alone = ScreenPngEncoder().Encode(text);
  const std::vector<uint8_t> graphics_alone = ScreenPngEncoder().Encode(graphics);
  ScreenPngEncoder encoder;
  EXPECT_EQ(encoder.Encode(graphics), graphics_alone);
  EXPECT_EQ(encoder.Encode(text), text_alone);
  EXPECT_EQ(encoder.Encode(graphics), graphics_alone);
}

}  // namespace
}  // namespace rt
