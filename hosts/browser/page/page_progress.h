// The learner's progress in the browser: kept by the page's delivery (player.js's
// `storage`: the browser's local storage, an LMS's data, or one the page was given),
// one value a course and learner. The delivery names where it keeps it from the
// course's title and the learner's names, and is told with each value what the driver
// knows of it (the page reached, the script's pages, whether the course is finished,
// the value without the screen). The value itself is checked by the driver
// (framework/progress.h): progress of another course, or of this course changed since,
// is refused there. The progress the driver keeps at a hand-off is made into its value
// a moment later, once the page has shown the screen the key led to (the page calls
// player_deliver after its next frame, and when it is hidden or closed): the sign-on's
// last key hands off into three pages before the first that waits, and the learner
// sees that page first. The values go to the delivery in the order kept, and all of
// them before anything more of the learner's record (Deliver).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/progress_store.h"

namespace browser {

class PageProgress : public course::ProgressStore {
 public:
  // `by_learner_id`: the delivery is an LMS's, which knows the learner by its id.
  // player_deliver goes to the one made last.
  explicit PageProgress(bool by_learner_id = false);
  ~PageProgress() override;
  std::optional<std::string> Load(const course::CourseIdentity& course, const course::Text& first_name,
                                  const course::Text& last_name) override;
  void Save(const course::ProgressValue& value) override;
  void Keep(course::Progress progress, int pages) override;
  // Makes and saves each progress kept since the last time, in order.
  void Deliver();
  std::string Refuse(const std::string& why, bool set_aside) override;
  bool KnowsLearner() const override { return by_learner_id_; }

 private:
  bool by_learner_id_;
  bool learner_known_ = false;  // a value is kept only once the learner is known
  struct Kept {
    course::Progress progress;
    int pages = 0;
  };
  std::vector<Kept> kept_;
};

}  // namespace browser
