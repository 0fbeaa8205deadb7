// `course check`: reads a course script and every file it names, and reports what is
// wrong without running anything.
#pragma once
#include <string>

namespace app {

int CheckCourse(const std::string& course);

}  // namespace app
