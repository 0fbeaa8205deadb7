// The rules of a worksheet page, checked before a run: every record the worksheet
// reads on the screen lies in the course text (a read past it stops the run), and the
// blocks hold what the worksheet expects where it looks for it and fit their rows (a
// block out of place or too long is shown all the same, so that is a warning). The
// blocks are walked by the worksheet's own routines on the check's machine, the way
// the worksheet walks them for an objection of each type and for the print-out; the
// same walk tells `course show` each block's lines and where they go.
#include <algorithm>
#include <cctype>

#include "framework/runtime/errors.h"
#include "objection_worksheet/objection_worksheet.h"

namespace objection_worksheet {
namespace {

using course::Number;
using course::PageCheck;

// The rows each block may take and what becomes of a line beyond them: the
// instructions rows 19-25, the type key's heading row 19 (its lines follow on row 20),
// its prompt one line at row 22, column 5, an explanation rows 19-23 (row 24 holds the
// change question).
struct BlockRows {
  float rows;
  const char* beyond;
};
constexpr BlockRows kInstructionRows{rt::kRows - kFirstTextRow + 1, "the lines after the 7th are written over row 25"};
constexpr BlockRows kHeadingRows{kKeyLineRow - kFirstTextRow, "the key's lines are printed over the lines after the first"};
constexpr BlockRows kPromptRows{1, "every line of the prompt is printed at row 22, column 5, over the one before"};
constexpr BlockRows kExplanationRows{kQuestionRow - kFirstTextRow,
                                     "the lines after the 5th go on row 24 on, where the change question is printed"};

class WorksheetCheck : public ObjectionWorksheet {
 public:
  explicit WorksheetCheck(PageCheck& check) : ObjectionWorksheet({check.machine(), check.state}), check_(check) {}

  void CheckPage();

 private:
  // A line a block shows: where it starts, the text with its markers replaced, and the
  // records it is made of (one, or a pair).
  struct Line {
    int row, column;
    Text shown;
    float first;
    float records;
  };
  void ShowWithMarkers(Text text) override;
  void CheckLinesFit(const std::vector<Line>& lines);
  void Describe(const std::string& what, const std::vector<Line>& lines);
  bool Block(const std::string& what, void (WorksheetCheck::*show)(), const BlockRows& rows);
  bool EndsBefore(const std::string& what, float limit, const std::string& next);
  void CheckPrintOut();
  float First() const { return state.FirstRecord; }
  bool Ends(float n) const { return check_.FirstCharacter(n) == '>'; }

  PageCheck& check_;
  std::vector<Line> lines_;  // the lines of the block being shown
  float next_record_ = 0;    // the record its next line starts with
};

// The line as the worksheet shows it; the marker scan leaves the shown text in WorkText.
void WorksheetCheck::ShowWithMarkers(Text text) {
  const rt::Cursor at = pc.screen().cursor();
  const auto records = static_cast<float>(text.size() / rt::kRecordLength);
  ObjectionWorksheet::ShowWithMarkers(std::move(text));
  lines_.push_back({at.row, at.col, WorkText, next_record_, records});
  next_record_ += records;
}

// For `course show`: each line of the block, its records and where it goes, with its
// markers replaced.
void WorksheetCheck::Describe(const std::string& what, const std::vector<Line>& lines) {
  if (!check_.showing()) return;  // the lines' places are named only for `course show`
  check_.Show(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])))) + what.substr(1) +
              (lines.empty() ? ": no line." : ":"));
  for (const Line& line : lines)
    check_.Show("  " + check_.RecordsName(line.first, line.first + line.records - 1) + "  row " + std::to_string(line.row) +
                ", column " + std::to_string(line.column) + ": " +
                course::Quoted(line.shown.substr(0, line.shown.find_last_not_of(' ') + 1)));
}

// With the longest values its markers can take, a line that runs past column 80 goes
// on at the start of the next row, where the block's next line is printed over it; a
// line on row 25 that runs past it scrolls the screen up a row, the form with it.
void WorksheetCheck::CheckLinesFit(const std::vector<Line>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    const size_t room = static_cast<size_t>(rt::kMaxColumns - line.column + 1);
    const size_t end = line.shown.find_last_not_of(' ');
    const bool spills = end != Text::npos && end >= room;
    const bool scrolls = line.row == rt::kRows && line.shown.size() > room;
    if (!spills && !scrolls) continue;
    const std::string longest = check_.LongestIn(line.shown);
    std::string what = (longest.empty() ? "" : longest + ", ") +
                       (line.records > 1 ? "this line and the next, shown as one, run" : "the line runs") +
                       " past column 80 of row " + std::to_string(line.row);
    if (spills) {
      what += ": " + course::Quoted(line.shown.substr(room, end - room + 1)) + " goes on at the start of the next row";
      if (i + 1 < lines.size() && lines[i + 1].row == line.row + 1) what += ", where the block's next line is printed over it";
    }
    if (scrolls) what += "; on row 25 the screen scrolls up a row, the form with it";
    check_.RecordWarning(line.first, what);
  }
}

// A block from RecordPos, shown by `show`; false when it found no ">" up to LastRecord.
bool WorksheetCheck::Block(const std::string& what, void (WorksheetCheck::*show)(), const BlockRows& rows) {
  const float from = RecordPos;
  TextRow = kFirstTextRow;
  lines_.clear();
  next_record_ = from;
  (this->*show)();
  CheckLinesFit(lines_);
  Describe(what, lines_);
  // Without its ">" a block runs on to LastRecord, and every block after it is empty.
  if (RecordPos > LastPos + 1) {
    check_.RecordWarning(from, what + " (from this line) end at no \">\" line up to LastRecord (" +
                                   check_.RecordName(LastPos) + "): the block runs on to it, and the blocks after "
                                   "it show nothing");
    return false;
  }
  // A block that ends on the second record of a pair shows that pair's first alone.
  const bool lone = show == &WorksheetCheck::ShowTextBlock && !Ends(RecordPos - 1);
  const float lines = TextRow - kFirstTextRow + (lone ? 1 : 0);
  // A block longer than its rows is shown all the same, over what else stands there.
  if (lines > rows.rows)
    check_.RecordWarning(from, what + " (from this line): " + Number(lines) + " lines, and rows " +
                                   Number(kFirstTextRow) + "-" + Number(kFirstTextRow + rows.rows - 1) + " hold " +
                                   Number(rows.rows) + ": " + rows.beyond);
  return true;
}

// A block that runs into the next thing the worksheet reads at a fixed place: that
// place is read all the same, so the text there is shown twice or out of place.
bool WorksheetCheck::EndsBefore(const std::string& what, float limit, const std::string& next) {
  if (RecordPos <= limit) return true;
  check_.RecordWarning(RecordPos - 1, what + " run to this line, past " + check_.RecordName(limit) + ", where " + next +
                                          " starts (FirstRecord + " + Number(limit - First()) + ")");
  return false;
}

void WorksheetCheck::CheckPage() {
  RecordPos = First();
  LastPos = state.LastRecord;
  // The instructions for the objections, then for the responses; rows 19-25.
  if (!Block("the objection instructions", &WorksheetCheck::ShowTextBlock, kInstructionRows)) return;
  if (!Block("the response instructions", &WorksheetCheck::ShowTextBlock, kInstructionRows)) return;
  if (!EndsBefore("the instructions", First() + kChangeInstruction, "the change instruction")) return;
  // The change instruction is read when the learner replaces a response.
  ReadRecord(First() + kChangeInstruction + 1);
  if (check_.showing())
    check_.Show("The change instruction, when the learner replaces a response: " +
                check_.RecordsName(First() + kChangeInstruction, First() + kChangeInstruction + 1) +
                ", row 25, column 1, its first 77 characters as they are written.");
  // The type key: a heading on row 19, two key lines, a skipped record, the prompt.
  RecordPos = First() + kTypeKey;
  if (!Block("the type key's heading", &WorksheetCheck::ShowHeadingLines, kHeadingRows)) return;
  if (check_.showing())
    check_.Show("The type key's lines: " + check_.RecordsName(RecordPos, RecordPos + 2 * kKeyLines - 1) +
                ", two a line on rows 20 and 21 from column 5, each capital A-Y and the character after it in "
                "Colour11; " + check_.RecordName(RecordPos + 2 * kKeyLines) + " is skipped.");
  // The key lines are shown as they are: a ">" there is shown too.
  for (int line = 0; line < 2 * kKeyLines; ++line)
    if (Ends(RecordPos + static_cast<float>(line)))
      check_.RecordWarning(RecordPos + static_cast<float>(line),
                           "the type key's lines hold no \">\": this one is shown as text in the key");
  RecordPos += kKeyRecords;
  PromptMode = 1;  // as ShowTypeKey shows the prompt: every line at row 22, column 5
  const bool prompt_ends = Block("the type key's prompt", &WorksheetCheck::ShowTextBlock, kPromptRows);
  PromptMode = 0;
  if (!prompt_ends) return;
  // The explanation of each type, from where the key ends; row 24 holds the question.
  const float explanations = RecordPos;
  for (const TypeCodeEntry& entry : TypeCodeTable) {
    RecordPos = explanations + static_cast<float>(entry.record_offset);
    const std::string what = std::string("the explanation of \"") + entry.code + "\"";
    // An explanation that starts at its ">" is empty.
    if (Ends(RecordPos)) check_.RecordWarning(RecordPos, what + " starts at a \">\" line: it shows nothing");
    if (!Block(what, &WorksheetCheck::ShowTextBlock, kExplanationRows)) return;
  }
  EndsBefore("the explanations", First() + kPrintKey, "the print-out's key");
  if (PrintsOut(state)) CheckPrintOut();
  else check_.Show("No print-out: VariantChoice 10 is " + Number(state.VariantChoice[10]) + ".");
}

// The print-out reads its key and its strategy table; a record it cannot read ends it
// the way a printer failure does, with the message on the screen.
void WorksheetCheck::CheckPrintOut() {
  const float key = First() + kPrintKey, strategies = First() + kStrategies;
  if (check_.showing())
    check_.Show("The print-out: its key on page 2, " + check_.RecordsName(key, key + kPrintKeyLines - 1) +
                " as they are written; its strategy table on page 3, " +
                check_.RecordsName(strategies, std::max(strategies, state.LastRecord)) +
                " in pairs, 30 characters of the first and all of the second, markers replaced.");
  const float last_read = std::max(key + kPrintKeyLines - 1, state.LastRecord);
  if (!check_.HasRecord(last_read)) {
    const float stops = std::max(key, static_cast<float>(check_.RecordCount()) + 1);
    check_.FieldWarning("LastRecord", "the print-out reads its key from " + check_.RecordName(key) + " and its "
                                          "strategy table up to LastRecord, but the course text ends at " +
                                          check_.RecordName(static_cast<float>(check_.RecordCount())) +
                                          ": the print-out stops at record " + Number(stops) +
                                          " with the printer error message");
    return;
  }
  // The table is pairs of records from FirstRecord + 65 up to LastRecord.
  if (state.LastRecord < strategies + 1)
    check_.FieldWarning("LastRecord", "the page has " + check_.PageLines() + "; page 3 of the print-out takes its "
                                          "strategy table from its 66th line on (FirstRecord + 65), so it has none");
  // Of a pair's first record the table prints 30 characters, after its markers.
  for (float r = strategies; r <= state.LastRecord - 1; r += 2) {
    const Text type = WithMarkersReplaced(check_.Record(r));
    const size_t end = type.find_last_not_of(' ');
    if (end == Text::npos || end < kStrategyTypeWidth) continue;
    const std::string longest = check_.LongestIn(type);
    check_.RecordWarning(r, (longest.empty() ? "" : longest + ", ") + "page 3 of the print-out prints the first " +
                                std::to_string(kStrategyTypeWidth) + " characters of this line: " +
                                course::Quoted(type.substr(kStrategyTypeWidth, end - kStrategyTypeWidth + 1)) +
                                " is not printed");
  }
}

// The worksheet's text in the colours its fields choose: on black, and in the entry
// fields' own colours while they are typed in and after.
void CheckColours(PageCheck& check) {
  using course::BackgroundOf;
  using course::ForegroundOf;
  const course::CourseState& s = check.state;
  const auto white = ForegroundOf(s.Colour15, "Colour15");
  check.TextContrast("the customer and the product", 1, 2, white, course::kBlack);
  check.TextContrast("the form's headings", 3, 3, ForegroundOf(s.Colour12, "Colour12"), course::kBlack);
  check.TextContrast("the form's markers", 6, 15, ForegroundOf(s.Colour03, "Colour03"), course::kBlack);
  check.TextContrast("an objection", 6, 15, white, BackgroundOf(s.Colour02, "Colour02"));
  check.TextContrast("an objection whose type is being chosen", 6, 15, ForegroundOf(s.Colour02, "Colour02"),
                     BackgroundOf(s.Colour07, "Colour07"));
  check.TextContrast("a response", 6, 16, white, BackgroundOf(s.Colour01, "Colour01"));
  check.TextContrast("a type code", 6, 15, white, BackgroundOf(s.Colour05, "Colour05"));
  check.TextContrast("the instructions, explanations and questions", kFirstTextRow, rt::kRows, white, course::kBlack);
  check.TextContrast("the type key's codes", kKeyLineRow, kKeyLineRow + 1, ForegroundOf(s.Colour11, "Colour11"),
                     course::kBlack);
}

}  // namespace

void CheckWorksheetPage(PageCheck& check) {
  check.Draws(course::kTextScreen);
  CheckColours(check);
  LeaveWaitRequest(check.state);
  // A record outside the course text stops the run when the worksheet reads it.
  if (!check.NeedRecords(check.state.FirstRecord, check.state.FirstRecord, "FirstRecord", "the worksheet's text"))
    return;
  try {
    WorksheetCheck(check).CheckPage();
  } catch (const rt::RuntimeError& e) {
    check.FieldError("LastRecord", std::string("the worksheet reads past the course text, which ends at ") +
                                       check.RecordName(static_cast<float>(check.RecordCount())) +
                                       ": the run stops with \"" + e.what() + "\"" +
                                       (e.subject.empty() ? "" : " at " + e.subject));
  }
}

}  // namespace objection_worksheet
