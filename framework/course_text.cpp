#include "framework/course_text.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "framework/runtime/cp437.h"
#include "framework/runtime/files.h"

namespace course {
namespace {

// Record numbers are 16-bit: no program reads past record 32767, so no course text
// is longer, and a source line holds at most 40 characters of up to 4 UTF-8 bytes and
// a CR LF. Anything larger is refused before it is read, which keeps memory bounded.
constexpr size_t kMostRecords = 32767;
constexpr size_t kLongestSourceLine = rt::kRecordLength * 4 + 2;

std::string ReadWholeFile(const std::filesystem::path& path, size_t most_bytes) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
    throw CourseError(path.string() + ": " + ec.message());  // a loop of links, a name too long
  if (!std::filesystem::exists(status)) throw CourseError(path.string() + ": file not found");
  if (!std::filesystem::is_regular_file(status)) throw CourseError(path.string() + ": not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CourseError(path.string() + ": cannot be read");
  std::string bytes(most_bytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (bytes.size() > most_bytes)
    throw CourseError(path.string() + ": larger than course text can be (at most " + std::to_string(kMostRecords) +
                      " records)");
  return bytes;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kEndOfFile = 26;

// The text without the DOS end-of-file marks at its end.
std::string_view WithoutEndOfFileMark(std::string_view text) {
  while (text.ends_with(kEndOfFile)) text.remove_suffix(1);
  return text;
}

}  // namespace

bool IsRecordFile(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".dat" || ext == ".DAT" || ext == ".rec" || ext == ".REC" || ext == ".bin" ||
         ext == ".BIN";
}

std::vector<std::string> ParseCourseTextSource(const std::string& text, const std::string& file_name) {
  std::string_view rest = WithoutEndOfFileMark(text);
  const bool utf8 = rt::cp437::IsUtf8(rest);
  if (utf8 && rest.starts_with(kByteOrderMark)) rest.remove_prefix(kByteOrderMark.size());
  std::vector<std::string> records;
  for (int line = 1; !rest.empty(); ++line) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view source_line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (source_line.ends_with('\r')) source_line.remove_suffix(1);
    const std::string where = file_name + ":" + std::to_string(line) + ": ";
    size_t bad_column = 0;
    auto bytes = utf8 ? rt::cp437::FromUtf8(source_line, &bad_column) : std::string(source_line);
    if (!bytes)
      throw CourseError(where + "character " + std::to_string(bad_column) + " is not in code page 437");
    if (bytes->size() > rt::kRecordLength)
      throw CourseError(where + "the line has " + std::to_string(bytes->size()) +
                        " characters; a record holds 40");
    if (records.size() == kMostRecords)
      throw CourseError(where + "course text holds at most " + std::to_string(kMostRecords) + " records");
    bytes->resize(rt::kRecordLength, ' ');
    records.push_back(std::move(*bytes));
  }
  return records;
}

// Record n is bytes 40(n-1) to 40n-1. What follows the last whole record, less a DOS
// end-of-file mark, is one more record, padded with blanks.
std::vector<std::string> ParseRecordFile(const std::string& bytes) {
  const size_t whole = bytes.size() - bytes.size() % rt::kRecordLength;
  std::string_view tail = WithoutEndOfFileMark(std::string_view(bytes).substr(whole));
  std::vector<std::string> records;
  records.reserve(whole / rt::kRecordLength + 1);
  for (size_t i = 0; i < whole; i += rt::kRecordLength) records.push_back(bytes.substr(i, rt::kRecordLength));
  if (!tail.empty()) {
    records.emplace_back(tail);
    records.back().resize(rt::kRecordLength, ' ');
  }
  return records;
}

std::vector<std::string> ReadCourseText(const std::filesystem::path& path) {
  const bool record_file = IsRecordFile(path);
  // A record file may end in a short last record and end-of-file marks.
  const std::string bytes =
      ReadWholeFile(path, record_file ? (kMostRecords + 1) * rt::kRecordLength : kMostRecords * kLongestSourceLine);
  return record_file ? ParseRecordFile(bytes) : ParseCourseTextSource(bytes, path.string());
}

std::string JoinRecords(const std::vector<std::string>& records) {
  std::string bytes;
  for (const auto& r : records) bytes += r;
  return bytes;
}

std::string WriteCourseTextSource(const std::vector<std::string>& records) {
  std::string source;
  for (const auto& record : records) {
    const size_t end = record.find_last_not_of(' ');
    source += rt::cp437::ToWritableUtf8(std::string_view(record).substr(0, end == std::string::npos ? 0 : end + 1));
    source += '\n';
  }
  return source;
}

std::optional<TextOrigin> FindOrigin(const std::vector<TextSpan>& spans, int record) {
  const auto span = std::upper_bound(spans.begin(), spans.end(), record,
                                     [](int r, const TextSpan& t) { return r < t.first; });
  if (span == spans.begin() || record > std::prev(span)->last()) return std::nullopt;
  const TextSpan& s = *std::prev(span);
  return TextOrigin{s.file, s.record_file, record - s.first + 1};
}

std::string ToString(const TextOrigin& origin) {
  return origin.file.string() + (origin.record_file ? ":record " : ":") + std::to_string(origin.number);
}

}  // namespace course
