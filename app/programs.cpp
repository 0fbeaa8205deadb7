#include "app/programs.h"

#include "course_driver/course_driver.h"
#if __has_include("learner_setup/register.h")
#include "learner_setup/register.h"
#endif
#if __has_include("text_page/register.h")
#include "text_page/register.h"
#endif
#if __has_include("box_page/register.h")
#include "box_page/register.h"
#endif
#if __has_include("process_diagram/register.h")
#include "process_diagram/register.h"
#endif
#if __has_include("picture_page/register.h")
#include "picture_page/register.h"
#endif
#if __has_include("objection_worksheet/register.h")
#include "objection_worksheet/register.h"
#endif
#if __has_include("crossword/register.h")
#include "crossword/register.h"
#endif

namespace app {
namespace {

void RegisterLessonPrograms(course::Registry& r) {
#if __has_include("learner_setup/register.h")
  learner_setup::Register(r);
#endif
#if __has_include("text_page/register.h")
  text_page::Register(r);
#endif
#if __has_include("box_page/register.h")
  box_page::Register(r);
#endif
#if __has_include("process_diagram/register.h")
  process_diagram::Register(r);
#endif
#if __has_include("picture_page/register.h")
  picture_page::Register(r);
#endif
#if __has_include("objection_worksheet/register.h")
  objection_worksheet::Register(r);
#endif
#if __has_include("crossword/register.h")
  crossword::Register(r);
#endif
}

}  // namespace

bool IsLessonProgram(const std::string& name) {
  static const course::Registry registry = [] {
    course::Registry r;
    RegisterLessonPrograms(r);
    return r;
  }();
  return registry.Has(name);
}

void RegisterPrograms(course::Registry& registry, const course::Course& course) {
  RegisterLessonPrograms(registry);
  course::RegisterCourseDriver(registry, course);
}

}  // namespace app
