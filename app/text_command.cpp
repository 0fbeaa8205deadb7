#include "app/text_command.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "framework/course_text.h"
#include "framework/runtime/cp437.h"

namespace app {

int BuildText(const std::string& source, const std::string& out) {
  std::vector<std::string> records;
  try {
    records = course::ReadCourseText(source);
  } catch (const course::CourseError& e) {
    std::cerr << e.what() << '\n';
    return 2;
  }
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << course::JoinRecords(records);
  if (!file) {
    std::cerr << out << ": cannot be written\n";
    return 2;
  }
  std::cout << out << ": " << records.size() << " records of 40 bytes\n";
  return 0;
}

// Each record as "NNNN |text|", the text as UTF-8, so that trailing blanks show.
int DumpText(const std::string& file, int first, int last) {
  std::vector<std::string> records;
  try {
    records = course::ReadCourseText(file);
  } catch (const course::CourseError& e) {
    std::cerr << e.what() << '\n';
    return 2;
  }
  const int count = static_cast<int>(records.size());
  if (last <= 0 || last > count) last = count;
  if (first < 1) first = 1;
  for (int n = first; n <= last; ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "%4d", n);
    std::cout << number << " |" << rt::cp437::ToUtf8(records[static_cast<size_t>(n - 1)]) << "|\n";
  }
  return 0;
}

}  // namespace app
