#include "framework/course_text.h"

#include <fstream>
#include <sstream>

#include "framework/runtime/cp437.h"
#include "framework/runtime/files.h"

namespace course {
namespace {

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CourseError(path.string() + ": cannot be read");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

bool IsRecordFile(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".dat" || ext == ".DAT" || ext == ".rec" || ext == ".REC" || ext == ".bin" ||
         ext == ".BIN";
}

std::vector<std::string> ParseCourseTextSource(const std::string& utf8, const std::string& file_name) {
  std::vector<std::string> records;
  size_t start = 0;
  int line = 0;
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string::npos) end = utf8.size();
    std::string_view text(utf8.data() + start, end - start);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    ++line;
    size_t bad_column = 0;
    auto bytes = rt::cp437::FromUtf8(text, &bad_column);
    const std::string where = file_name + ":" + std::to_string(line) + ": ";
    if (!bytes)
      throw CourseError(where + "character " + std::to_string(bad_column) +
                        " is not in code page 437");
    if (bytes->size() > rt::kRecordLength)
      throw CourseError(where + "the line has " + std::to_string(bytes->size()) +
                        " characters; a record holds 40");
    bytes->resize(rt::kRecordLength, ' ');
    records.push_back(std::move(*bytes));
    start = end + 1;
  }
  return records;
}

std::vector<std::string> ReadCourseText(const std::filesystem::path& path) {
  const std::string bytes = ReadWholeFile(path);
  if (IsRecordFile(path)) {
    if (bytes.size() % rt::kRecordLength != 0)
      throw CourseError(path.string() + ": " + std::to_string(bytes.size()) +
                        " bytes is not a whole number of 40-byte records");
    std::vector<std::string> records;
    for (size_t i = 0; i < bytes.size(); i += rt::kRecordLength)
      records.push_back(bytes.substr(i, rt::kRecordLength));
    return records;
  }
  return ParseCourseTextSource(bytes, path.string());
}

std::string JoinRecords(const std::vector<std::string>& records) {
  std::string bytes;
  for (const auto& r : records) bytes += r;
  return bytes;
}

}  // namespace course
