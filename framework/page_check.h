// The rules a page keeps, checked before a run (`course check`). Each lesson program
// offers a check function beside its routines and registers it with the program; the
// checker walks the script's pages with the block as the script leaves it at each page
// and hands every page's check a PageCheck: the block, the course text, the drives, the
// screen the page finds, and the ways to report what is wrong at the author's file and
// line. A check reports every broken rule it finds, then leaves in the block what the
// program writes for the next page (PromptPos, WaitMode...) and says which screen the
// page leaves.
#pragma once
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/check_files.h"
#include "framework/course_state.h"
#include "framework/course_text.h"
#include "framework/runtime/files.h"
#include "framework/runtime/machine.h"

namespace course {

// One colour of a page's text: the display's colour (0-15; nothing where the run stops
// before it shows) and the field that chooses it, empty where the program fixes it.
struct TextColour {
  std::optional<int> colour;
  std::string field;
};
inline const TextColour kBlack{0, ""};
// A text-screen colour that a field chooses, as SetColours shows it (contrast.h).
TextColour ForegroundOf(float value, std::string field);
TextColour BackgroundOf(float value, std::string field);

// The screen as far as the rules need it.
struct ScreenShape {
  int mode = 0;         // 0 text, 1 graphics
  int width = 80;       // text columns
  int text_colour = 3;  // graphics: the pixel value 0-3 text is printed in (TextColourCell's)
};
inline constexpr ScreenShape kTextScreen{0, 80};
inline constexpr ScreenShape kGraphicsScreen{1, 40};

// One line of the checker's report.
struct Finding {
  std::string where;  // "FILE:LINE" (or "FILE: record R" in a record file)
  int page = 0;       // from 1
  std::string program;
  bool warning = false;
  std::string what;
  std::string Line() const;  // "FILE:LINE: page N (PROGRAM): [warning: ]what"
};

// What the checker knows of the course and of this page; filled by the checker.
struct PageCheckSetup {
  int page = 0;
  std::string program;
  std::string script;  // the course script's name
  int page_line = 0;
  // The walk's own tables, read in place: the line of each field's latest setting; the
  // fields a program has written since the script last set them, and which page's
  // program it was ("page 5 (text_page)").
  const std::map<std::string, int>* field_lines = nullptr;
  const std::map<std::string, std::string>* left_by = nullptr;
  std::vector<std::string> page_fields;  // the fields this page sets
  bool has_alt = false;                    // the page says in words what its picture shows
  std::function<std::string(int)> record_origin;  // where record n comes from
  const std::vector<TextSpan>* text_spans = nullptr;  // the course text's files
  std::string folder;                   // the course's folder: messages name files inside it from there
  const TextSpan* page_text = nullptr;  // the text file the page names (text = "..."), if any
  // The values the walk gives the fields the sign-on asks for: the longest it takes,
  // each the field's name padded with "#".
  const std::vector<std::pair<std::string, Text>>* longest = nullptr;
  std::vector<std::string>* shown = nullptr;  // where `course show` gathers its lines
  const rt::RecordFile* records = nullptr;
  const std::vector<uint8_t>* logo = nullptr;
  const rt::Drives* drives = nullptr;
  CheckFiles* files = nullptr;  // the files loaded so far in this check (null: none kept)
  std::vector<Finding>* findings = nullptr;
};

class PageCheck {
 public:
  PageCheck(PageCheckSetup setup, CourseState& state, ScreenShape screen);
  ~PageCheck();

  CourseState& state;  // the block at this page; left as the program leaves it
  ScreenShape screen;  // the screen the page finds; set to the one it leaves
  // Whether the screen shows something the learner has not yet answered with a key.
  // The walk clears it at a page's wait; a page's rules set it where the page draws
  // (Draws) and clear it where the page's own last key ends it (EndsWithKey), so that
  // a wait on a screen nothing has changed since the last key is seen.
  bool fresh = true;
  bool ends_with_key = false;  // the page's own key is the last thing on its screen
  // A page's drawing leaves the graphics text colour as it is, unless its rules say.
  void Draws(ScreenShape leaves) {
    leaves.text_colour = screen.text_colour;
    screen = leaves;
    fresh = true;
  }
  void EndsWithKey() {
    fresh = false;
    ends_with_key = true;
  }
  bool waits = false;  // the page starts by waiting for a key (set by the walk)

  // Course text.
  int RecordCount() const;
  bool HasRecord(float n) const;
  std::string Record(float n) const;  // 40 blanks outside the course text
  char FirstCharacter(float n) const;  // a blank outside the course text
  // Every record from `first` to `last` lies in the course text; else one error at the
  // field whose value reaches outside it, naming `use`. False when one lies outside.
  bool NeedRecords(float first, float last, const std::string& field, const std::string& use);

  // Reports at a record's origin in the course text, or at the script line that set a
  // field (the page's own line when the field was set before this page).
  void RecordError(float n, const std::string& what);
  void RecordWarning(float n, const std::string& what);
  void FieldError(const std::string& field, const std::string& what);
  void FieldWarning(const std::string& field, const std::string& what);

  // Course text as the author wrote it: the file and line ("text/boxes.txt:29") when the
  // page names its text file, else the record number the page gives, with its place
  // ("record 129 (text/boxes.txt:29)"). A range: "text/boxes.txt:27-30".
  std::string RecordName(float n) const;
  std::string RecordsName(float first, float last) const;
  // The page's lines, FirstRecord to LastRecord: "30 lines (text/crossword.txt:1-30)".
  std::string PageLines() const;
  // "30 lines", or "30 records" when the page's file has two records a line.
  std::string Lines(float count) const;
  // FirstRecord and LastRecord as the script gives them: "FirstRecord 5 > LastRecord 3",
  // counted inside the page's own file when it names one.
  std::string EmptyRange() const;
  // Where a line holds one of the sign-on's longest answers, a note that says so:
  // "with ProductName as long as the sign-on takes (30 characters)"; else "".
  std::string LongestIn(const Text& line) const;
  // A line of what `course show` prints of the page: what the program makes of its data.
  // Nothing is kept in a check.
  void Show(const std::string& line);
  bool showing() const { return setup_.shown != nullptr; }

  // The command that shows what the page's program makes of its text:
  // "`course show courses/demo --page 17`".
  std::string ShowCommand() const;

  // A file the page loads: found on the course's drives and no larger than the area
  // it is loaded into; else an error at `field` (the field the name is made from).
  void NeedImageFile(const std::string& field, const Text& dos_name, size_t area_bytes, const std::string& use);

  // An option text: a value that is neither empty nor one of `options` matches none of
  // them, which is a warning listing them (a course may mean "none").
  void Options(const std::string& field, std::initializer_list<const char*> options);
  // The same, when the options are stated in words ("a number 1 or 2").
  void OptionWarning(const std::string& field, const std::string& options);

  bool HasLogo() const;

  // Text the page prints on rows first_row..last_row in `fg` on `bg`: where the course
  // chooses a colour of it and the two stand out from each other by less than
  // kLeastTextContrast (contrast.h), a warning at that field naming the rows and both
  // colours. Text in its background's own colour is meant to be hidden: no warning.
  void TextContrast(const std::string& what, int first_row, int last_row, const TextColour& fg,
                    const TextColour& bg);

  // A page that shows a picture or a diagram should say in words what it shows
  // (alt = "..."), for a learner who cannot see it; else a warning at the page.
  void WantAlt(const std::string& what);

  // The page stores its graphics text colour at the address TextColourCell names: it
  // must be a byte of the low memory the machine has; else an error with the
  // run-time's message the run would stop with.
  void NeedTextColourCell();

  // A machine of its own with the course text as file 1 and the course's drives, on
  // which a program may run its own routines to see what they read. It never waits:
  // a routine that asks for a key or a pause ends with rt::RunEnded.
  rt::Machine& machine();

 private:
  void Report(const std::string& where, bool warning, const std::string& what);
  std::string FieldWhere(const std::string& field, std::string& what) const;
  std::string Places(float first, float last) const;
  std::string Place(float n) const;
  bool SetOnThisPage(const std::string& field) const;
  Text TextValue(const std::string& field) const;

  PageCheckSetup setup_;
  struct Probe;
  std::unique_ptr<Probe> probe_;
};

// Reads a field's value as text, for messages: "\"OPEN\"", "12".
std::string Quoted(const Text& text);
std::string Number(float value);

}  // namespace course
