// The window's software scaling and its change tracking: the picture lands in the
// frame pixel-exact where the scale allows, and redrawing only the output area of a
// change gives the same window as redrawing everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "framework/runtime/lowmem.h"
#include "framework/runtime/screen.h"
#include "hosts/window/picture_scaler.h"
#include "hosts/window/screen_picture.h"

namespace window {
namespace {

// A picture of random colours from a small set, so that neighbours mostly differ.
rt::Picture Noise(unsigned seed) {
  rt::Picture p;
  p.pixels.resize(static_cast<size_t>(p.width) * p.height);
  std::mt19937 random(seed);
  for (uint32_t& px : p.pixels) px = 0xFF000000u | rt::kColours[random() % 16];
  return p;
}

std::vector<uint32_t> ScaleAll(const PictureScaler& scaler, const rt::Picture& picture) {
  const Rect f = scaler.frame();
  std::vector<uint32_t> out(static_cast<size_t>(f.w) * f.h);
  scaler.Scale(picture, f, out.data(), f.w);
  return out;
}

uint32_t At(const rt::Picture& p, int x, int y) { return p.pixels[static_cast<size_t>(y) * p.width + x]; }

TEST(PictureScalerTest, WholeMultiplesAreNearestNeighbourExactly) {
  PictureScaler scaler;
  scaler.SetFrame({0, 0, 1280, 800});
  const rt::Picture picture = Noise(1);
  const std::vector<uint32_t> out = ScaleAll(scaler, picture);
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 1280; ++x) ASSERT_EQ(out[y * 1280 + x], At(picture, x / 2, y / 2)) << x << "," << y;
}

// 4:3 at 1280x960 is 1280x800 smoothed to 960 rows: the centre of each picture
// pixel keeps its colour, and every row lies between the colours of the two picture
// rows around its centre.
TEST(PictureScalerTest, SmoothedScalingKeepsCentresExactAndBlendsOnlySeams) {
  PictureScaler scaler;
  scaler.SetFrame({0, 0, 1280, 960});
  const rt::Picture picture = Noise(2);
  const std::vector<uint32_t> out = ScaleAll(scaler, picture);
  for (int sy = 0; sy < 400; ++sy)
    for (int sx = 0; sx < 640; ++sx) {
      const int x = static_cast<int>((sx + 0.5) * 2), y = static_cast<int>((sy + 0.5) * 2.4);
      ASSERT_EQ(out[y * 1280 + x], At(picture, sx, sy)) << sx << "," << sy;
    }
  for (int y = 0; y < 960; ++y) {
    const double centre = (y + 0.5) / 2.4 - 0.5;  // in picture rows
    const int above = std::clamp(static_cast<int>(std::floor(centre)), 0, 399), below = std::min(399, above + 1);
    for (int x = 0; x < 1280; x += 7) {
      const uint32_t got = out[y * 1280 + x], a = At(picture, x / 2, above), b = At(picture, x / 2, below);
      for (int shift : {0, 8, 16}) {
        const int g = (got >> shift) & 255, lo = std::min((a >> shift) & 255, (b >> shift) & 255),
                  hi = std::max((a >> shift) & 255, (b >> shift) & 255);
        ASSERT_TRUE(g >= lo && g <= hi) << x << "," << y;
      }
    }
  }
}

// The dirty rectangle: after a change inside `area`, scaling only OutputArea(area)
// over the old window gives exactly the fully redrawn window, for every kind of frame.
TEST(PictureScalerTest, RedrawingTheOutputAreaOfAChangeEqualsRedrawingEverything) {
  const Rect frames[] = {{0, 0, 1280, 800}, {0, 0, 1280, 960}, {240, 0, 1440, 1080}, {0, 12, 600, 375}, {7, 3, 641, 401}};
  const Rect areas[] = {{0, 0, 1, 1}, {639, 399, 1, 1}, {100, 50, 8, 16}, {0, 0, 640, 400}, {313, 0, 5, 400}};
  for (const Rect frame : frames) {
    PictureScaler scaler;
    scaler.SetFrame(frame);
    const rt::Picture before = Noise(3);
    for (const Rect area : areas) {
      rt::Picture after = before;
      const rt::Picture other = Noise(4);
      for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
          after.pixels[y * 640 + x] = At(other, x, y) ^ 0x00FFFFFF;  // surely a different colour
      std::vector<uint32_t> window = ScaleAll(scaler, before);
      const Rect out = scaler.OutputArea(area);
      if (out.w > 0)
        scaler.Scale(after, out, &window[(out.y - frame.y) * frame.w + (out.x - frame.x)], frame.w);
      ASSERT_EQ(window, ScaleAll(scaler, after)) << "frame " << frame.w << "x" << frame.h << " area " << area.x
                                                  << "," << area.y << " " << area.w << "x" << area.h;
    }
  }
}

TEST(PictureScalerTest, OutputAreaOfNothingIsNothing) {
  PictureScaler scaler;
  scaler.SetFrame({0, 0, 1280, 800});
  EXPECT_EQ(scaler.OutputArea({}), Rect{});
  EXPECT_EQ(scaler.OutputArea({10, 10, 1, 1}), (Rect{20, 20, 2, 2}));
  scaler.SetFrame({});  // a window with no room
  EXPECT_EQ(scaler.OutputArea({10, 10, 1, 1}), Rect{});
}

// The window's picture follows the screen by redrawing only what changed and what a
// blink redraws: after each step it is the full picture of the screen in that phase.
TEST(ScreenPictureTest, RedrawsOnlyWhatChangedAndStaysTheFullPicture) {
  rt::LowMemory memory;
  rt::Screen screen(memory);
  ScreenPicture shown;
  const rt::RenderPhase on{}, cursor_off{.blink_on = true, .cursor_on = false};
  const rt::RenderPhase blink_off{.blink_on = false, .cursor_on = true};

  EXPECT_EQ(shown.Update(screen, on), (Rect{0, 0, 640, 400}));  // the first picture is drawn whole
  screen.Print("Name:", false);
  screen.SetCursorShape(1, 6, 7);
  shown.Update(screen, on);
  EXPECT_TRUE(shown.Blinking(screen).cursor);
  // The cursor at row 1, column 6 of 80 blinks: that one cell is drawn again.
  EXPECT_EQ(shown.Update(screen, cursor_off), (Rect{40, 0, 8, 16}));
  EXPECT_EQ(shown.picture().pixels, rt::Render(screen, cursor_off).pixels);
  EXPECT_EQ(shown.Update(screen, cursor_off), Rect{});  // nothing new

  screen.Print("x", false);  // the x and the cursor's new cell
  EXPECT_EQ(shown.Update(screen, on), (Rect{40, 0, 16, 16}));
  EXPECT_EQ(shown.picture().pixels, rt::Render(screen, on).pixels);

  // Blinking characters on two rows: the phase change redraws the cells between them.
  screen.SetColours(20, 0, std::nullopt);
  screen.MoveCursor(3, 70);
  screen.Print("!", false);
  screen.MoveCursor(7, 2);
  screen.Print("?", false);
  screen.SetCursorShape(0, std::nullopt, std::nullopt);
  shown.Update(screen, on);
  EXPECT_EQ(shown.Update(screen, blink_off), (Rect{8, 32, 69 * 8, 5 * 16}));
  EXPECT_EQ(shown.picture().pixels, rt::Render(screen, blink_off).pixels);
}

}  // namespace
}  // namespace window
