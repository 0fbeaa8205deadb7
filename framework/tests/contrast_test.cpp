#include "framework/contrast.h"

#include <gtest/gtest.h>

#include <cmath>

namespace course {
namespace {

// WCAG's figures for the display's colours, to a tenth: the pairs a course meets.
TEST(ContrastRatio, OfTheDisplaysColours) {
  const struct {
    int a, b;
    double ratio;
  } cases[] = {
      {0, 15, 21.0},  // black and white, the most there is
      {15, 0, 21.0},  // the order does not matter
      {7, 7, 1.0},    // a colour on itself
      {7, 3, 1.2},    // light grey on cyan
      {2, 7, 1.3},    // green on light grey
      {5, 1, 2.1},    // magenta on blue
      {15, 2, 3.1},   // white on green
      {2, 1, 4.3},    // green on blue: just below
      {7, 1, 5.7},    // light grey on blue: just above
      {14, 0, 19.7},  // yellow on black
  };
  for (const auto& c : cases)
    EXPECT_NEAR(std::round(ContrastRatio(c.a, c.b) * 10) / 10, c.ratio, 1e-9) << c.a << " on " << c.b;
}

TEST(ContrastRatio, SomeColourReadsOnBackgroundsThatLeaveRoom) {
  EXPECT_TRUE(SomeColourReadsOn({1, 0}));   // white reads on blue and on black
  EXPECT_TRUE(SomeColourReadsOn({2}));      // black reads on green
  EXPECT_FALSE(SomeColourReadsOn({2, 0}));  // nothing reads on both green and black
}

// The colours the screen shows for SetColours's values: blinking keeps the colour, the
// text background has 8, a graphics pixel goes through the background or the palette.
TEST(ShownColour, AsTheScreenShowsSetColoursValues) {
  EXPECT_EQ(TextForeground(14), 14);
  EXPECT_EQ(TextForeground(30), 14);  // blinking yellow
  EXPECT_EQ(TextForeground(32), std::nullopt);
  EXPECT_EQ(TextForeground(-1), std::nullopt);
  EXPECT_EQ(TextBackground(9), 1);
  EXPECT_EQ(TextBackground(16), std::nullopt);
  EXPECT_EQ(GraphicsColour(19, 1, 0), 3);  // a background above 15 shows modulo 16: cyan
  EXPECT_EQ(GraphicsColour(19, 1, 3), 7);  // palette 1: cyan, magenta, light grey
  EXPECT_EQ(GraphicsColour(0, 0, 1), 2);   // palette 0: green, red, brown
  EXPECT_EQ(GraphicsColour(0, 3, 2), 5);   // an odd palette number is palette 1
  EXPECT_EQ(GraphicsColour(256, 1, 1), std::nullopt);
  EXPECT_STREQ(ColourName(7), "light grey");
  EXPECT_STREQ(ColourName(13), "light magenta");
}

}  // namespace
}  // namespace course
