// The rules of a diagram page, checked before a run: PageStyle names page A, B or C;
// page A's text fits the rows above the staircase and loses no words; pages B and C
// draw onto a graphics screen.
#include <cmath>

#include "framework/contrast.h"
#include "framework/page_check.h"
#include "framework/runtime/cp437.h"
#include "process_diagram/page_text.h"
#include "process_diagram/process_diagram.h"

namespace process_diagram {
namespace {

using course::Number;
using course::PageCheck;

// The staircase leaves the top five text rows to the page text.
constexpr float kTextRows = 5;

bool IsBreak(char c) { return c == ' ' || static_cast<unsigned char>(c) >= 228; }

// The words carried over from the row before go in front of the record as they are: a
// record that does not begin with a blank joins its first word to the last carried one.
// `text` is the row's text and what it carries on; the carried words end at `joint`.
void CheckJoint(PageCheck& check, float record, const course::Text& text, size_t joint) {
  if (joint == 0 || joint >= text.size() || IsBreak(text[joint - 1]) || IsBreak(text[joint])) return;
  size_t from = joint, to = joint;
  while (from > 0 && !IsBreak(text[from - 1])) --from;
  while (to < text.size() && !IsBreak(text[to])) ++to;
  const std::string longest = check.LongestIn(text);
  check.RecordWarning(record, (longest.empty() ? "" : longest + ", ") + "the words carried over from the line before " +
                                  "end in " + course::Quoted(text.substr(from, joint - from)) + " and this line begins "
                                  "with " + course::Quoted(text.substr(joint, to - joint)) + ": they show as " +
                                  course::Quoted(text.substr(from, to - from)));
}

// Page A prints one record a row from row 1, each fitted as FitPageLine fits it.
void CheckPageText(PageCheck& check) {
  const float first = check.state.FirstRecord, last = check.state.LastRecord;
  // An empty range prints no text; the staircase is drawn as usual.
  if (first > last) {
    check.FieldWarning("LastRecord", check.EmptyRange() +
                                         ": page A shows no text");
    return;
  }
  // A record outside the course text stops the run when it is read.
  if (!check.NeedRecords(first, last, first < 1 ? "FirstRecord" : "LastRecord", "page A's text")) return;
  const float rows = last - first + 1;
  // A row past the 25th is no place for the cursor: the run stops there.
  if (rows > rt::kRows)
    check.FieldError("LastRecord", "page A's text has " + check.PageLines() + ", a row each from row 1; the "
                                       "screen has 25 rows: the run stops with \"Illegal function call\" at row 26");
  // Rows 6 on lie where the staircase is drawn, over the text.
  else if (rows > kTextRows)
    check.FieldWarning("LastRecord", "page A's text has " + check.PageLines() + ", a row each from row 1, and the "
                                         "staircase is drawn over rows 6 on, over " +
                                         check.RecordsName(first + kTextRows, last));
  course::Text carry;
  for (float r = first; r <= last; r += 1) {
    course::Text t = check.Record(r);
    const size_t joint = carry.size();
    FitPageLine(t, carry, check.state.Substitution);
    CheckJoint(check, r, t + carry, joint);
    // A line with no break character to cut it at shows its first 39 characters.
    if (t.size() > kPageLineWidth)
      check.RecordWarning(r, "the line has no blank within its first 39 characters: \"" +
                                 rt::cp437::ToUtf8(t.substr(kPageLineWidth)) + "\" is cut off");
  }
  // What the last row carries over has no row to go to.
  if (!carry.empty())
    check.RecordWarning(last, "the words carried over from the last line (\"" + rt::cp437::ToUtf8(carry.substr(1)) +
                                  "\") are never shown: end the text one line later, or shorten it");
}

// The labels and captions, in DrawColourA and DrawColourB through the palette Colour01
// on the background Colour16 that page A sets (B and C find it there): the steps'
// numbers and labels on page A, "Good" on B, "Poor" and "Change plans," on C.
void CheckColours(PageCheck& check, float page) {
  const course::CourseState& s = check.state;
  const course::TextColour bg{course::GraphicsColour(s.Colour16, s.Colour01, 0), "Colour16"};
  auto in = [&](float colour, const char* field) {
    return course::TextColour{course::GraphicsColour(s.Colour16, s.Colour01, colour), field};
  };
  if (page == kStepsPage) {
    check.TextContrast("the steps' numbers and the labels of steps 1 and 3", 9, 22, in(s.DrawColourA, "DrawColourA"), bg);
    check.TextContrast("the labels of steps 2 and 4", 9, 18, in(s.DrawColourB, "DrawColourB"), bg);
  } else if (page == kGoodPathPage) {
    check.TextContrast("\"Good\"", 14, 14, in(s.DrawColourB, "DrawColourB"), bg);
  } else {
    check.TextContrast("\"Poor\" and \"Change plans,\"", 13, 22, in(s.DrawColourB, "DrawColourB"), bg);
  }
}

}  // namespace

void CheckDiagramPage(PageCheck& check) {
  const float page = DiagramPageOf(check.state);
  // Any other first letter draws nothing and leaves the block as it is.
  if (!IsDiagramPage(page)) {
    check.OptionWarning("PageStyle", "\"A\" (the steps), \"B\" (the good path) and \"C\" (the poor path) by the "
                                     "first letter; the page draws nothing");
    return;
  }
  // Every page stores its text colour at TextColourCell: outside the low memory it stops.
  check.NeedTextColourCell();
  check.WantAlt("a diagram");
  if (page == kStepsPage) {
    CheckPageText(check);
    check.Draws(course::kGraphicsScreen);
  } else if (check.screen.mode != 1) {
    // Pages B and C draw lines onto the screen they find, which a text screen refuses.
    check.FieldError("PageStyle", "page " + check.state.PageStyle.substr(0, 1) + " draws onto page A's diagram, but "
                                  "the page before leaves a text screen: the run stops with \"Illegal function call\"");
  } else {
    check.Draws(check.screen);
  }
  if (check.screen.mode == 1) CheckColours(check, page);
  LeaveForNextPage(check.state, page);
  // Page B leaves its captions' colour for the next page, A and C DrawColourC.
  const float left = page == kGoodPathPage ? check.state.DrawColourB : check.state.DrawColourC;
  if (left >= -32768 && left <= 32767) check.screen.text_colour = static_cast<int>(std::lround(left)) & 3;
}

}  // namespace process_diagram
