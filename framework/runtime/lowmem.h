// Low memory: the few absolute addresses the programs touch. Only the first 0x500
// bytes (the interrupt vector table and the BIOS data area) exist; an address beyond
// them is an "Illegal function call".
#pragma once
#include <array>
#include <cstdint>

namespace rt {

inline constexpr uint32_t kLowMemorySize = 0x500;
// 0040:0017, the keyboard flag byte; bit 5 (value 32) is Num Lock.
inline constexpr uint32_t kKeyboardFlags = 0x417;
inline constexpr uint8_t kNumLockBit = 0x20;
// 0000:0180, the six bytes the scrolling routine takes its parameters from.
inline constexpr uint32_t kScrollParameters = 0x180;
// 0040:00F0, the first byte of the intra-application area: the colour of text drawn
// in graphics mode. The course state block's TextColourCell names this address.
inline constexpr uint32_t kGraphicsTextColourCell = 0x4F0;

inline constexpr uint32_t Linear(uint16_t segment, uint16_t offset) {
  return static_cast<uint32_t>(segment) * 16 + offset;
}

class LowMemory {
 public:
  LowMemory();
  uint8_t Peek(uint32_t address) const;       // throws RuntimeError out of range
  void Poke(uint32_t address, uint8_t value);  // throws RuntimeError out of range
  bool num_lock() const { return (bytes_[kKeyboardFlags] & kNumLockBit) != 0; }

 private:
  std::array<uint8_t, kLowMemorySize> bytes_{};
};

}  // namespace rt
