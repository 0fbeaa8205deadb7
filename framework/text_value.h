// Small text helpers with the meaning the programs give them.
#pragma once
#include <string>
#include <string_view>

namespace course {

// The numeric value of a text: blanks are skipped, then an optional sign, digits with
// an optional decimal point and exponent; the value of the longest such start, 0 when
// there is none.
float Val(std::string_view text);

// Characters `start` (from 1) to start + length - 1, as far as the text goes.
std::string Mid(std::string_view text, size_t start, size_t length = std::string_view::npos);

// n blanks; none when n is 0 or less.
std::string Blanks(int n);

// A whole number as decimal digits, without blanks ("12", "-3").
std::string Digits(long value);

}  // namespace course
