#include "app/programs.h"

#include "box_page/register.h"
#include "course_driver/course_driver.h"
#include "crossword/register.h"
#include "learner_setup/register.h"
#include "objection_worksheet/register.h"
#include "picture_page/register.h"
#include "process_diagram/register.h"
#include "text_page/register.h"

namespace app {
namespace {

void RegisterLessonPrograms(course::Registry& r) {
  learner_setup::Register(r);  // learner_setup, learner_names, continue_page
  text_page::Register(r);
  box_page::Register(r);
  process_diagram::Register(r);
  picture_page::Register(r);
  objection_worksheet::Register(r);
  crossword::Register(r);
}

}  // namespace

const course::Registry& LessonPrograms() {
  static const course::Registry registry = [] {
    course::Registry r;
    RegisterLessonPrograms(r);
    return r;
  }();
  return registry;
}

bool IsLessonProgram(const std::string& name) { return LessonPrograms().Has(name); }

void RegisterPrograms(course::Registry& registry, const course::Course& course, course::ProgressStore* store) {
  RegisterLessonPrograms(registry);
  course::RegisterCourseDriver(registry, course, store);
}

}  // namespace app
