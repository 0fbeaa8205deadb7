#include "framework/course_text.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "framework/runtime/cp437.h"
#include "framework/runtime/files.h"
#include "framework/runtime/whole_file.h"

namespace course {
namespace {

// Record numbers are 16-bit: no program reads past record 32767, so no course text
// is longer, and a source line holds at most 40 characters of up to 4 UTF-8 bytes and
// a CR LF. Anything larger is refused before it is read, which keeps memory bounded.
constexpr size_t kMostRecords = 32767;
constexpr size_t kLongestSourceLine = rt::kRecordLength * 4 + 2;

// The file's bytes, refused before they are read when there are more than `most_bytes`.
std::string ReadWholeFile(const std::filesystem::path& path, size_t most_bytes) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
    throw CourseError(path.string() + ": " + ec.message());  // a loop of links, a name too long
  if (!std::filesystem::exists(status)) throw CourseError(path.string() + ": file not found");
  if (!std::filesystem::is_regular_file(status)) throw CourseError(path.string() + ": not a file");
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) throw CourseError(path.string() + ": cannot be read");
  if (size > most_bytes)
    throw CourseError(path.string() + ": larger than course text can be (at most " + std::to_string(kMostRecords) +
                      " records)");
  std::optional<std::string> bytes = rt::ReadWholeFile(path, most_bytes);
  if (!bytes) throw CourseError(path.string() + ": cannot be read");
  return std::move(*bytes);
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

void ParseCourseTextSource(std::string_view text, const std::string& file_name, rt::RecordFile& into) {
  std::string_view rest = WithoutEndOfFileMark(text);
  const bool utf8 = rt::cp437::IsUtf8(rest);
  if (utf8 && rest.starts_with(kByteOrderMark)) rest.remove_prefix(kByteOrderMark.size());
  into.Reserve(static_cast<size_t>(std::count(rest.begin(), rest.end(), '\n')) + 1);
  for (size_t line = 1; !rest.empty(); ++line) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view source_line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (source_line.ends_with('\r')) source_line.remove_suffix(1);
    auto where = [&] { return file_name + ":" + std::to_string(line) + ": "; };
    size_t bad_column = 0;
    auto bytes = utf8 ? rt::cp437::FromUtf8(source_line, &bad_column) : std::string(source_line);
    if (!bytes)
      throw CourseError(where() + "character " + std::to_string(bad_column) + " is not in code page 437");
    if (bytes->size() > rt::kRecordLength)
      throw CourseError(where() + "the line has " + std::to_string(bytes->size()) +
                        " characters; a record holds 40");
    if (line > kMostRecords)
      throw CourseError(where() + "course text holds at most " + std::to_string(kMostRecords) + " records");
    into.Append(*bytes);
  }
}

rt::RecordFile ParseCourseTextSource(std::string_view text, const std::string& file_name) {
  rt::RecordFile records;
  ParseCourseTextSource(text, file_name, records);
  return records;
}

// Record n is bytes 40(n-1) to 40n-1. What follows the last whole record, less a DOS
// end-of-file mark, is one more record, padded with blanks.
void ParseRecordFile(std::string_view bytes, rt::RecordFile& into) {
  const size_t whole = bytes.size() - bytes.size() % rt::kRecordLength;
  const std::string_view tail = WithoutEndOfFileMark(bytes.substr(whole));
  into.Reserve(whole / rt::kRecordLength + 1);
  into.AppendRecords(bytes.substr(0, whole));
  if (!tail.empty()) into.Append(tail);
}

rt::RecordFile ParseRecordFile(std::string_view bytes) {
  rt::RecordFile records;
  ParseRecordFile(bytes, records);
  return records;
}

void ReadCourseText(const std::filesystem::path& path, rt::RecordFile& into) {
  const bool record_file = IsRecordFile(path);
  // A record file may end in a short last record and end-of-file marks.
  const std::string bytes =
      ReadWholeFile(path, record_file ? (kMostRecords + 1) * rt::kRecordLength : kMostRecords * kLongestSourceLine);
  if (record_file)
    ParseRecordFile(bytes, into);
  else
    ParseCourseTextSource(bytes, path.string(), into);
}

rt::RecordFile ReadCourseText(const std::filesystem::path& path) {
  rt::RecordFile records;
  ReadCourseText(path, records);
  return records;
}

std::string JoinRecords(const rt::RecordFile& records) { return std::string(records.bytes()); }

std::string WriteCourseTextSource(const rt::RecordFile& records) {
  std::string source;
  for (size_t i = 0; i < records.size(); ++i) {
    const std::string_view record = records[i];
    const size_t end = record.find_last_not_of(' ');
    source += rt::cp437::ToWritableUtf8(record.substr(0, end == std::string::npos ? 0 : end + 1));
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
