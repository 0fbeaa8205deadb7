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
  CourseDriver(Context context, const Course& course) : Program(context), course_(course) {}
  std::optional<std::string> Run() override;

 private:
  std::string StartPage(const PageSpec& page);
  bool PageWillWait(const std::string& program) const;
  void FinishLastPage();
  void ShowContinuePrompt();
  void ShowClosingScreen(bool quit);

  const Course& course_;
  float KeepWaiting = 0;
};

// The learner's details the script did not give, asked on a text screen (sign_on.cpp).
void SignOn(rt::Machine& pc, CourseState& state, const std::string& title_utf8);
bool NeedsSignOn(const CourseState& state);

void RegisterCourseDriver(Registry& registry, const Course& course);

}  // namespace course
