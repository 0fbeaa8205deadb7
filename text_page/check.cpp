// The rules of a text page, checked before a run: the records it reads, the rows its
// body lines take and what the screen shows of them, the bullet image, the screen
// "SAME" draws on, and its options.
#include "framework/contrast.h"
#include "framework/page_check.h"
#include "text_page/text_page.h"

namespace text_page {
namespace {

using course::Number;
using course::PageCheck;
using course::Quoted;

// An option text the page knows no option for matches none of them: the page takes its
// plain path.
void CheckOptions(PageCheck& check) {
  check.Options("WindowOption", {"OPEN", "1"});
  check.Options("PageStyle", {"SAME", "YESLOGO"});
  check.Options("ClearOption", {"YES"});
  // "NOTITLE" is what the page leaves once it has shown a title.
  if (check.state.TitleOption != kTitleShown) check.Options("TitleOption", {"YESTITLE"});
}

void CheckScreen(PageCheck& check) {
  const course::CourseState& s = check.state;
  // "SAME" clears the inside of the frame with a filled box, which a text screen refuses.
  if (ScreenPathOf(s) == ScreenPath::Same && check.screen.mode != 1)
    check.FieldError("PageStyle", "PageStyle \"SAME\" clears the inside of the previous page's frame, but the page "
                                  "before leaves a text screen: the run stops with \"Illegal function call\"");
  // Without a logo the page draws an empty one: nothing.
  if (DrawsLogo(s) && !check.HasLogo())
    check.FieldWarning("PageStyle", "PageStyle \"YESLOGO\" draws the logo, but the course has none ([course] logo)");
}

// The title takes the first two records of the range and the body starts after them,
// so a range of one or two records still shows one body line, read past the range.
bool CheckRecords(PageCheck& check, const PageLines& lines) {
  const course::CourseState& s = check.state;
  // An empty range reads and prints nothing.
  if (!lines.reads) {
    check.FieldWarning("LastRecord", check.EmptyRange() + ": the page prints nothing");
    return false;
  }
  // A title that takes the whole range still leaves one body line, read past it.
  if (lines.title && s.LastRecord < lines.body_first)
    check.FieldWarning("LastRecord", "the page has " + check.PageLines() + " and the title takes two, so its body "
                                         "line is read from " + check.RecordName(lines.body_first) +
                                         ", after the page's text");
  // A record outside the course text stops the run when it is read.
  if (!check.NeedRecords(lines.first, lines.body_last, lines.first < 1 ? "FirstRecord" : "LastRecord",
                         "the page"))
    return false;
  // A body line off the screen stops the run where the cursor is moved there.
  const float body_lines = lines.body_last - lines.body_first + 1;
  if (lines.first_row < 1)
    check.FieldError("StartRow", "StartRow " + Quoted(s.StartRow) + " puts the first body line on row " +
                                     Number(lines.first_row) + "; rows are 1 to 25: the run stops with \"Illegal "
                                     "function call\"");
  else if (lines.last_row > rt::kRows)
    check.FieldError("StartRow", "StartRow " + Quoted(s.StartRow) + " puts the " + Number(body_lines) +
                                     " body lines, " + check.RecordsName(lines.body_first, lines.body_last) +
                                     ", on rows " + Number(lines.first_row) + "-" + Number(lines.last_row) +
                                     "; the screen has 25 rows: the run stops with \"Illegal function call\"");
  return true;
}

// Text that is lost, for messages: "" when it is only blanks (and the bullet's star).
std::string Lost(std::string text) {
  std::erase(text, '*');
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return Quoted(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// What the screen shows of each record the page reads, with the longest value of its
// markers: a line that markers make longer than 40 characters is cut to 40, and of the
// rest a title line shows its first 25 characters and a body line its last 33.
void CheckLines(PageCheck& check, const PageLines& lines) {
  for (float r = lines.first; r <= lines.body_last; r += 1) {
    float bullet = 0;
    const WholeLine whole = DecodeWholeLine(check.Record(r), check.state, bullet);
    const std::string line = CutLine(whole);
    if (const std::string cut = Lost(whole.text.substr(line.size())); !cut.empty())
      check.RecordWarning(r, "with Substitution 1 " + Quoted(check.state.Substitution[1]) + " for its markers the line "
                             "runs to " + std::to_string(whole.text.find_last_not_of(' ') + 1) + " characters and is "
                             "cut to 40: " + cut + " is lost");
    const bool title = lines.title && r < lines.body_first;
    const std::string shown = title ? ShownTitle(line) : ShownBody(line);
    const std::string hidden = title ? line.substr(shown.size()) : line.substr(0, line.size() - shown.size());
    if (const std::string lost = Lost(hidden); !lost.empty())
      check.RecordWarning(r, title ? "a title line shows its first 25 characters: " + lost + " is not shown"
                                   : "a body line shows its last 33 characters: " + lost + " is not shown");
  }
}

// The title and body in the graphics text colour on the background, as the page's
// path sets them: "OPEN" and ClearOption "YES" print in DrawColourC, a plain window in
// the colour the page before left, each through the palette Colour01, on black
// ("OPEN"), or on Colour19 (black with BlackBackground). "SAME" and window "1" fix both
// colours: green on black.
void CheckColours(PageCheck& check, const PageLines& lines) {
  const course::CourseState& s = check.state;
  const ScreenPath path = ScreenPathOf(s);
  if (!lines.reads || path == ScreenPath::Same || path == ScreenPath::WindowOne) return;
  const bool afresh = path == ScreenPath::Open || s.ClearOption == "YES";
  const bool on_colour19 = s.ClearOption == "YES" || path == ScreenPath::Plain;
  const float background = on_colour19 && s.BlackBackground == 0 ? s.Colour19 : 0;
  const float text = afresh ? s.DrawColourC : static_cast<float>(check.screen.text_colour);
  const course::TextColour fg{course::GraphicsColour(background, s.Colour01, text), afresh ? "DrawColourC" : "Colour01"};
  const course::TextColour bg{course::GraphicsColour(background, s.Colour01, 0),
                              background != 0 ? "Colour19" : on_colour19 ? "BlackBackground" : ""};
  constexpr int kTitleRow = 4;
  const int first_row = lines.title ? kTitleRow : static_cast<int>(lines.first_row);
  check.TextContrast("the page's text", first_row, static_cast<int>(lines.last_row), fg, bg);
}

// What the page leaves for the next one.
void Leave(PageCheck& check, const PageLines& lines) {
  course::CourseState& s = check.state;
  SetGraphicsScreen(s);
  if (lines.title) s.TitleOption = kTitleShown;
  LeaveWaitRequest(s);
  RestoreColour19(s);
  check.Draws(course::kGraphicsScreen);
  check.screen.text_colour = s.WindowOption == "1" ? 1 : 3;
}

}  // namespace

void CheckTextPage(PageCheck& check) {
  const PageLines lines = PageLinesOf(check.state);
  CheckOptions(check);
  CheckScreen(check);
  if (CheckRecords(check, lines)) {
    CheckLines(check, lines);
    CheckColours(check, lines);
  }
  // A bullet image that is missing or larger than its array stops the run when loaded.
  check.NeedImageFile("DataPath", BulletFile(check.state), kBulletBytes, "the bullet image");
  // The page stores its text colour at TextColourCell: outside the low memory it stops.
  check.NeedTextColourCell();
  Leave(check, lines);
}

}  // namespace text_page
