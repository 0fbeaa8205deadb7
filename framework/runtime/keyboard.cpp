#include "keyboard.h"

namespace rt {

bool Keyboard::Push(std::string key) {
  // A key is one character, or character 0 and a scan code; anything else is no key.
  if (key.empty() || key.size() > 2 || keys_.size() >= kKeyBufferSize) return false;
  keys_.push_back(std::move(key));
  return true;
}

std::string Keyboard::TakeKey() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::optional<uint8_t> Keyboard::TakeChar() {
  if (keys_.empty()) return std::nullopt;
  std::string& key = keys_.front();
  const auto first = static_cast<uint8_t>(key[0]);
  if (key.size() == 2) {
    key.erase(0, 1);  // the scan code stays behind as a key of its own
  } else {
    keys_.pop_front();
  }
  return first;
}

}  // namespace rt
