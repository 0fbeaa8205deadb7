#include "text_page/text_page.h"

namespace text_page {

std::string DecodeTextLine(const std::string& record_text, const course::CourseState& state,
                           float& bullet_pending) {
  std::string line;
  bool substituted = false;
  const std::string copy = record_text;
  for (size_t p = 0; p < 40 && p < copy.size(); ++p) {
    std::string c(1, copy[p]);
    if (static_cast<unsigned char>(c[0]) > 127) c = " ";
    if (c == "&") {
      ++p;  // the character after the marker is skipped, whatever it is
      c = state.Substitution[1];
      substituted = true;
    }
    if (c == "*") bullet_pending = 1;
    line += c;
  }
  if (substituted) line = line.substr(0, 40);
  return line;
}

}  // namespace text_page
