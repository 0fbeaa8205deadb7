// The rules of a crossword page, checked before a run: the routine file, and the data
// rules of the page the program relies on and checks none of (grid rows and cell
// columns, at most 11 rows and nine numbered cells, one answer in capitals for each
// entry, no "<" before the clue list, at least 19 clue lines). What the program runs
// through (an answer of another length than its entry, a clue list without its "<"
// heading) is a warning. The page is read and numbered by the program's own routines,
// on the check's machine; nothing is drawn.
#include <algorithm>

#include "crossword/crossword.h"
#include "framework/text_value.h"

namespace crossword {
namespace {

using course::Number;
using course::PageCheck;

std::string Quoted(const std::string& text) { return course::Quoted(text); }

char FirstCharacter(const std::string& text) { return text.empty() ? '\0' : text[0]; }

bool IsCell(const std::string& record, int column) {
  return column >= 1 && column <= static_cast<int>(record.size()) && record[static_cast<size_t>(column - 1)] != ' ';
}

// The clue window is 33 columns wide: what a clue line holds past them is not shown.
void CheckClueLines(PageCheck& check) {
  for (float r = check.state.FirstRecord + kFirstClueOffset; r <= check.state.LastRecord; r += 1) {
    const std::string record = check.Record(r);
    const size_t past = static_cast<size_t>(kClueWidth);
    const size_t end = record.find_last_not_of(' ');
    if (end == std::string::npos || end < past) continue;
    check.RecordWarning(r, std::string("the clue window shows ") + (IsHeading(record) ? "characters 2-33 of a heading" :
                                                                    "characters 1-33 of a clue line") +
                               ": " + Quoted(record.substr(past, end - past + 1)) + " is not shown");
  }
}

// The text in the colours the page's fields choose: the grid's numbers and letters, the clue list on black and, once
// scrolled, on Colour08, the hint, and the prompts and answers of rows 24 and 25.
void CheckColours(PageCheck& check, int grid_rows) {
  using course::BackgroundOf;
  using course::ForegroundOf;
  const course::CourseState& s = check.state;
  const course::TextColour scrolled = BackgroundOf(s.Colour08, "Colour08"), black = course::kBlack;
  const course::TextColour letters = ForegroundOf(s.Colour15, "Colour15"), numbers = ForegroundOf(s.Colour07, "Colour07");
  const int grid_bottom = 2 * grid_rows + 1;
  check.TextContrast("the grid's numbers", 1, grid_bottom, numbers, black);
  for (const course::TextColour& back : {black, scrolled})
    check.TextContrast("the grid's revealed letters", 1, grid_bottom, letters, back);
  for (const course::TextColour& back : {black, scrolled}) {
    check.TextContrast("the clue list's headings", kTopClueRow, kBottomClueRow, ForegroundOf(s.Colour13, "Colour13"), back);
    check.TextContrast("the clues", kTopClueRow, kBottomClueRow, ForegroundOf(s.Colour02, "Colour02"), back);
  }
  check.TextContrast("the hint", 22, 23, ForegroundOf(s.Colour13, "Colour13"), black);
  check.TextContrast("the prompts", 24, 25, ForegroundOf(s.Colour03, "Colour03"), scrolled);
  check.TextContrast("the answer and its result", 24, 25, numbers, black);
  check.TextContrast("the letters being typed", 24, 24, letters, black);
}

}  // namespace

// The length of an entry: the run of cells from its numbered cell to the right
// (across) or downwards (down), in the page's grid rows.
int Crossword::EntryLength(int k, bool across) const {
  const int row = NumberRow(k) / 2, column = NumberColumn(k) / 2;
  int length = 0;
  if (across) {
    while (IsCell(PageRecords(row), column + length)) ++length;
  } else {
    while (row + length <= GridRows() && IsCell(PageRecords(row + length), column)) ++length;
  }
  return length;
}

void CheckCrosswordPage(PageCheck& check) {
  const float first = check.state.FirstRecord, last = check.state.LastRecord;
  // A routine file that is missing or larger than its buffer stops the run when loaded.
  check.NeedImageFile("DataDrive", RoutineFile(check.state), kRoutineBufferSize, "the scrolling routine");
  check.Draws(course::kTextScreen);
  LeaveWaitRequest(check.state);
  // A record outside the course text stops the run when it is read or scrolled to.
  if (!check.NeedRecords(first, last, first < 1 ? "FirstRecord" : "LastRecord", "the crossword's page")) return;
  // The clue window shows 19 clue lines from the page's 23rd line.
  const float needed = kFirstClueOffset + kClueLines;
  if (last - first + 1 < needed) {
    check.FieldError("LastRecord", "the page has " + check.PageLines() + "; it needs " + Number(needed) + ": the clue "
                                       "list starts at its 23rd line and the clue window shows 19 clue lines");
  }
  CheckClueLines(check);
  Crossword page({check.machine(), check.state});
  page.ReadPage();
  page.CheckPage(check);
  // With ColoursOff every text keeps the colours the page finds.
  if (!Crossword::IsTrue(check.state.ColoursOff)) CheckColours(check, page.GridRows());
}

void Crossword::CheckPage(PageCheck& check) {
  const float first = state.FirstRecord;
  auto record_of = [first](int index) { return first + static_cast<float>(index) - 1; };
  // A "<" ends the reading; before index 23 it hides the rest of the grid or answers.
  for (int i = 1; i <= kFirstClueOffset && i <= PageRecords.kLast; ++i) {
    if (record_of(i) > state.LastRecord) break;
    if (FirstCharacter(PageRecords(i)) == '<') {
      check.RecordError(record_of(i), "a \"<\" at the page's line " + std::to_string(i) + " ends its reading; "
                                      "the clue list starts at its 23rd line");
      return;
    }
  }
  // Without its "<" the clue list's first line shows as a clue, and the page is read on
  // past it.
  if (FirstCharacter(check.Record(record_of(kFirstClueOffset + 1))) != '<')
    check.RecordWarning(record_of(kFirstClueOffset + 1), "the clue list (the page's 23rd line) does not begin with "
                                                         "\"<\": it shows as a clue, not as a heading");
  // Without a ">" the page has no grid: nothing is numbered.
  if (RowCount == 0) check.RecordWarning(first, "no line beginning with \">\" ends the grid: the page shows no grid");
  if (RowCount > kMaxGridRows)
    check.RecordError(record_of(kMaxGridRows + 1), "the grid has " + std::to_string(RowCount) +
                                                       " rows; at most 11 fit above the prompts");
  for (int b = 1; b <= GridRows(); ++b) {
    const std::string& row = PageRecords(b);
    if (IsCell(row, 1))
      check.RecordError(record_of(b), "grid row " + std::to_string(b) +
                                          " has a cell in column 1, which is blank in every grid row");
    for (int k = kLastGridColumn + 1; k <= static_cast<int>(row.size()); ++k) {
      if (!IsCell(row, k)) continue;
      check.RecordError(record_of(b), "grid row " + std::to_string(b) + " has a cell in column " + std::to_string(k) +
                                          "; cells lie in columns 2 to 22");
      break;
    }
  }
  BuildGridRows();
  PlaceJunctions();
  // A number is one digit.
  if (UnnumberedCells > 0)
    check.RecordError(record_of(1), "the grid has " + std::to_string(CellCount + UnnumberedCells) +
                                        " cells to number; at most nine get a number");
  CheckAnswers(check, record_of);
  if (check.showing()) Describe(check, record_of);
}

// The cells of entry k, for messages: "grid row 3, columns 5-9".
std::string Crossword::EntryCells(int k, bool across) const {
  const int row = NumberRow(k) / 2, column = NumberColumn(k) / 2, length = EntryLength(k, across);
  auto span = [](int from, int count) {
    return count <= 1 ? std::to_string(from) : std::to_string(from) + "-" + std::to_string(from + count - 1);
  };
  if (across) return "grid row " + std::to_string(row) + ", column" + (length > 1 ? "s " : " ") + span(column, length);
  return "grid column " + std::to_string(column) + ", row" + (length > 1 ? "s " : " ") + span(row, length);
}

// The page index of each "*" record, where CollectAnswerWords looks for them.
std::vector<int> Crossword::AnswerRecords() const {
  std::vector<int> indexes;
  for (int i = RowCount + 2; i <= kLastAnswerIndex; ++i)
    if (FirstCharacter(PageRecords(i)) == '*') indexes.push_back(i);
  return indexes;
}

void Crossword::CheckAnswers(PageCheck& check, const std::function<float(int)>& record_of) {
  const std::vector<int> answer_index = AnswerRecords();
  const std::string entries = AcrossNumbers + DownNumbers;
  const int wanted = static_cast<int>(entries.size());
  const int given = static_cast<int>(answer_index.size());
  // One answer for each entry, at most ten: the answers are matched to the entries in order.
  if (given != wanted || given > kMaxAnswers) {
    const int at = given > std::min(wanted, kMaxAnswers) ? answer_index[static_cast<size_t>(std::min(wanted, kMaxAnswers))]
                                                         : RowCount + 1;
    check.RecordError(record_of(at), "the grid has " + std::to_string(wanted) + " entries and the page " +
                                         std::to_string(given) + " answer lines (\"*\"); one for each entry, at most 10");
  }
  CollectAnswerWords();
  for (int j = 1; j <= std::min(AnswerCount, wanted); ++j) {
    const std::string& word = Answers(j);
    const bool across = j <= static_cast<int>(AcrossNumbers.size());
    const int k = entries[static_cast<size_t>(j - 1)] - '0';
    const std::string entry = std::to_string(k) + (across ? " across" : " down");
    const float record = record_of(answer_index[static_cast<size_t>(j - 1)]);
    // The learner's typing is turned into capitals: an answer in small letters is never
    // matched, and an empty one gives a field nothing can be typed into.
    if (!std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) || word.empty()) {
      check.RecordError(record, "the answer " + Quoted(word) + " for " + entry + " is not in capital letters");
      continue;
    }
    // The field takes as many letters as the answer, and the word is written from the
    // numbered cell on, over whatever the grid shows there.
    const int length = EntryLength(k, across);
    const int letters = static_cast<int>(word.size());
    if (letters == length) continue;
    check.RecordWarning(record, "the answer " + Quoted(word) + " for " + entry + " has " + std::to_string(letters) +
                                    " letters and the entry " + std::to_string(length) + (length == 1 ? " cell" : " cells") +
                                    " (" + EntryCells(k, across) + ")" +
                                    (letters > length ? ": its last letters are written past the entry, over the grid"
                                                      : ": the entry's last cells stay empty") +
                                    "; " + check.ShowCommand() + " shows how the grid is numbered");
  }
}

}  // namespace crossword
