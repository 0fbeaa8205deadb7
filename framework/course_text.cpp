#include "framework/course_text.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "framework/runtime/cp437.h"
#include "framework/runtime/files.h"

namespace course {
namespace {

// A source line holds at most `columns` characters (40, or 80 in a wide file) of up to
// 4 UTF-8 bytes and a CR LF; a longer line is an error however it is read, so no more
// of it is kept. Files are read through a stream, a record or a line at a time: memory
// does not grow with the file.
size_t LongestSourceLine(int columns) { return static_cast<size_t>(columns) * 4 + 2; }

// The file opened for reading; what is missing, a folder or a device is refused.
std::ifstream OpenRegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
    throw CourseError(path.string() + ": " + ec.message());  // a loop of links, a name too long
  if (!std::filesystem::exists(status)) throw CourseError(path.string() + ": file not found");
  if (!std::filesystem::is_regular_file(status)) throw CourseError(path.string() + ": not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CourseError(path.string() + ": cannot be read");
  return in;
}

TextReadWatcher& Watcher() {
  static TextReadWatcher watcher;
  return watcher;
}

// A pass over a file that tells the watcher how far it has come; a pass over text in
// memory, or with no watcher, tells nobody.
class Pass {
 public:
  Pass() = default;
  Pass(const std::filesystem::path& file, uintmax_t size, const char* name) : file_(&file), size_(size), name_(name) {}
  // `steps` lines or records further on: the watcher is told every 65,536. Inlined, so
  // that a step is no call (in the browser player each would go out through a JS
  // wrapper, as a call that may throw).
  [[gnu::always_inline]] void Step(std::istream& in, size_t steps = 1) {
    const size_t before = steps_;
    steps_ += steps;
    if (file_ && before >> 16 != steps_ >> 16) Tell(in);
  }

 private:
  void Tell(std::istream& in) const {
    if (!Watcher()) return;
    const auto at = in.tellg();
    Watcher()({*file_, name_, at < 0 ? 0 : static_cast<uintmax_t>(at), size_});
  }

  const std::filesystem::path* file_ = nullptr;
  uintmax_t size_ = 0;
  const char* name_ = "";
  size_t steps_ = 0;
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kEndOfFile = 26;

// The text without the DOS end-of-file marks at its end.
std::string_view WithoutEndOfFileMark(std::string_view text) {
  while (text.ends_with(kEndOfFile)) text.remove_suffix(1);
  return text;
}


// One line of a source without its '\n'. Only its first `longest` + 1 bytes are kept;
// `bytes` and `lead_bytes` (the bytes that start a UTF-8 character) count all of it.
struct SourceLine {
  explicit SourceLine(int columns) : longest(LongestSourceLine(columns)) {}
  size_t longest;
  std::string kept;
  size_t bytes = 0, lead_bytes = 0;
  bool ends_in_cr = false, last = false;  // last: no '\n' ends it, the file does
  bool cut() const { return bytes > kept.size(); }
};

// The next line of `in`, or false at the end of the file. The kept bytes are written
// into room made once a line, not appended one by one: in the browser player each
// append would be a call through emscripten's exception wrapper.
bool ReadLine(std::streambuf& in, SourceLine& line) {
  line.kept.resize(line.longest + 1);
  size_t kept = 0;
  line.bytes = line.lead_bytes = 0;
  int c;
  while ((c = in.sbumpc()) != std::char_traits<char>::eof() && c != '\n') {
    if (kept <= line.longest) line.kept[kept++] = static_cast<char>(c);
    ++line.bytes;
    if ((c & 0xC0) != 0x80) ++line.lead_bytes;
    line.ends_in_cr = c == '\r';
  }
  line.kept.resize(kept);
  line.last = c == std::char_traits<char>::eof();
  return !(line.last && line.bytes == 0);
}

// Whether the source is UTF-8, and its number of lines: a first pass, after which `in`
// is back at its start. A line too long to be a record, which is only partly kept,
// does not take part in the decision.
struct SourceShape {
  bool utf8 = true;
  size_t lines = 0;
};
SourceShape ScanSource(std::istream& in, int columns, Pass pass = {}) {
  SourceShape shape;
  SourceLine line(columns);
  while (ReadLine(*in.rdbuf(), line)) {
    if (!line.cut()) shape.utf8 = shape.utf8 && rt::cp437::IsUtf8(line.kept);
    ++shape.lines;
    pass.Step(in);
  }
  in.clear();
  in.seekg(0);
  return shape;
}

// Every fault of a source is reported at once, a line each, so that an author mends
// them in one go; a file that is nothing like a source (a binary file named .txt) still
// gives a message of bounded size. After the first fault the lines are only looked at:
// no record is handed on whose number the faulty line would shift.
constexpr size_t kFaultsListed = 100;

class SourceFaults {
 public:
  explicit SourceFaults(const std::string& file_name) : file_(file_name) {}
  void Add(size_t line, const std::string& what) {
    if (++count_ <= kFaultsListed) text_ += (text_.empty() ? "" : "\n") + file_ + ":" + std::to_string(line) + ": " + what;
  }
  void ThrowAny() const {
    if (count_ == 0) return;
    std::string text = text_;
    if (count_ > kFaultsListed) text += "\n" + file_ + ": and " + std::to_string(count_ - kFaultsListed) + " more faulty lines";
    throw CourseError(text);
  }

 private:
  std::string file_, text_;
  size_t count_ = 0;
};

// What a line too long for its file holds past its last column.
std::string PastTheLine(const std::string& bytes, int columns) {
  return " (\"" + rt::cp437::ToUtf8(bytes.substr(static_cast<size_t>(columns))) + "\" does not fit)";
}

// Each line of the source as `columns` / 40 records: a line of a wide file is its first
// 40 characters and the rest, padded with blanks.
void ForEachSourceRecord(std::istream& in, const SourceShape& shape, const std::string& file_name, int columns,
                         const RecordVisitor& visit, Pass pass = {}) {
  SourceFaults faults(file_name);
  bool visiting = true;
  SourceLine line(columns);
  const size_t width = static_cast<size_t>(columns);
  for (size_t number = 1; ReadLine(*in.rdbuf(), line); ++number) {
    pass.Step(in);
    std::string_view source_line = line.kept;
    if (line.last && !line.cut()) source_line = WithoutEndOfFileMark(source_line);
    if (number == 1 && shape.utf8 && source_line.starts_with(kByteOrderMark))
      source_line.remove_prefix(kByteOrderMark.size());
    if (line.last && source_line.empty()) break;
    if (source_line.ends_with('\r')) source_line.remove_suffix(1);
    auto too_long = [columns](size_t characters) {
      return "the line has " + std::to_string(characters) + " characters; " +
             (columns == kRecordColumns ? std::string("a record holds 40")
                                        : "a line of this file holds " + std::to_string(columns));
    };
    const auto fault = [&](const std::string& what) {
      faults.Add(number, what);
      visiting = false;
    };
    if (line.cut()) {
      fault(too_long((shape.utf8 ? line.lead_bytes : line.bytes) - (line.ends_in_cr ? 1 : 0)));
      continue;
    }
    size_t bad_column = 0;
    auto bytes = shape.utf8 ? rt::cp437::FromUtf8(source_line, &bad_column) : std::string(source_line);
    if (!bytes) {
      fault("character " + std::to_string(bad_column) + " is not in code page 437");
      continue;
    }
    if (bytes->size() > width) {
      fault(too_long(bytes->size()) + PastTheLine(*bytes, columns));
      continue;
    }
    bytes->append(width - bytes->size(), ' ');
    for (size_t at = 0; visiting && at < width; at += rt::kRecordLength)
      if (!visit(std::string_view(bytes->data() + at, rt::kRecordLength))) return;
  }
  faults.ThrowAny();
}

// Record n is bytes 40(n-1) to 40n-1. What follows the last whole record, less a DOS
// end-of-file mark, is one more record, padded with blanks.
void ForEachRecordFileRecord(std::istream& in, const RecordVisitor& visit, Pass pass = {}) {
  std::string block(rt::kRecordLength * 1024, '\0');
  for (;;) {
    pass.Step(in, 1024);
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const auto got = static_cast<size_t>(in.gcount());
    const size_t whole = got - got % rt::kRecordLength;
    for (size_t at = 0; at < whole; at += rt::kRecordLength)
      if (!visit(std::string_view(block).substr(at, rt::kRecordLength))) return;
    if (got == block.size()) continue;
    std::string tail(WithoutEndOfFileMark(std::string_view(block).substr(whole, got - whole)));
    if (!tail.empty()) visit(tail.append(rt::kRecordLength - tail.size(), ' '));
    return;
  }
}

// Every record of the file in turn to `visit`; `reserve` is told first how many there are
// at most.
void VisitCourseText(const std::filesystem::path& path, int columns, const RecordVisitor& visit,
                     const std::function<void(size_t)>& reserve) {
  std::ifstream in = OpenRegularFile(path);
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (IsRecordFile(path)) {
    if (!ec) reserve(static_cast<size_t>(size) / rt::kRecordLength + 1);
    ForEachRecordFileRecord(in, visit, Pass(path, size, "reading its records"));
  } else {
    const SourceShape shape = ScanSource(in, columns, Pass(path, size, "looking at its lines"));
    reserve(shape.lines * RecordsALine(columns));
    ForEachSourceRecord(in, shape, path.string(), columns, visit, Pass(path, size, "reading its records"));
  }
  if (in.bad()) throw CourseError(path.string() + ": cannot be read");
}

}  // namespace

void WatchCourseTextReads(TextReadWatcher watcher) { Watcher() = std::move(watcher); }

bool IsRecordFile(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".dat" || ext == ".DAT" || ext == ".rec" || ext == ".REC" || ext == ".bin" ||
         ext == ".BIN";
}

void ParseCourseTextSource(std::string_view text, const std::string& file_name, rt::RecordFile& into, int columns) {
  std::istringstream in{std::string(text)};
  const SourceShape shape = ScanSource(in, columns);
  into.Reserve(shape.lines * RecordsALine(columns));
  ForEachSourceRecord(in, shape, file_name, columns,
                      [&into](std::string_view r) { return into.AppendRecords(r), true; });
}

rt::RecordFile ParseCourseTextSource(std::string_view text, const std::string& file_name, int columns) {
  rt::RecordFile records;
  ParseCourseTextSource(text, file_name, records, columns);
  return records;
}

void ParseRecordFile(std::string_view bytes, rt::RecordFile& into) {
  std::istringstream in{std::string(bytes)};
  into.Reserve(bytes.size() / rt::kRecordLength + 1);
  ForEachRecordFileRecord(in, [&into](std::string_view r) { return into.AppendRecords(r), true; });
}

rt::RecordFile ParseRecordFile(std::string_view bytes) {
  rt::RecordFile records;
  ParseRecordFile(bytes, records);
  return records;
}

void ReadCourseText(const std::filesystem::path& path, rt::RecordFile& into, int columns) {
  VisitCourseText(
      path, columns, [&into](std::string_view r) { return into.AppendRecords(r), true; },
      [&into](size_t records) { into.Reserve(records); });
}

rt::RecordFile ReadCourseText(const std::filesystem::path& path, int columns) {
  rt::RecordFile records;
  ReadCourseText(path, records, columns);
  return records;
}

void ForEachCourseTextRecord(const std::filesystem::path& path, const RecordVisitor& visit, int columns) {
  VisitCourseText(path, columns, visit, [](size_t) {});
}

std::string JoinRecords(const rt::RecordFile& records) { return std::string(records.bytes()); }

std::string WriteCourseTextSource(const rt::RecordFile& records, int columns) {
  std::string source;
  const size_t per_line = RecordsALine(columns);
  for (size_t i = 0; i < records.size(); i += per_line) {
    std::string line;
    for (size_t r = i; r < std::min(records.size(), i + per_line); ++r) line += records[r];
    const size_t end = line.find_last_not_of(' ');
    source += rt::cp437::ToWritableUtf8(std::string_view(line).substr(0, end == std::string::npos ? 0 : end + 1));
    source += '\n';
  }
  return source;
}

std::optional<TextOrigin> FindOrigin(const std::vector<TextSpan>& spans, int record) {
  const auto span = std::upper_bound(spans.begin(), spans.end(), record,
                                     [](int r, const TextSpan& t) { return r < t.first; });
  if (span == spans.begin() || record > std::prev(span)->last()) return std::nullopt;
  const TextSpan& s = *std::prev(span);
  const int per_line = static_cast<int>(RecordsALine(s.columns)), index = record - s.first;
  return TextOrigin{s.file, s.record_file, index / per_line + 1, index % per_line * kRecordColumns + 1};
}

std::string ToString(const TextOrigin& origin) {
  return origin.file.string() + (origin.record_file ? ":record " : ":") + std::to_string(origin.number) +
         (origin.column > 1 ? ":" + std::to_string(origin.column) : "");
}

}  // namespace course
