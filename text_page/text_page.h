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

// The page's rules, checked before a run (check.cpp).
void CheckTextPage(course::PageCheck& check);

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

}  // namespace text_page
