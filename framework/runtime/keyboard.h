// The keyboard buffer: a bounded queue of keys, each one character or character 0
// followed by a scan code, as the PC's BIOS keeps them.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace rt {

// Scan codes of the extended keys the programs see.
namespace scan {
inline constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77,
                         kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr uint8_t kF1 = 59;  // F1..F10 are 59..68
}  // namespace scan

// Codes of the one-character keys the programs test for.
namespace ascii {
inline constexpr char kBackspace = '\b', kTab = '\t', kEnter = '\r', kEsc = '\x1b';
}  // namespace ascii

// The two-character text of an extended key.
inline std::string ExtendedKey(uint8_t scan_code) { return std::string{'\0', static_cast<char>(scan_code)}; }

inline constexpr size_t kKeyBufferSize = 15;

class Keyboard {
 public:
  // Puts a key (1 or 2 characters) at the end of the buffer; false when it is full
  // and the key is dropped (a text of any other length is no key and is dropped too).
  bool Push(std::string key);
  // A whole key, or empty text when the buffer is empty.
  std::string TakeKey();
  // One character: the first of the next key; an extended key leaves its scan code
  // in the buffer as the next (one-character) key.
  std::optional<uint8_t> TakeChar();
  size_t size() const { return keys_.size(); }
  bool empty() const { return keys_.empty(); }
  void Clear() { keys_.clear(); }

 private:
  std::deque<std::string> keys_;
};

}  // namespace rt
