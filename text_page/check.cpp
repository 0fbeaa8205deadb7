// The rules of a text page, checked before a run: the records it reads, the rows its
// body lines take, the bullet image, the screen "SAME" draws on, and its options.
#include <algorithm>

#include "framework/page_check.h"
#include "framework/text_value.h"
#include "text_page/text_page.h"

namespace text_page {
namespace {

using course::Number;
using course::PageCheck;
using course::Quoted;

constexpr int kBottomRow = 25;

void CheckOptions(PageCheck& check) {
  check.Options("WindowOption", {"OPEN", "1"});
  check.Options("PageStyle", {"SAME", "YESLOGO"});
  check.Options("ClearOption", {"YES"});
  // "NOTITLE" is what the page leaves once it has shown a title.
  if (check.state.TitleOption != "NOTITLE") check.Options("TitleOption", {"YESTITLE"});
}

void CheckScreen(PageCheck& check) {
  const course::CourseState& s = check.state;
  const bool same = s.PageStyle == "SAME" && s.WindowOption != "OPEN";
  if (same && check.screen.mode != 1)
    check.FieldError("PageStyle", "PageStyle \"SAME\" clears the inside of the previous page's frame, but the page "
                                  "before leaves a text screen: the run stops with \"Illegal function call\"");
  if (!same && s.PageStyle == "YESLOGO" && !check.HasLogo())
    check.FieldWarning("PageStyle", "PageStyle \"YESLOGO\" draws the logo, but the course has none ([course] logo)");
}

// The title takes the first two records of the range and the body starts after them,
// so a range of one or two records still shows one body line, read past the range.
void CheckRecords(PageCheck& check) {
  const course::CourseState& s = check.state;
  const float first = s.FirstRecord, last = s.LastRecord;
  if (first > last) {
    check.FieldWarning("LastRecord", "FirstRecord " + Number(first) + " > LastRecord " + Number(last) +
                                         ": the page prints nothing");
    return;
  }
  const bool title = s.TitleOption == "YESTITLE";
  const float body_first = title ? first + 2 : first;
  const float end = std::max(last, body_first);
  if (title && last < body_first)
    check.FieldWarning("LastRecord", "the title takes records " + Number(first) + " and " + Number(first + 1) +
                                         ", so the body line is read from record " + Number(body_first) +
                                         ", outside the range");
  if (!check.NeedRecords(first, end, first < 1 ? "FirstRecord" : "LastRecord", "the page's text")) return;
  const float start_row = course::Val(s.StartRow);
  const float end_row = start_row + (end - body_first);
  if (start_row < 1)
    check.FieldError("StartRow", "StartRow " + Quoted(s.StartRow) + " puts the first body line on row " +
                                     Number(start_row) + "; rows are 1 to 25");
  else if (end_row > kBottomRow)
    check.FieldError("StartRow", "StartRow " + Quoted(s.StartRow) + " and the body records " + Number(body_first) +
                                     "-" + Number(end) + " put the last body line on row " + Number(end_row) +
                                     "; the screen has 25 rows");
}

// What the page leaves for the next one.
void Leave(PageCheck& check) {
  course::CourseState& s = check.state;
  if (s.TitleOption == "YESTITLE" && s.FirstRecord <= s.LastRecord) s.TitleOption = "NOTITLE";
  s.PromptPos = "2539";
  s.WaitMode = s.WaitTermC + s.WaitTermB + s.WaitTermD;
  s.Colour19 = 19;
  s.GraphicsScreen = 1;
  check.screen = course::kGraphicsScreen;
}

}  // namespace

void CheckTextPage(PageCheck& check) {
  CheckOptions(check);
  CheckScreen(check);
  CheckRecords(check);
  check.NeedImageFile("DataPath", check.state.DataPath + "CHNK.SCR", kBulletBytes, "the bullet image");
  check.NeedTextColourCell();
  Leave(check);
}

}  // namespace text_page
