#include "lowmem.h"

#include "errors.h"

namespace rt {

// At power-on Num Lock is off (the keyboard flags are 0) and text drawn in graphics
// mode uses colour 3, the brightest of the palette.
LowMemory::LowMemory() { bytes_[kGraphicsTextColourCell] = 3; }

uint8_t LowMemory::Peek(uint32_t address) const {
  if (address >= kLowMemorySize) throw RuntimeError(msg::kIllegalFunctionCall);
  return bytes_[address];
}

void LowMemory::Poke(uint32_t address, uint8_t value) {
  if (address >= kLowMemorySize) throw RuntimeError(msg::kIllegalFunctionCall);
  bytes_[address] = value;
}

}  // namespace rt
