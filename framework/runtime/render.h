// The screen as the learner sees it, as an RGBA picture: the same code for every host
// and for PNG snapshots, always 640x400. Mode 0 is drawn with the 8x16 font (at 40
// columns every glyph is doubled across), mode 1 with each pixel doubled to 2x2.
#pragma once
#include <cstdint>
#include <vector>

namespace rt {

class Screen;

inline constexpr int kRenderWidth = 640;
inline constexpr int kRenderHeight = 400;

// The 16 colours, 0xRRGGBB: levels 0x00, 0xAA, 0x55 (bright), 0xFF; colour 6 is
// brown #AA5500.
extern const uint32_t kColours[16];
// Colours 1-3 of the graphics palettes: 0 green, red, brown; 1 cyan, magenta, white
// (light grey #AAAAAA). Colour 0 is the background.
extern const uint8_t kGraphicsPalette[2][3];

struct Picture {
  int width = kRenderWidth;
  int height = kRenderHeight;
  std::vector<uint32_t> pixels;  // 0xFFRRGGBB each, row by row (SDL ARGB8888)
};

struct RenderPhase {
  bool blink_on = true;   // blinking characters show (the slow blink phase)
  bool cursor_on = true;  // the cursor shows (the fast blink phase)
};

// A blinking character (attribute bit 7) shows only its background while blink_on is
// false. The cursor (mode 0, when visible and cursor_on) fills the scan lines
// first_line..last_line of the 8-line cell, each drawn two picture rows high, in the
// cell's foreground colour; a first line after the last wraps around to the top.
Picture Render(const Screen& screen, RenderPhase phase = {});

// Text mode phases by time: characters blink at about 1.9 Hz, the cursor at 3.75 Hz.
RenderPhase PhaseAt(int64_t time_us);

// Mode 1 text read back from the pixels of cell (row, col), as the run-time's
// screen-read would: pixel != 0 is ink; an all-zero cell is a space; otherwise the
// first code whose glyph is the ink, searching 32-126, 128-254, 1-31, then 127; a cell
// that matches no glyph of the 8x8 font gives -1. A cell off the 25x40 grid is an
// "Illegal function call".
int ReadGraphicsCell(const Screen& screen, int row, int col);

}  // namespace rt
