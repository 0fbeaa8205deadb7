// The page most box_page tests run: course text of 40 distinct records, FirstRecord 5,
// Colour15 14 and Colour04 5 (so that neither is mistaken for a fixed colour), and the
// screen and PromptPos as a graphics page would leave them.
#pragma once
#include <string>
#include <vector>

#include "box_page/register.h"
#include "box_page/tests/box_screens.h"
#include "testing/harness.h"

namespace box_page::testing {

inline constexpr int kFirst = 5;
inline constexpr int kRecordCount = 40;

inline course::Registry Programs() {
  course::Registry registry;
  Register(registry);
  return registry;
}

// Records 1..count, each distinct.
inline std::vector<std::string> Records(int count = kRecordCount) {
  std::vector<std::string> lines;
  for (int n = 1; n <= count; ++n) lines.push_back(RecordLine(n));
  return lines;
}

// What the page shows of those records when none carries a marker.
inline PageText PlainPage() {
  PageText page;
  for (int offset = 0; offset + kFirst <= kRecordCount; ++offset) page.shown.push_back(RecordLine(kFirst + offset));
  page.colour15 = 14;
  page.colour04 = 5;
  return page;
}

inline void SetUpPage(course::testing::Harness& h, const std::string& style,
                      const std::vector<std::string>& records = Records()) {
  h.SetRecords(records);
  h.state.FirstRecord = kFirst;
  h.state.LastRecord = kFirst + 35;
  h.state.PageStyle = style;
  h.state.Colour15 = 14;
  h.state.Colour04 = 5;
  h.pc().SetScreenMode(1);
  h.state.PromptPos = "2539";
}

inline std::string Pad(std::string text, size_t length) {
  text.resize(length, ' ');
  return text;
}

}  // namespace box_page::testing
