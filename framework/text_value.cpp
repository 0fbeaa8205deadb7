#include "framework/text_value.h"

#include <cmath>
#include <cstdlib>

namespace course {

float Val(std::string_view text) {
  std::string number;
  size_t i = 0;
  auto skip_blanks = [&] { while (i < text.size() && text[i] == ' ') ++i; };
  auto take_digits = [&] {
    bool any = false;
    for (skip_blanks(); i < text.size() && text[i] >= '0' && text[i] <= '9'; skip_blanks()) {
      number += text[i++];
      any = true;
    }
    return any;
  };
  skip_blanks();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = take_digits();
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    digits = take_digits() || digits;
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::string exponent = "e";
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    size_t k = j;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') exponent += text[k++];
    if (k > j) number += exponent;
  }
  const float value = std::strtof(number.c_str(), nullptr);
  return std::isfinite(value) ? value : 0;
}

std::string Mid(std::string_view text, size_t start, size_t length) {
  if (start < 1 || start > text.size()) return {};
  return std::string(text.substr(start - 1, length));
}

std::string Blanks(int n) { return std::string(static_cast<size_t>(n > 0 ? n : 0), ' '); }

std::string Digits(long value) { return std::to_string(value); }

}  // namespace course
