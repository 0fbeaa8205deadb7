#include "hosts/browser/page/page_progress.h"

#include "framework/runtime/cp437.h"
#include "hosts/browser/page/page_calls.h"

namespace browser {

std::string ProgressKey(const std::string& title, const course::Text& first_name, const course::Text& last_name) {
  return title + "\n" + rt::cp437::ToUtf8(first_name) + "\n" + rt::cp437::ToUtf8(last_name);
}

std::optional<std::string> PageProgress::Load(const course::CourseIdentity& course, const course::Text& first_name,
                                              const course::Text& last_name) {
  key_ = ProgressKey(course.title, first_name, last_name);
  course_ = course;
  const int size = page_progress_size(key_.c_str());
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  page_progress_read(bytes.data(), size);
  return bytes;
}

void PageProgress::Save(std::string_view bytes) {
  if (key_.empty()) return;
  const course::ProgressReading reading = course::RestoreProgress(bytes, course_);
  const int page = reading.ok() ? reading.progress.page : 0;
  const bool finished = reading.ok() && reading.progress.finished;
  const std::string small = reading.ok() ? course::MakeProgress(course::WithoutScreen(reading.progress)) : "";
  page_progress_save(key_.c_str(), bytes.data(), static_cast<int>(bytes.size()), page, pages_, finished,
                     small.data(), static_cast<int>(small.size()));
}

void PageProgress::Refuse(const std::string& why) {
  if (!key_.empty()) page_progress_refuse(key_.c_str(), why.c_str());
}

}  // namespace browser
