#include "hosts/browser/page/page_progress.h"

#include <emscripten.h>

#include <utility>

#include "framework/runtime/cp437.h"
#include "hosts/browser/page/page_calls.h"
#include "hosts/browser/page/page_rules.h"

namespace browser {
namespace {

PageProgress* delivering = nullptr;  // the store player_deliver delivers

}  // namespace

PageProgress::PageProgress(bool by_learner_id) : by_learner_id_(by_learner_id) { delivering = this; }

PageProgress::~PageProgress() {
  if (delivering == this) delivering = nullptr;
}

std::optional<std::string> PageProgress::Load(const course::CourseIdentity& course, const course::Text& first_name,
                                              const course::Text& last_name) {
  learner_known_ = true;
  int unreadable = 0;
  const int size = page_progress_load(course.title.c_str(), rt::cp437::ToUtf8(first_name).c_str(),
                                      rt::cp437::ToUtf8(last_name).c_str(), &unreadable);
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  page_progress_read(bytes.data(), size);
  if (unreadable) throw course::UnreadableProgress(rt::cp437::FromUtf8(bytes).value_or(bytes));
  return bytes;
}

void PageProgress::Save(const course::ProgressValue& value) {
  if (!learner_known_) return;
  page_progress_save(value.bytes.data(), static_cast<int>(value.bytes.size()), value.without_screen.data(),
                     static_cast<int>(value.without_screen.size()), value.page, value.pages, value.finished);
}

void PageProgress::Keep(course::Progress progress, int pages) {
  if (!learner_known_) return;
  kept_.push_back({std::move(progress), pages});
  if (kept_.size() == 1) page_progress_kept();
}

void PageProgress::Deliver() {
  std::vector<Kept> kept = std::move(kept_);
  kept_.clear();
  for (const Kept& k : kept) Save(course::MakeProgressValue(k.progress, k.pages));
}

// Another learner's value stays under its entry until this learner's first page
// replaces it; the delivery sets a value the course cannot use aside and says where.
std::string PageProgress::Refuse(const std::string& why, bool set_aside) {
  if (learner_known_ && set_aside) page_progress_refuse(why.c_str());
  return {};
}

}  // namespace browser

EMSCRIPTEN_KEEPALIVE void player_deliver() {
  if (browser::delivering) browser::delivering->Deliver();
}
