#include "text_page/text_page.h"

namespace text_page {

WholeLine DecodeWholeLine(const std::string& record_text, const course::CourseState& state, float& bullet_pending) {
  WholeLine line;
  line.text.reserve(kLineWidth);
  for (size_t p = 0; p < kLineWidth && p < record_text.size(); ++p) {
    const char c = static_cast<unsigned char>(record_text[p]) > 127 ? ' ' : record_text[p];
    if (c == '&') {
      ++p;  // the character after the marker is skipped, whatever it is
      const course::Text& substitute = state.Substitution[1];
      line.substituted = true;
      if (substitute == "*") bullet_pending = 1;
      line.text += substitute;
      continue;
    }
    if (c == '*') bullet_pending = 1;
    line.text += c;
  }
  return line;
}

std::string DecodeTextLine(const std::string& record_text, const course::CourseState& state,
                           float& bullet_pending) {
  const WholeLine line = DecodeWholeLine(record_text, state, bullet_pending);
  return line.substituted ? line.text.substr(0, kLineWidth) : line.text;
}

std::string ShownTitle(const std::string& line) { return line.substr(0, kTitleWidth); }

std::string ShownBody(const std::string& line) {
  return line.size() <= kBodyWidth ? line : line.substr(line.size() - kBodyWidth);
}

}  // namespace text_page
