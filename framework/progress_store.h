// Where a course's progress is kept between sittings: a file on the desktop, the
// browser's storage, the LMS's suspend data. The driver asks for the value once it
// knows the learner, and hands the store a new one at every hand-off into a page's
// program. A store keeps bytes; it never looks inside them (framework/progress.h).
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "framework/progress.h"

namespace course {

class ProgressStore {
 public:
  virtual ~ProgressStore() = default;
  // The value kept for this course and learner, or nothing when there is none.
  virtual std::optional<std::string> Load(const CourseIdentity& course, const Text& first_name,
                                          const Text& last_name) = 0;
  // Replaces the kept value, whole: a failure leaves the old value as it was.
  virtual void Save(std::string_view bytes) = 0;
  // The kept value cannot be used, for the reason given in one line: the store
  // keeps it aside, where it is not loaded again, and says so where it reports.
  virtual void Refuse(const std::string& why) = 0;
};

}  // namespace course
