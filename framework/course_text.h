// The course text file: fixed records of 40 characters, read by number from file 1.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/course_state.h"
#include "framework/runtime/files.h"

namespace course {

// A bad course file: the message names the file, the line and what is wrong.
class CourseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a course text file: a file of 40-byte records (a name ending in .dat, .rec or
// .bin), or else a UTF-8 source with one record a line, converted to code page 437 and
// padded with blanks. Every source line is a record; a line longer than 40 characters or with a
// character code page 437 lacks is a CourseError naming the file and the line.
std::vector<std::string> ReadCourseText(const std::filesystem::path& path);
std::vector<std::string> ParseCourseTextSource(const std::string& utf8, const std::string& file_name);
bool IsRecordFile(const std::filesystem::path& path);

// The records as one file of 40-byte records.
std::string JoinRecords(const std::vector<std::string>& records);

}  // namespace course
