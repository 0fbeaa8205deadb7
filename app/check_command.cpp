#include "app/check_command.h"

#include <iostream>

#include "app/programs.h"
#include "framework/course_text.h"

namespace app {

int CheckCourse(const std::string& path) {
  try {
    const course::Course c = course::LoadCourse(path, IsLessonProgram);
    std::cout << c.script.string() << ": " << c.pages.size() << " pages, " << c.records.size()
              << " course text records, logo " << c.logo.size() << " bytes: ok\n";
    return 0;
  } catch (const course::CourseError& e) {
    std::cerr << e.what() << '\n';
    return 2;
  }
}

}  // namespace app
