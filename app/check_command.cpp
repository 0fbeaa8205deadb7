#include "app/check_command.h"

#include <iostream>

#include "app/programs.h"
#include "framework/course_text.h"

namespace app {

Command AddCheckCommand(CLI::App& cli) {
  auto course = std::make_shared<std::string>("courses/demo");
  auto* check = cli.add_subcommand("check", "Check a course script and every file it names");
  check->add_option("course", *course, "A course.toml or its folder")->capture_default_str();
  return {check, [course] { return CheckCourse(*course); }};
}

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
