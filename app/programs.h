// The registry of every program the course command can run.
#pragma once
#include "course_driver/course_script.h"
#include "framework/program.h"

namespace app {

// The names of the lesson programs (the driver not included).
bool IsLessonProgram(const std::string& name);
// Every lesson program and the driver of `course`.
void RegisterPrograms(course::Registry& registry, const course::Course& course);

}  // namespace app
