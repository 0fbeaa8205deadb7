// The course text source parser: any bytes give 40-byte records or one CourseError.
#include "framework/course_text.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const rt::RecordFile records = course::ParseCourseTextSource(std::string(fuzz::Bytes(data, size)), "fuzz");
    if (records.bytes().size() != records.size() * rt::kRecordLength) std::abort();
  } catch (const course::CourseError&) {
  }
  return 0;
}
