// Little-endian numbers and byte runs in and out of a byte string, for the saved
// states of the machine and the course. The reader never reads past its end: a read
// that does not fit gives zeros and leaves the reader failed, so that a decoder can
// read on and ask ok() once.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

class ByteWriter {
 public:
  void U8(uint32_t v) { out_.push_back(static_cast<char>(v & 0xFF)); }
  void U16(uint32_t v) { U8(v); U8(v >> 8); }
  void U32(uint32_t v) { U16(v); U16(v >> 16); }
  void U64(uint64_t v) { U32(static_cast<uint32_t>(v)); U32(static_cast<uint32_t>(v >> 32)); }
  // An unsigned number in 7-bit groups, lowest first; the top bit says another follows.
  void Count(uint64_t v) {
    for (; v >= 0x80; v >>= 7) U8(0x80 | (v & 0x7F));
    U8(static_cast<uint32_t>(v));
  }
  void Bytes(std::string_view bytes) { out_.append(bytes); }
  // A length, then the bytes.
  void Text(std::string_view bytes) { Count(bytes.size()); Bytes(bytes); }
  const std::string& bytes() const { return out_; }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

class ByteReader {
 public:
  explicit ByteReader(std::string_view in) : in_(in) {}
  uint8_t U8() { return Fits(1) ? static_cast<uint8_t>(in_[pos_++]) : 0; }
  uint16_t U16() { uint16_t lo = U8(); return static_cast<uint16_t>(lo | U8() << 8); }
  uint32_t U32() { uint32_t lo = U16(); return lo | static_cast<uint32_t>(U16()) << 16; }
  uint64_t U64() { uint64_t lo = U32(); return lo | static_cast<uint64_t>(U32()) << 32; }
  uint64_t Count() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = U8();
      v |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    ok_ = false;  // more than ten groups is no number
    return 0;
  }
  std::string_view Bytes(uint64_t n) {
    if (!Fits(n)) return {};
    std::string_view run = in_.substr(pos_, n);
    pos_ += n;
    return run;
  }
  std::string_view Text() { return Bytes(Count()); }
  // Whether every read so far fitted.
  bool ok() const { return ok_; }
  bool at_end() const { return pos_ == in_.size(); }
  size_t left() const { return in_.size() - pos_; }

 private:
  bool Fits(uint64_t n) {
    if (ok_ && n <= in_.size() - pos_) return true;
    ok_ = false;
    return false;
  }

  std::string_view in_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace rt
