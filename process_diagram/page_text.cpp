#include "process_diagram/page_text.h"

#include "process_diagram/process_diagram.h"

namespace process_diagram {
namespace {

// A text holds at most 255 characters.
constexpr size_t kMaxText = 255;

// Where a line may be cut: a blank, or a character of code 228 and above.
bool IsBreak(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code == ' ' || code >= 228;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void LimitText(course::Text& t) {
  if (t.size() > kMaxText) t.resize(kMaxText);
}

// Replaces "&" + digit from left to right. The search goes on right after the "&" of
// the marker just replaced, so a marker that an insertion holds beyond its first
// character is replaced as well; a "&" that ends the text, or is followed by anything
// but a digit, stays. A Substitution text holding a marker of its own would make the
// line grow for ever: once a replacement takes the line past the 255 characters a
// text can hold, the line is cut there and no further marker is replaced. Since the
// search position moves on by at least one character each time, that bound ends the
// loop.
void ReplaceMarkers(course::Text& t, const std::array<course::Text, 31>& substitution) {
  size_t from = 0;
  for (;;) {
    const size_t at = t.find('&', from);
    if (at == course::Text::npos) return;
    from = at + 1;
    if (at + 1 >= t.size() || !IsDigit(t[at + 1])) continue;
    t = t.substr(0, at) + substitution[static_cast<size_t>(t[at + 1] - '0')] + t.substr(at + 2);
    if (t.size() > kMaxText) {
      LimitText(t);
      return;
    }
  }
}

void TrimBreaks(course::Text& t) {
  while (!t.empty() && IsBreak(t.back())) t.pop_back();
}

// A text wider than a row is cut before the last break character among its first 39;
// the rest, break character first, waits for the next row. Without such a character
// the text stays as it is and nothing is carried.
void WrapAtBreak(course::Text& t, course::Text& carry_text) {
  if (t.size() <= kPageLineWidth) return;
  for (size_t i = kPageLineWidth; i >= 1; --i) {
    if (!IsBreak(t[i - 1])) continue;
    carry_text = t.substr(i - 1);
    t.resize(i - 1);
    return;
  }
}

}  // namespace

void FitPageLine(course::Text& t, course::Text& carry_text, const std::array<course::Text, 31>& substitution) {
  ReplaceMarkers(t, substitution);
  t = carry_text + t;  // its markers were replaced with the record it came from
  carry_text.clear();
  LimitText(t);  // a long carry and a long line together still make one text
  TrimBreaks(t);
  WrapAtBreak(t, carry_text);
}

// One record a row from row 1 down, each fitted to the row and cut to 39 characters;
// the rest of a row is not blanked. The last record number is read once.
void ProcessDiagram::ShowPageText() {
  ScreenRow = 1;
  LastNumber = state.LastRecord;
  for (RecordNumber = state.FirstRecord; RecordNumber <= LastNumber; RecordNumber += 1) {
    PageLine = pc.ReadRecord(1, rt::ToInt16(RecordNumber));
    FitPageLine(PageLine);
    pc.MoveCursor(rt::ToInt16(ScreenRow), 1, 0);
    pc.PrintText(PageLine.substr(0, kPageLineWidth));
    ScreenRow += 1;
  }
}

void ProcessDiagram::FitPageLine(course::Text& t) { process_diagram::FitPageLine(t, CarryText, state.Substitution); }

}  // namespace process_diagram
