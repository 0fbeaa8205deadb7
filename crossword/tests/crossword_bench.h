// The crossword's test bench: a page built from grid rows, answer words and a number
// of clue records, put into course text between records of other pages, with the
// scrolling routine file on drive A.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crossword/register.h"
#include "framework/runtime/cp437.h"
#include "framework/runtime/files.h"
#include "hosts/headless/snapshot.h"
#include "testing/harness.h"
#include "testing/support/run_course.h"

namespace crossword::testing {

inline constexpr int kRecordsBefore = 3;  // the page starts at record 4

// The routine file of the course disk: the names of its two entries.
inline std::string ScrollRoutineFile() {
  const std::string names = "SCROLLUPSCROLLDN";
  const auto bytes = rt::MakeImageFile(std::span(reinterpret_cast<const uint8_t*>(names.data()), names.size()));
  return std::string(bytes.begin(), bytes.end());
}

// Clue record n (from 1): a heading at 1, 12 and 22, else a clue line that fills all
// 33 columns of the window and names its number. The 34th character of either is
// never shown.
inline std::string ClueRecord(int n) {
  const bool heading = n == 1 || n == 12 || n == 22;
  const std::string number = std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
  std::string text = (heading ? "<HEADING " : "clue ") + number + " ";
  text.resize(heading ? 33 : 32, heading ? '-' : '.');
  text += heading ? "X" : "#X";
  return text;
}

// Grid rows as given (column 1 first), the end marker, a "*" record per answer,
// blank records up to index 22 and then `clues` clue records.
inline std::vector<std::string> Page(const std::vector<std::string>& grid,
                                     const std::vector<std::string>& answers, int clues = 19) {
  std::vector<std::string> page = grid;
  page.push_back(">");
  for (const auto& a : answers) page.push_back("*" + a);
  while (page.size() < 22) page.push_back("");
  for (int n = 1; n <= clues; ++n) page.push_back(ClueRecord(n));
  return page;
}

// The example page: DEAL across, DEMO and LEAD down.
inline std::vector<std::string> DealPage(int clues = 19) {
  return Page({" DEAL", " E  E", " M  A", " O  D"}, {"DEAL", "DEMO", "LEAD"}, clues);
}

inline course::Registry Programs() {
  course::Registry r;
  Register(r);
  return r;
}

// The screen of a {snap NAME} of the key script, as its .txt file holds it.
class Snap {
 public:
  explicit Snap(std::string text) : text_(std::move(text)) {}
  // Text row r (from 1), UTF-8.
  std::string Row(int r) const { return Line(Section("text"), r); }
  // The attribute of a cell.
  int Attr(int r, int c) const {
    return std::stoi(Line(Section("attr"), r).substr(static_cast<size_t>(2 * (c - 1)), 2), nullptr, 16);
  }
  const std::string& text() const { return text_; }

 private:
  size_t Section(const std::string& name) const { return text_.find("\n" + name + "\n") + name.size() + 2; }
  std::string Line(size_t at, int r) const {
    for (int i = 1; i < r; ++i) at = text_.find('\n', at) + 1;
    return text_.substr(at, text_.find('\n', at) - at);
  }
  std::string text_;
};

// A harness with the page at records 4.., records of other pages around it, and
// FirstRecord, LastRecord set to the page.
class Bench {
 public:
  explicit Bench(const std::vector<std::string>& page, const std::string& keys = "",
                 bool with_routine = true)
      : h(keys), disk("crossword-disk") {
    std::vector<std::string> records(kRecordsBefore, "record of the page before");
    records.insert(records.end(), page.begin(), page.end());
    for (int i = 0; i < 30; ++i) records.push_back("record of the page after");
    h.SetRecords(records);
    h.state.FirstRecord = kRecordsBefore + 1;
    h.state.LastRecord = static_cast<float>(kRecordsBefore + page.size());
    if (with_routine) course::testing::WriteFile(disk / "SCROLL.BIN", ScrollRoutineFile());
    h.MapDrive('A', disk.path());
    h.host().SetSnapshots(&snapshots);
  }

  course::testing::RunResult Run() { return h.Run(Programs(), "crossword"); }

  // The snapshot the key script took by this name.
  Snap Snapshot(const std::string& name) const {
    for (const auto& entry : std::filesystem::directory_iterator(snapshots.folder())) {
      const std::string file = entry.path().filename().string();
      if (file.size() > 8 && file.substr(3) == "-" + name + ".txt") return Snap(course::testing::ReadFile(entry.path()));
    }
    ADD_FAILURE() << "no snapshot " << name;
    return Snap("\ntext\n\nattr\n");
  }

  // Screen cells of a row, columns from..to, as UTF-8.
  std::string Cells(int row, int from, int to) {
    std::string bytes;
    for (int col = from; col <= to; ++col) bytes += static_cast<char>(h.pc().screen().cell(row, col).ch);
    return rt::cp437::ToUtf8(bytes);
  }
  int Attr(int row, int col) const { return h.Attr(row, col); }
  int Foreground(int row, int col) const { return Attr(row, col) & 0x0F; }
  int Background(int row, int col) const { return (Attr(row, col) >> 4) & 0x07; }

  course::testing::Harness h;
  course::testing::TempFolder disk;
  headless::SnapshotWriter snapshots{disk / "snapshots"};
};

}  // namespace crossword::testing
