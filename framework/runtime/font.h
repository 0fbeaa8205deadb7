// The code page 437 bitmap fonts: 8x8 (graphics mode text) and 8x16 (text mode).
// Origin and licence: FONTS.md. One byte a glyph row, bit 7 is the leftmost pixel.
#pragma once
#include <cstdint>

namespace rt::font {

const uint8_t* Glyph8x8(unsigned char code);   // 8 rows
const uint8_t* Glyph8x16(unsigned char code);  // 16 rows

}  // namespace rt::font
