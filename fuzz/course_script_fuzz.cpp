// The course script loader: any course.toml, beside the demo course's text and disk,
// is read or refused with one CourseError, and a read course fills the block.
#include <fstream>

#include "course_driver/course_script.h"
#include "framework/runtime/machine.h"
#include "fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

// The demo course's folders, copied once, so that a script may name its files.
const fs::path& CourseFolder() {
  static const fs::path folder = [] {
    const fs::path demo = fs::path(COURSE_SOURCE_DIR) / "courses/demo";
    for (const char* part : {"text", "disk"})
      fs::copy(demo / part, fuzz::TempFolder() / part, fs::copy_options::recursive);
    return fuzz::TempFolder();
  }();
  return folder;
}

bool KnownProgram(const std::string& name) {
  for (const char* program : {"objection_worksheet", "crossword", "process_diagram", "text_page", "box_page",
                              "picture_page", "learner_setup", "learner_names", "continue_page"})
    if (name == program) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path script = CourseFolder() / "course.toml";
  {
    std::ofstream out(script, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  course::Course course;
  try {
    course = course::LoadCourse(script, KnownProgram);
  } catch (const course::CourseError&) {
    return 0;
  }
  fuzz::NoKeysHost host;
  rt::Machine pc(host);
  course::CourseState state;
  try {
    course::PrepareCourse(course, pc, state);
    for (const course::PageSpec& page : course.pages)
      for (const course::FieldSetting& field : page.fields) field.apply(state);
  } catch (const rt::RuntimeError&) {
  }
  return 0;
}
