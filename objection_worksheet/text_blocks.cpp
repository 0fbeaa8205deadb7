// The worksheet's course text: blocks of records that end at a record beginning with
// ">", shown two records (80 characters) a line or one record a line; the type key
// with its highlighted code letters; and the markers "&0" to "&3".
#include <algorithm>

#include "framework/text_value.h"
#include "objection_worksheet/objection_worksheet.h"

namespace objection_worksheet {
namespace {

bool EndsBlock(const Text& record) { return !record.empty() && record[0] == '>'; }

// A block that runs on past the bottom keeps writing on row 25 rather than moving the
// cursor off the screen.
int ScreenRow(float row) { return std::min<int>(rt::ToInt16(row), rt::kRows); }

}  // namespace

// The block at RecordPos from row 19, two records a line (in prompt mode every line at
// (22, 5)). A ">" that comes second in a pair leaves RecordPos on that record.
void ObjectionWorksheet::ShowTextBlock() {
  TextRow = kFirstTextRow;
  float k = RecordPos;
  for (; k <= LastPos; k += 2) {
    WorkText = ReadRecord(k);
    if (EndsBlock(WorkText)) {
      RecordPos = k + 1;
      return;
    }
    const Text second = ReadRecord(k + 1);
    if (PromptMode == 1) MoveCursor(22, 5);
    else MoveCursor(ScreenRow(TextRow), 1);
    if (EndsBlock(second)) {
      ShowWithMarkers(WorkText);
      RecordPos = k + 1;
      return;
    }
    ShowWithMarkers(WorkText + second);
    TextRow += 1;
  }
  RecordPos = k + 1;
}

// The block at RecordPos, one record a line at column 5 from TextRow. Each line is
// scanned for markers twice, so a marker that a value brings in is replaced too.
void ObjectionWorksheet::ShowHeadingLines() {
  LastPos = state.LastRecord;
  for (float k = RecordPos; k <= LastPos; k += 1) {
    WorkText = ReadRecord(k);
    if (EndsBlock(WorkText)) {
      RecordPos = k + 1;
      return;
    }
    WorkText = WithMarkersReplaced(WorkText);
    MoveCursor(ScreenRow(TextRow), 5);
    ShowWithMarkers(WorkText);
    TextRow += 1;
  }
  RecordPos = LastPos + 2;
}

// The heading from row 19, the two key lines on rows 20 and 21, one record skipped,
// then the prompt at (22, 5). RecordPos is left where the explanations are counted from.
void ObjectionWorksheet::ShowTypeKey() {
  TextRow = kFirstTextRow;
  ShowHeadingLines();
  TextRow = kKeyLineRow;
  for (int line = 1; line <= kKeyLines; ++line) {
    ShowKeyLine();
    RecordPos += 2;
    TextRow += 1;
  }
  RecordPos += 1;
  PromptMode = 1;
  ShowTextBlock();
  PromptMode = 0;
}

// Two records joined, printed from column 5 one character at a time: each capital
// from "A" to "Y" and the character after it in Colour11, the rest in Colour15;
// characters above 128 as blanks. HighlightRun carries on from line to line.
void ObjectionWorksheet::ShowKeyLine() {
  const Text first = ReadRecord(RecordPos);
  WorkText = first + ReadRecord(RecordPos + 1);
  MoveCursor(ScreenRow(TextRow), 5);
  for (const char ch : WorkText) {
    const auto code = static_cast<unsigned char>(ch);
    const char shown = code > 128 ? ' ' : ch;
    if (shown >= 'A' && shown <= 'Y') {
      SetColours(state.Colour11, 0, 0);
      HighlightRun = 1;
    }
    if (HighlightRun > 2) SetColours(state.Colour15, 0, 0);
    pc.PrintText(Text(1, shown));
    HighlightRun += 1;
  }
}

void ObjectionWorksheet::ShowWithMarkers(Text text) { pc.PrintText(WithMarkersReplaced(std::move(text))); }

// The marker scan: positions 1 to the text's length before the scan. A replaced
// marker's value is stepped over, so a longer value pushes later markers towards the
// end, past the scan.
Text ObjectionWorksheet::WithMarkersReplaced(Text text) {
  WorkText = std::move(text);
  const size_t length = WorkText.size();
  for (size_t p = 1; p <= length; ++p)
    if (p <= WorkText.size() && WorkText[p - 1] == '&') ReplaceMarker(p);  // Mid(WorkText, p, 1) = "&"
  return WorkText;
}

// "&1", "&0", "&2", "&3" at `position` become their value; any other "&" stays.
void ObjectionWorksheet::ReplaceMarker(size_t& position) {
  const Text marker = course::Mid(WorkText, position, 2);
  const Text* value = nullptr;
  if (marker == "&1") value = &state.Substitution[1];
  else if (marker == "&0") value = &state.Substitution[0];
  else if (marker == "&2") value = &PersonFullName;
  else if (marker == "&3") value = &state.ProductName;
  if (!value) return;
  WorkText = WorkText.substr(0, position - 1) + *value + course::Mid(WorkText, position + 2);
  position += 1;
}

}  // namespace objection_worksheet
