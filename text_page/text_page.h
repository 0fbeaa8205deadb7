// The text page: a double frame line along the top and left edges, an optional logo in
// the top left corner, an optional two-line title and one screen line per course
// text record, with a bullet image beside the lines whose record carries a "*".
//
// The screen is set up by the first of four paths that matches: A opens a fresh
// window (WindowOption "OPEN"), B keeps the previous page's frame and clears only its
// inside (PageStyle "SAME"), C is the window of WindowOption "1", D any other window.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "framework/page_advance_wait.h"
#include "framework/page_check.h"

namespace text_page {

inline constexpr size_t kBulletBytes = 42;  // 21 16-bit words

// The rules of a page, which the program follows and its check (check.cpp) reports on.

// The path that sets up the screen: the first that matches.
enum class ScreenPath {
  Open,       // A: WindowOption "OPEN", a fresh screen
  Same,       // B: PageStyle "SAME", the previous page's frame kept, its inside cleared
  WindowOne,  // C: WindowOption "1"
  Plain,      // D: any other window
};
ScreenPath ScreenPathOf(const course::CourseState& state);

// PageStyle "YESLOGO" on a path that draws the frame.
bool DrawsLogo(const course::CourseState& state);

// "CHNK.SCR" under DataPath.
course::Text BulletFile(const course::CourseState& state);

// TitleOption "YESTITLE": the record loop shows the title; it leaves TitleOption
// "NOTITLE" once it has.
bool ShowsTitle(const course::CourseState& state);
inline constexpr const char* kTitleShown = "NOTITLE";

// The row of the first body line: the numeric value of StartRow.
float FirstBodyRow(const course::CourseState& state);

// The records the page reads and the rows its body lines take, as the record loop
// (ShowText) goes: a range that is not empty gives the title its first two records
// when TitleOption asks for one, then one body line a record from StartRow down; the
// first body line is read even when the title takes the whole range.
struct PageLines {
  bool reads = false;    // FirstRecord <= LastRecord: nothing is read otherwise
  bool title = false;    // records `first` and `first` + 1 are the title (rows 4 and 5)
  float first = 0;       // FirstRecord
  float body_first = 0;  // the first body record
  float body_last = 0;   // the last record read: LastRecord, or body_first past it
  float first_row = 0;   // the rows of the first and the last body line
  float last_row = 0;
};
PageLines PageLinesOf(const course::CourseState& state);

// What the page writes in the block for the next page, in its order: GraphicsScreen 1
// before its wait; once the page is shown, the continue prompt at row 25, column 39
// and the request for the next wait; at its end, shown or not, Colour19 19.
void SetGraphicsScreen(course::CourseState& state);
void LeaveWaitRequest(course::CourseState& state);
void RestoreColour19(course::CourseState& state);

// The page's rules, checked before a run (check.cpp), and what `course show` tells of
// the page (describe.cpp).
void CheckTextPage(course::PageCheck& check);
void DescribeTextPage(course::PageCheck& check);

class TextPage : public course::WaitingProgram {
 public:
  using WaitingProgram::WaitingProgram;
  std::optional<std::string> Run() override { return ShowTextPage(); }

 private:
  // Main sequence and screen set-up (show_text_page.cpp).
  std::string ShowTextPage();
  void ShowPage();
  bool SetUpScreen();  // false on path B, which keeps the previous frame
  void ClearInsideFrame();
  void SetUpWindowOne();
  void SetUpPlainWindow();
  void OpenWindow();
  void ClearAfresh();
  void DrawFrame();
  void LeaveForNextPage();

  // Body text and bullets (body.cpp).
  void ShowText();
  void ShowBodyLine();
  void DrawPendingBullet();

  // Title (title.cpp).
  void ShowTitle();
  void ReadTitleLine();
  void PrintTitleLine();

  // The machine's colour and position arguments are 16-bit integers.
  static int Int(float value);
  void DecodeRecord();

  float FrameColour = 0;
  std::array<uint8_t, kBulletBytes> BulletImage{};
  float BulletPending = 0;
  float BodyRow = 0;
  float CurrentRecord = 0;
  float EndRecord = 0;     // LastRecord, copied once before the first record
  float TitleColumn = 0;   // character of the title line being printed
  std::string Line;        // the decoded record being shown
};

// The display line of a record (RecordText): characters above 127 become blanks,
// every "&" and the character after it become Substitution(1), a "*" sets
// bullet_pending; a line made longer by markers is cut to 40 (decode_line.cpp).
std::string DecodeTextLine(const std::string& record_text, const course::CourseState& state,
                           float& bullet_pending);

// The same line before the cut, and whether a marker was replaced (a line without one
// is never cut).
struct WholeLine {
  std::string text;
  bool substituted = false;
};
WholeLine DecodeWholeLine(const std::string& record_text, const course::CourseState& state, float& bullet_pending);
inline constexpr size_t kLineWidth = 40;  // a line with markers is cut to this
// The display line DecodeTextLine gives of the whole line.
std::string CutLine(const WholeLine& line);

// What the screen shows of a display line: a title line its first 25 characters at
// rows 4 and 5 from column 12, a body line its last 33 from column 7.
inline constexpr int kTitleColumn = 12;
inline constexpr size_t kTitleWidth = 25;
inline constexpr int kBodyColumn = 7;
inline constexpr size_t kBodyWidth = 33;
std::string ShownTitle(const std::string& line);
std::string ShownBody(const std::string& line);

}  // namespace text_page
