#include "framework/text_value.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace course {

namespace {

// A whole number of at most seven digits, which a float holds exactly: what the course's
// texts mostly are (a row, a column, the clock's seconds), read without strtof, whose
// exact conversion is slow in the browser build.
constexpr size_t kExactDigits = 7;

}  // namespace

float Val(std::string_view text) {
  std::string number;
  size_t digit_count = 0;
  uint32_t whole = 0;
  size_t i = 0;
  auto skip_blanks = [&] { while (i < text.size() && text[i] == ' ') ++i; };
  auto take_digits = [&] {
    bool any = false;
    for (skip_blanks(); i < text.size() && text[i] >= '0' && text[i] <= '9'; skip_blanks()) {
      whole = whole * 10 + static_cast<uint32_t>(text[i] - '0');
      ++digit_count;
      number += text[i++];
      any = true;
    }
    return any;
  };
  skip_blanks();
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = take_digits();
  const bool fraction = i < text.size() && text[i] == '.';
  if (fraction) {
    number += text[i++];
    digits = take_digits() || digits;
  }
  if (!digits) return 0;
  std::string exponent;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    size_t k = j;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') exponent += text[k++];
    exponent = k > j ? "e" + exponent : "";
  }
  if (!fraction && exponent.empty() && digit_count <= kExactDigits) {
    const auto value = static_cast<float>(whole);
    return negative ? -value : value;
  }
  const float value = std::strtof((number + exponent).c_str(), nullptr);
  return std::isfinite(value) ? value : 0;
}

std::string Mid(std::string_view text, size_t start, size_t length) {
  if (start < 1 || start > text.size()) return {};
  return std::string(text.substr(start - 1, length));
}

std::string Blanks(int n) { return std::string(static_cast<size_t>(n > 0 ? n : 0), ' '); }

std::string Digits(long value) { return std::to_string(value); }

}  // namespace course
