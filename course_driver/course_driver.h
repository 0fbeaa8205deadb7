// The course driver: a program in the same registry as the lesson programs. Every page
// it starts hands control back to it; it then handles a quit request, shows the
// continue prompt for the page that will wait, sets the next page's fields and starts
// its program. At the end of the script it shows a closing screen and ends the run.
#pragma once
#include <optional>
#include <string>

#include "course_driver/course_script.h"
#include "framework/program.h"

namespace course {

inline constexpr const char* kDriverProgram = "course_driver";

class CourseDriver : public Program {
 public:
  // `programs` tells how the page's program begins (Registry::StartsWaiting).
  CourseDriver(Context context, const Course& course, const Registry& programs)
      : Program(context), course_(course), programs_(programs) {}
  std::optional<std::string> Run() override;

 private:
  std::string StartPage(const PageSpec& page);
  void FinishLastPage();
  void ShowContinuePrompt();
  void ShowClosingScreen(bool quit);

  const Course& course_;
  const Registry& programs_;
  float KeepWaiting = 0;
};

// The learner's details the script did not give, asked on a text screen (sign_on.cpp).
void SignOn(rt::Machine& pc, CourseState& state, const std::string& title_utf8);
bool NeedsSignOn(const CourseState& state);

// The driver, which asks `registry` how each page's program begins.
void RegisterCourseDriver(Registry& registry, const Course& course);

}  // namespace course
