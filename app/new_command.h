// `course new DIR`: writes a small course to start from, one page of each lesson
// program with its text, images, routine file and walkthrough.
#pragma once
#include <string>

#include "app/command.h"

namespace app {

Command AddNewCommand(CLI::App& cli);
// 0 when written; 2 when DIR exists and is not empty, or cannot be written.
int NewCourse(const std::string& folder);

}  // namespace app
