// SHA-256 (FIPS 180-4), self-contained so that every build of the course, the
// browser's included, names a course and checks a saved progress the same way.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace course {

using Digest = std::array<uint8_t, 32>;

class Sha256 {
 public:
  Sha256();
  Sha256& Add(std::string_view bytes);
  // The digest of everything added; the object is spent afterwards.
  Digest Finish();

 private:
  void Block(const uint8_t* block);

  std::array<uint32_t, 8> h_;
  std::array<uint8_t, 64> buffer_{};
  size_t buffered_ = 0;
  uint64_t length_ = 0;  // bytes added
};

Digest Sha256Of(std::string_view bytes);
// Lower-case hexadecimal, two digits a byte.
std::string Hex(const Digest& digest);

}  // namespace course
