#include "testing/support/screen_model.h"

#include <sstream>

#include "framework/runtime/cp437.h"

namespace course::testing {

SnapshotText ReadSnapshotText(std::string_view txt) {
  SnapshotText snapshot;
  std::istringstream in{std::string(txt)};
  std::string line;
  while (std::getline(in, line) && line != "text") snapshot.header.push_back(line);
  for (int row = 1; row <= rt::kRows && std::getline(in, line); ++row) {
    snapshot.lines.push_back(line);
    std::vector<std::string>& cells = snapshot.rows.emplace_back();
    for (size_t at = 0; at < line.size();) {
      const size_t length = rt::cp437::Utf8CharacterLength(line, at);
      cells.push_back(line.substr(at, length));
      at += length;
    }
  }
  if (std::getline(in, line) && line == "attr")
    for (int row = 1; row <= rt::kRows && std::getline(in, line); ++row) snapshot.attrs.push_back(line);
  return snapshot;
}

ScreenModel ModelOf(const rt::Screen& screen) {
  ScreenModel model;
  for (int row = 1; row <= rt::kRows; ++row)
    for (int col = 1; col <= rt::kMaxColumns; ++col) model.at(row, col) = {screen.cell(row, col).ch, screen.cell(row, col).attr};
  return model;
}

ScreenModel ModelOfSnapshot(std::string_view txt) {
  const SnapshotText snapshot = ReadSnapshotText(txt);
  ScreenModel model;
  for (size_t r = 0; r < snapshot.rows.size(); ++r)
    for (size_t c = 0; c < snapshot.rows[r].size() && c < rt::kMaxColumns; ++c) {
      const std::string byte = rt::cp437::FromUtf8(snapshot.rows[r][c]).value_or("?");
      model.at(static_cast<int>(r + 1), static_cast<int>(c + 1)).ch = static_cast<uint8_t>(byte.empty() ? ' ' : byte[0]);
    }
  for (size_t r = 0; r < snapshot.attrs.size(); ++r)
    for (size_t c = 0; c < rt::kMaxColumns && 2 * c + 1 < snapshot.attrs[r].size(); ++c)
      model.at(static_cast<int>(r + 1), static_cast<int>(c + 1)).attr =
          static_cast<uint8_t>(std::stoi(snapshot.attrs[r].substr(2 * c, 2), nullptr, 16));
  return model;
}

::testing::AssertionResult SameCells(const ScreenModel& actual, const ScreenModel& expected, int first_row,
                                     int last_row) {
  std::ostringstream diff;
  int differences = 0;
  for (int row = first_row; row <= last_row; ++row) {
    for (int col = 1; col <= rt::kMaxColumns; ++col) {
      const ModelCell& a = actual.at(row, col);
      const ModelCell& e = expected.at(row, col);
      if (a == e) continue;
      if (++differences <= 12) {
        diff << "\n  (" << row << "," << col << "): '" << rt::cp437::ToUtf8(std::string(1, static_cast<char>(a.ch)))
             << "' attr " << std::hex << int(a.attr) << ", expected '"
             << rt::cp437::ToUtf8(std::string(1, static_cast<char>(e.ch))) << "' attr " << int(e.attr) << std::dec;
      }
    }
  }
  if (differences == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differences << " cells differ:" << diff.str();
}

}  // namespace course::testing
