#include "text_page/text_page.h"

#include <algorithm>
#include <string_view>

namespace text_page {

// The record's first 40 characters, a run between markers at a time: characters above
// 127 as blanks, each marker "&" with the character after it as Substitution 1.
WholeLine DecodeWholeLine(const std::string& record_text, const course::CourseState& state, float& bullet_pending) {
  WholeLine line;
  line.text.reserve(kLineWidth);
  const std::string_view record = record_text;
  const size_t end = std::min(kLineWidth, record.size());
  for (size_t p = 0; p < end;) {
    const size_t marker = std::min(record.find('&', p), end);
    const size_t run = line.text.size();
    line.text.append(record.substr(p, marker - p));
    for (size_t i = run; i < line.text.size(); ++i)
      if (static_cast<unsigned char>(line.text[i]) > 127) line.text[i] = ' ';
    if (line.text.find('*', run) != std::string::npos) bullet_pending = 1;
    if (marker == end) break;
    const course::Text& substitute = state.Substitution[1];
    line.substituted = true;
    if (substitute == "*") bullet_pending = 1;
    line.text += substitute;
    p = marker + 2;  // the character after the marker is skipped, whatever it is
  }
  return line;
}

std::string DecodeTextLine(const std::string& record_text, const course::CourseState& state,
                           float& bullet_pending) {
  return CutLine(DecodeWholeLine(record_text, state, bullet_pending));
}

std::string CutLine(const WholeLine& line) { return line.substituted ? line.text.substr(0, kLineWidth) : line.text; }

std::string ShownTitle(const std::string& line) { return line.substr(0, kTitleWidth); }

std::string ShownBody(const std::string& line) {
  return line.size() <= kBodyWidth ? line : line.substr(line.size() - kBodyWidth);
}

}  // namespace text_page
