// The rules of a box page, checked before a run: PageStyle names a layout, the course
// text holds every record that layout shows, and each fits its box.
#include "box_page/box_page.h"

#include <algorithm>

#include "framework/contrast.h"

namespace box_page {

using course::Number;

namespace {

// A record printed from `column` on a box whose right edge is `right`: with its marker
// replaced (with the longest value it can take), the text it shows stays inside the box
// and on its row.
void CheckFits(course::PageCheck& check, float record, const std::string& text, int column, int right) {
  const std::string printed = MarkedRecord(text, check.state);
  const size_t end = printed.find_last_not_of(' ');
  if (end == std::string::npos || column + static_cast<int>(end) <= right) return;
  const int edge = std::min(right, 80);
  const std::string outside = printed.substr(static_cast<size_t>(edge - column + 1), end - (edge - column));
  const std::string marker = printed != text ? "with Substitution 1 " + course::Quoted(check.state.Substitution[1]) +
                                                   " for its marker, "
                                             : "";
  check.RecordWarning(record, marker + "the line runs past " +
                                  (right < 80 ? "the box's right edge (column " + std::to_string(right) + ")"
                                              : std::string("column 80")) +
                                  ": " + course::Quoted(outside) +
                                  (right < 80 ? " stands outside the box" : " goes on at the start of the next row"));
}

// Every record the layout shows, where it shows it.
void CheckLines(course::PageCheck& check, int layout) {
  const float first = check.state.FirstRecord;
  const LayoutPlan plan = PlanLayout(layout);
  if (plan.title)
    for (float r = 0; r <= 1; r += 1) CheckFits(check, first + r, check.Record(first + r), kTitleColumn, 80);
  for (const BoxPlace& box : plan.boxes) {
    if (box.joined_line) {
      const float r = first + box.joined;
      CheckFits(check, r, check.Record(r) + check.Record(r + 1).substr(0, 2), box.left + 1, box.right);
    }
    for (float r = first + box.first; r <= first + box.first + box.span; r += 1)
      CheckFits(check, r, check.Record(r), box.left + 1, box.right);
  }
}

// The text in Colour15: the title and the prompt on black, each box's group on the
// box's own colour, which the layout fixes, and the joined line on Colour04. On a box
// where no colour reads well that also reads on black (as Colour15 must, for the
// title), no choice of the course's could do better: it is not looked at.
void CheckColours(course::PageCheck& check, int layout) {
  const course::CourseState& s = check.state;
  const course::TextColour text = course::ForegroundOf(s.Colour15, "Colour15");
  const LayoutPlan plan = PlanLayout(layout);
  if (plan.title) check.TextContrast("the title", kTitleRow, kTitleRow + 1, text, course::kBlack);
  check.TextContrast("the prompt", rt::kRows, rt::kRows, text, course::kBlack);
  for (const BoxPlace& box : plan.boxes) {
    if (box.joined_line)
      check.TextContrast("the joined line", box.top + 1, box.top + 1, text, course::BackgroundOf(s.Colour04, "Colour04"));
    const int first_row = box.group_top + 1, last_row = first_row + static_cast<int>(box.span);
    if (course::SomeColourReadsOn({box.colour & 7, 0}))
      check.TextContrast("the text in the " + std::string(course::ColourName(box.colour & 7)) + " box", first_row,
                         last_row, text, {box.colour & 7, ""});
  }
}

}  // namespace

void CheckBoxPage(course::PageCheck& check) {
  const float layout = LayoutOf(check.state);
  // Any other layout number shows nothing and leaves the screen as it is.
  if (!IsLayout(layout)) {
    check.OptionWarning("PageStyle", "\"1\" (a title and four boxes) and \"2\" (six boxes); the page shows nothing");
    return;
  }
  const course::CourseState& s = check.state;
  const float first = s.FirstRecord;
  const float last_shown = first + LayoutSpan(static_cast<int>(layout));
  const std::string layout_name = "layout " + Number(layout);
  // A record outside the course text stops the run when the layout reads it.
  if (!check.NeedRecords(first, last_shown, "FirstRecord", layout_name)) return;
  // The layout fixes its records and does not look at LastRecord: the records past it
  // are shown all the same.
  if (s.LastRecord < last_shown)
    check.FieldWarning("LastRecord", layout_name + " shows " + Number(last_shown - first + 1) + " lines from " +
                                         check.RecordName(first) + " on, and the page has " + check.PageLines() +
                                         ": a box page does not stop at LastRecord, so it also shows " +
                                         check.RecordsName(std::max(s.LastRecord + 1, first), last_shown));
  CheckLines(check, static_cast<int>(layout));
  CheckColours(check, static_cast<int>(layout));
  check.Draws(course::kTextScreen);
  // Every box ends with a key of its own, the last one too.
  check.EndsWithKey();
}

}  // namespace box_page
