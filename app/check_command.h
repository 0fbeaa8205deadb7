// `course check`: reads a course script and every file it names, and reports what is
// wrong without running anything.
#pragma once
#include <string>

#include "app/command.h"

namespace app {

Command AddCheckCommand(CLI::App& cli);
int CheckCourse(const std::string& course);

}  // namespace app
