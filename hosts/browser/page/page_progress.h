// The learner's progress in the browser: the page's storage object (player.js's
// `storage`, the browser's local storage unless the page was given another) keeps the
// bytes, one entry a course and learner, named by the course's title and the
// learner's names. With each value the page learns the page reached and the same
// value without the screen, for a storage with little room (an LMS's suspend data).
// The value itself is checked by the driver (framework/progress.h):
// progress of another course, or of this course changed since, is refused there.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "framework/progress_store.h"

namespace browser {

class PageProgress : public course::ProgressStore {
 public:
  explicit PageProgress(int pages) : pages_(pages) {}
  std::optional<std::string> Load(const course::CourseIdentity& course, const course::Text& first_name,
                                  const course::Text& last_name) override;
  void Save(std::string_view bytes) override;
  void Refuse(const std::string& why) override;

 private:
  std::string key_;  // the entry of this course and learner, once the learner is known
  course::CourseIdentity course_;
  int pages_;        // the script's pages, for how far the learner is
};

// The entry's name: the course's title and the learner's names (UTF-8), each on its own.
std::string ProgressKey(const std::string& title, const course::Text& first_name, const course::Text& last_name);

}  // namespace browser
