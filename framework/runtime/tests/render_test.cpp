#include "framework/runtime/render.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "framework/runtime/errors.h"
#include "framework/runtime/font.h"
#include "framework/runtime/graphics.h"
#include "framework/runtime/lowmem.h"
#include "framework/runtime/screen.h"

namespace rt {
namespace {

uint32_t Rgb(int colour) { return 0xFF000000u | kColours[colour]; }

class RenderTest : public ::testing::Test {
 protected:
  uint32_t At(const Picture& picture, int x, int y) const { return picture.pixels[y * picture.width + x]; }

  // Checks text cell (row, col) of a text-mode picture against the 8x16 glyph of `ch`
  // in `fg` on `bg`; `cursor_rows` (a bit per picture row of the cell) are solid `fg`.
  void ExpectTextCell(const Picture& picture, int row, int col, unsigned char ch, int fg, int bg,
                      uint16_t cursor_rows = 0) const {
    const int scale = screen.width() == 40 ? 2 : 1;
    const uint8_t* glyph = font::Glyph8x16(ch);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8 * scale; ++x) {
        const bool ink = (cursor_rows >> y & 1) || (glyph[y] & (0x80 >> (x / scale)));
        ASSERT_EQ(At(picture, (col - 1) * 8 * scale + x, (row - 1) * 16 + y), Rgb(ink ? fg : bg))
            << "x " << x << " y " << y;
      }
  }

  LowMemory memory;
  Screen screen{memory};
};

TEST_F(RenderTest, TextCellShowsItsGlyphInItsColours) {
  screen.SetColours(14, 1, std::nullopt);
  screen.MoveCursor(2, 3);
  screen.Print("A", false);
  const Picture picture = Render(screen);
  ASSERT_EQ(picture.width, kRenderWidth);
  ASSERT_EQ(picture.height, kRenderHeight);
  ASSERT_EQ(picture.pixels.size(), size_t{640 * 400});
  ExpectTextCell(picture, 2, 3, 'A', 14, 1);
  ExpectTextCell(picture, 2, 4, ' ', 7, 0);
}

TEST_F(RenderTest, FortyColumnsAreDoubledAcross) {
  screen.SetWidth(40);
  screen.SetColours(15, 4, std::nullopt);
  screen.MoveCursor(25, 40);
  screen.Print("\xC9", false);
  ExpectTextCell(Render(screen), 25, 40, 0xC9, 15, 4);
}

TEST_F(RenderTest, BlinkingCharactersShowOnlyTheirBackgroundInTheOffPhase) {
  screen.SetColours(16 + 10, 2, std::nullopt);
  screen.Print("\xDB", false);
  ExpectTextCell(Render(screen, {.blink_on = true, .cursor_on = false}), 1, 1, 0xDB, 10, 2);
  ExpectTextCell(Render(screen, {.blink_on = false, .cursor_on = false}), 1, 1, ' ', 10, 2);
}

TEST_F(RenderTest, CursorFillsItsScanLinesDoubledInTheCellForeground) {
  screen.SetColours(12, 0, std::nullopt);
  screen.Print(" ", false);
  screen.MoveCursor(1, 1);
  const struct { int first, last; uint16_t rows; } shapes[] = {
      {6, 7, 0xF000},   // the usual underline: picture rows 12-15
      {0, 7, 0xFFFF},   // a full block
      {7, 0, 0xC003},   // wraps around: lines 7 and 0
      {3, 3, 0x00C0},
      {8, 31, 0x0000},  // below the 8-line cell
  };
  for (const auto& s : shapes) {
    SCOPED_TRACE(testing::Message() << s.first << "-" << s.last);
    screen.SetCursorShape(1, s.first, s.last);
    ExpectTextCell(Render(screen), 1, 1, ' ', 12, 0, s.rows);
  }
  // Not in its off phase, not when hidden.
  screen.SetCursorShape(1, 0, 7);
  ExpectTextCell(Render(screen, {.blink_on = true, .cursor_on = false}), 1, 1, ' ', 12, 0);
  screen.SetCursorShape(0, std::nullopt, std::nullopt);
  ExpectTextCell(Render(screen), 1, 1, ' ', 12, 0);
}

TEST_F(RenderTest, GraphicsPixelsAreDoubledInBackgroundAndPaletteColours) {
  screen.SetMode(1);
  screen.SetCursorShape(1, 0, 7);  // no cursor in this mode
  for (int x = 0; x < 4; ++x) screen.pixels()[x] = static_cast<uint8_t>(x);
  const struct { int background, palette; int colours[4]; } cases[] = {
      {0, 1, {0, 3, 5, 7}},
      {1, 0, {1, 2, 4, 6}},
      {9, 1, {9, 3, 5, 7}},
  };
  for (const auto& c : cases) {
    screen.SetColours(c.background, c.palette, std::nullopt);
    const Picture picture = Render(screen);
    for (int x = 0; x < 4; ++x)
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(At(picture, 2 * x + dx, dy), Rgb(c.colours[x])) << x;
    EXPECT_EQ(At(picture, 639, 399), Rgb(c.background));
  }
}

TEST(ReadGraphicsCell, ReadsBackEveryPrintedCharacter) {
  LowMemory memory;
  Screen screen{memory};
  screen.SetMode(1);
  memory.Poke(kGraphicsTextColourCell, 2);
  for (int code = 0; code < 256; ++code) {
    if (code == 28) continue;  // moves right without writing
    screen.MoveCursor(1, 1);
    screen.Print(std::string(1, static_cast<char>(code)), false);
    const int read = ReadGraphicsCell(screen, 1, 1);
    ASSERT_GE(read, 1) << code;
    // A glyph that the font draws twice reads back as its first code in the search order.
    EXPECT_EQ(std::memcmp(font::Glyph8x8(static_cast<unsigned char>(read)), font::Glyph8x8(code), 8), 0) << code;
    if (code >= 32 && code <= 126) {
      EXPECT_EQ(read, code);
    }
  }
  screen.MoveCursor(4, 40);
  screen.Print("\xC4", false);
  EXPECT_EQ(ReadGraphicsCell(screen, 4, 40), 0xC4);
  EXPECT_EQ(ReadGraphicsCell(screen, 4, 39), ' ');
}

TEST(ReadGraphicsCell, CellThatIsNoGlyphGivesMinusOne) {
  LowMemory memory;
  Screen screen{memory};
  screen.SetMode(1);
  screen.pixels()[kPixelWidth * 9 + 12] = 1;  // one dot in cell (2, 2)
  EXPECT_EQ(ReadGraphicsCell(screen, 2, 2), -1);
  EXPECT_THROW(ReadGraphicsCell(screen, 26, 1), RuntimeError);
  EXPECT_THROW(ReadGraphicsCell(screen, 1, 41), RuntimeError);
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

// A host redraws only the part of the screen that the screen reports changed. After
// every kind of change, rendering just that part into the picture from before must
// give the picture of the screen as it is now.
TEST(ScreenChangesTest, RenderingOnlyWhatChangedGivesTheWholePicture) {
  LowMemory memory;
  Screen screen(memory);
  Graphics graphics(screen);
  // Two rows of 5 pixels (10 bits, 2 bytes each).
  const std::vector<uint8_t> image{10, 0, 2, 0, 0b01101100, 0b01000000, 0b11000110, 0b11000000};
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"print", [&] { screen.Print("Hello", false); }},
      {"line end", [&] { screen.Print("", true); }},
      {"cursor shown", [&] { screen.SetCursorShape(1, 0, 7); }},
      {"cursor shape", [&] { screen.SetCursorShape(std::nullopt, 6, 7); }},
      {"cursor moved", [&] { screen.MoveCursor(10, 40); }},
      {"blinking text", [&] { screen.SetColours(30, 1, std::nullopt); screen.Print("blink", false); }},
      {"rectangle scrolled", [&] { screen.ScrollRect(0, 0, 12, 45, 1, 0x1F); }},
      {"rectangle scrolled down", [&] { screen.ScrollRect(5, 30, 30, 90, -2, 0x20); }},
      {"last row wraps and scrolls", [&] { screen.MoveCursor(25, 79); screen.Print("abc", false); }},
      {"screen cleared", [&] { screen.Clear(); }},
      {"40 columns", [&] { screen.SetWidth(40); }},
      {"print at 40 columns", [&] { screen.MoveCursor(3, 38); screen.Print("wide text", true); }},
      {"graphics mode", [&] { screen.SetMode(1); }},
      {"line", [&] { graphics.DrawLine(At(10, 10), At(200, 57), 2, LineKind::Line); }},
      {"line partly off the screen", [&] { graphics.DrawLine(At(-50, -20), At(30, 20), 3, LineKind::Line); }},
      {"box", [&] { graphics.DrawLine(At(300, 190), At(250, 100), 1, LineKind::Box); }},
      {"filled box", [&] { graphics.DrawLine(At(40, 150), At(90, 199), 3, LineKind::FilledBox); }},
      {"circle", [&] { graphics.DrawCircle(At(160, 100), 60, 1); }},
      {"circle partly off the screen", [&] { graphics.DrawCircle(At(310, 5), 30, 2); }},
      {"fill", [&] { graphics.FillArea(At(160, 100), 2, 1); }},
      {"image", [&] { graphics.PutImage(At(100, 20), image); }},
      {"commands", [&] { graphics.DrawCommands("BM20,180C3R40U30L40D30"); }},
      {"graphics text", [&] { screen.MoveCursor(12, 15); screen.Print("Hi there", false); }},
      {"graphics text scrolls", [&] { screen.MoveCursor(25, 1); screen.Print("up", true); }},
      {"background and palette", [&] { screen.SetColours(1, 0, std::nullopt); }},
      {"text mode again", [&] { screen.SetMode(0); }},
      {"text at 80 columns", [&] { screen.SetWidth(80); screen.Print("back", false); }},
  };
  Picture shown = Render(screen);
  for (const auto& [name, change] : changes) {
    change();
    RenderArea(screen, {}, screen.TakeChanged(), shown);
    ASSERT_EQ(shown.pixels, Render(screen).pixels) << name;
  }
  EXPECT_TRUE(screen.TakeChanged().empty());  // taken
}

// A typed character changes its cell and the cell the cursor moves to, nothing else;
// a colour for text still to come changes nothing drawn.
TEST(ScreenChangesTest, ATypedCharacterChangesTwoCells) {
  LowMemory memory;
  Screen screen(memory);
  screen.MoveCursor(5, 10);
  screen.TakeChanged();
  screen.Print("x", false);
  EXPECT_EQ(screen.TakeChanged(), (ScreenArea{9, 4, 10, 4}));
  EXPECT_EQ(OnPicture(screen, {9, 4, 10, 4}), (PictureArea{72, 64, 16, 16}));
  screen.SetColours(14, 1, std::nullopt);
  EXPECT_TRUE(screen.TakeChanged().empty());

  screen.SetMode(1);
  screen.TakeChanged();
  screen.MoveCursor(2, 3);
  screen.Print("y", false);  // graphics mode draws no cursor: the one cell, in pixels
  EXPECT_EQ(screen.TakeChanged(), (ScreenArea{16, 8, 23, 15}));
  EXPECT_EQ(OnPicture(screen, {16, 8, 23, 15}), (PictureArea{32, 16, 16, 16}));
}

// A printed text changes the cells it draws, the row it wraps onto too; a code 28 at
// either end moves the cursor and draws nothing. (Graphics mode, which draws no cursor.)
TEST(ScreenChangesTest, PrintedTextChangesTheCellsItDraws) {
  const struct {
    int row, col;
    std::string text;
    ScreenArea changed;
  } cases[] = {
      {2, 3, "yz", {16, 8, 31, 15}},
      {2, 3, "\x1cyz\x1c", {24, 8, 39, 15}},
      {2, 39, "abc", {0, 8, 319, 23}},
      {2, 39, "\x1c\x1c" "c", {0, 16, 7, 23}},
      {4, 1, "\x1c", {}},
  };
  for (const auto& c : cases) {
    LowMemory memory;
    Screen screen(memory);
    screen.SetMode(1);
    screen.MoveCursor(c.row, c.col);
    screen.TakeChanged();
    screen.Print(c.text, false);
    EXPECT_EQ(screen.TakeChanged(), c.changed) << c.text;
  }
}

}  // namespace
}  // namespace rt
