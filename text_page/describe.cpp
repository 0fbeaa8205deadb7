// What a text page makes of its data, for `course show`: the screen it sets up, and
// each record it reads with where it lands and what of it the screen shows, the
// markers replaced with the longest value they can take.
#include "framework/runtime/cp437.h"
#include "text_page/text_page.h"

namespace text_page {
namespace {

using course::Number;
using course::Quoted;

std::string Shown(const std::string& text) { return Quoted(text.substr(0, text.find_last_not_of(' ') + 1)); }

std::string ScreenOf(const course::CourseState& s) {
  switch (ScreenPathOf(s)) {
    case ScreenPath::Open: return "WindowOption \"OPEN\": a fresh screen, the frame and the text in DrawColourC";
    case ScreenPath::Same: return "PageStyle \"SAME\": the frame of the page before kept, its inside cleared";
    case ScreenPath::WindowOne: return "WindowOption \"1\": the frame in Colour02, the text in colour 1";
    case ScreenPath::Plain: return "a plain window, the frame in Colour15";
  }
  return {};
}

}  // namespace

void DescribeTextPage(course::PageCheck& check) {
  const course::CourseState& s = check.state;
  const PageLines lines = PageLinesOf(s);
  check.Show("The screen: " + ScreenOf(s) + (DrawsLogo(s) ? ", with the logo" : "") + ".");
  if (!lines.reads) {
    check.Show("It reads no record (" + check.EmptyRange() + ").");
    return;
  }
  check.Show(std::string(lines.title ? "A title of two lines (rows 4 and 5, their first 25 characters), then " : "") +
             "one body line a record from row " + Number(lines.first_row) + " (the last 33 characters of each, "
             "from column 7):");
  float bullet = 0;
  for (float r = lines.first; r <= lines.body_last; r += 1) {
    if (!check.HasRecord(r)) {
      check.Show(check.RecordName(r) + ": outside the course text; the run stops there");
      return;
    }
    const bool title = lines.title && r < lines.body_first;
    const WholeLine whole = DecodeWholeLine(check.Record(r), s, bullet);
    const std::string line = CutLine(whole);
    const bool loses = whole.text.find_last_not_of(' ') + 1 > line.size();
    const std::string cut = loses ? " (its markers make it longer: cut to 40)" : "";
    if (title) {
      check.Show(check.RecordName(r) + "  title, row " + Number(4 + (r - lines.first)) + ", column " +
                 std::to_string(kTitleColumn) + ": " + Shown(ShownTitle(line)) + cut);
      continue;
    }
    const float row = lines.first_row + (r - lines.body_first);
    check.Show(check.RecordName(r) + "  row " + Number(row) + ", column " + std::to_string(kBodyColumn) + ": " +
               Shown(ShownBody(line)) + (bullet == 1 ? ", the bullet at its left" : "") + cut);
    bullet = 0;
  }
}

}  // namespace text_page
