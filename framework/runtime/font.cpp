#include "font.h"

namespace rt::font {
namespace {
#include "font_data.inc"
}

const uint8_t* Glyph8x8(unsigned char code) { return kFont8x8[code]; }
const uint8_t* Glyph8x16(unsigned char code) { return kFont8x16[code]; }

}  // namespace rt::font
