#include "hosts/browser/page/page_record.h"

#include "framework/runtime/cp437.h"
#include "hosts/browser/page/page_calls.h"

namespace browser {

void PageRecord::OnInteraction(const course::Interaction& i) {
  progress_.Deliver();
  using Interaction = course::Interaction;
  const char* type = i.type == Interaction::Type::Short ? "short" : "free-text";
  const char* result = i.result == Interaction::Result::Correct     ? "correct"
                       : i.result == Interaction::Result::Incorrect ? "incorrect"
                                                                    : "";
  page_interaction(i.id.c_str(), type, rt::cp437::ToUtf8(i.question).c_str(), rt::cp437::ToUtf8(i.response).c_str(),
                   rt::cp437::ToUtf8(i.correct_response).c_str(), result);
}

void PageRecord::OnCourseEnd(course::CourseEnd end) {
  progress_.Deliver();
  page_course_end(end == course::CourseEnd::Finished ? "finished" : "left");
}

}  // namespace browser
