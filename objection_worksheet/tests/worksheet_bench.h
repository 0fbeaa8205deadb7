// What the worksheet's tests share: the test course text (fixtures/worksheet_course/
// text.txt, the worksheet's records from record 11), the block as the tests set it,
// and a model of the screen to compare with cell by cell.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "framework/course_state.h"
#include "framework/program.h"
#include "framework/runtime/cp437.h"
#include "framework/runtime/screen.h"
#include "objection_worksheet/register.h"
#include "testing/harness.h"
#include "testing/support/screen_model.h"
#include "testing/support/run_course.h"

namespace objection_worksheet::testing {

// The worksheet's records start at record 11 of the test course text.
inline constexpr int kFirst = 11;
// The strategy table then has three pairs, the last taking its second record from
// LastRecord.
inline constexpr int kLast = kFirst + 70;

inline std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(COURSE_SOURCE_DIR) / "objection_worksheet/tests/fixtures" / name;
}

using course::testing::ReadFile;

inline std::vector<std::string> CourseTextLines() {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(Fixture("worksheet_course/text.txt")));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Colours that differ from one another, so that the model tells them apart.
inline void SetColours(course::CourseState& s) {
  s.Colour01 = 1;
  s.Colour02 = 2;
  s.Colour03 = 6;
  s.Colour05 = 5;
  s.Colour07 = 7;
  s.Colour11 = 13;
  s.Colour12 = 11;
  s.Colour15 = 15;
}

// The block of every worksheet test: the page's records, the names, no wait, and
// the program-guide message at the end unless a test asks for the print-out.
inline void SetUpBlock(course::CourseState& s) {
  SetColours(s);
  s.FirstRecord = kFirst;
  s.LastRecord = kLast;
  s.WaitMode = 0;
  s.CustomerName = "Acme Tools";
  s.ProductName = "Boots";
  s.Substitution[0] = "zero";
  s.Substitution[1] = "product";
  s.PersonFirstName = "Pat";
  s.PersonLastName = "Morgan";
  s.CoverFirstName = "Pat";
  s.CoverLastName = "Morgan";
  s.CoverText = "Spring sales course";
  s.VariantChoice[10] = 1;
  s.WaitTermA = 1;
  s.WaitTermB = 0;
  s.WaitTermD = 2;
}

inline course::Registry WorksheetRegistry() {
  course::Registry registry;
  Register(registry);
  return registry;
}

// A harness with the test course text and the block set up.
struct Bench {
  explicit Bench(const std::string& keys = "") : h(keys) {
    h.SetRecords(CourseTextLines());
    SetUpBlock(h.state);
  }
  course::testing::RunResult Run() { return h.Run(registry, "objection_worksheet"); }
  course::testing::Harness h;
  course::Registry registry = WorksheetRegistry();
};

inline uint8_t Attr(float foreground, float background) {
  return course::testing::Attribute(static_cast<int>(foreground), static_cast<int>(background));
}

using course::testing::ModelCell;
using course::testing::ModelOf;
using course::testing::SameCells;
using course::testing::ScreenModel;

// A snapshot .txt of an 80-column text screen: its text and attribute lines.
inline ScreenModel ModelOfSnapshot(const std::filesystem::path& path) {
  return course::testing::ModelOfSnapshot(ReadFile(path));
}

// The form as DrawWorksheetFrame leaves it under the header, from the screen table.
inline ScreenModel FormModel(const course::CourseState& s) {
  const uint8_t text = Attr(s.Colour15, 0), form = Attr(s.Colour12, 0), mark = Attr(s.Colour03, 0);
  ScreenModel m(text);
  m.Put(1, 2, "Customer:", text);
  m.Put(1, 12, s.CustomerName, text);
  m.Put(2, 2, "Product or Service:", text);
  m.Put(2, 22, s.ProductName, text);
  m.Put(3, 14, "OBJECTION", form);
  m.Put(3, 47, "METHOD OF HANDLING", form);
  m.Put(3, 76, "TYPE", form);
  m.Fill(4, 2, 79, '\xC4', form);
  m.Fill(17, 2, 79, '\xC4', form);
  m.Put(4, 1, "\xDA", form);
  m.Put(4, 80, "\xBF", form);
  m.Put(17, 1, "\xC0", form);
  m.Put(17, 80, "\xD9", form);
  for (int col : {38, 75}) {
    m.Put(4, col, "\xC2", form);
    m.Put(17, col, "\xC1", form);
  }
  for (int row = 5; row <= 16; ++row)
    for (int col : {1, 38, 75, 80}) m.Put(row, col, "\xB3", form);
  for (int row : {6, 9, 12, 15}) {
    for (int col : {2, 39, 76}) m.Put(row, col, "\xAF", mark);
    m.Fill(row, 3, 37, '_', form);
    m.Fill(row, 40, 74, '_', form);
    m.Fill(row + 1, 40, 74, '_', form);
    m.Fill(row, 77, 78, '_', form);
  }
  return m;
}

// The 80 characters of a record pair of the test course text, from offset `o` of the
// page (code page 437; the test text is plain ASCII).
inline std::string PairText(int o) {
  const auto lines = CourseTextLines();
  auto record = [&](int n) {
    std::string r = lines[static_cast<size_t>(n - 1)];
    r.resize(40, ' ');
    return r;
  };
  return record(kFirst + o) + record(kFirst + o + 1);
}

// `count` cells of a row from `col`, as code page 437 characters.
inline std::string Cells(const rt::Screen& screen, int row, int col, int count) {
  std::string text;
  for (int c = col; c < col + count; ++c) text += static_cast<char>(screen.cell(row, c).ch);
  return text;
}

inline std::string Pad(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace objection_worksheet::testing
