// The learner's progress in the driver: found once the learner's names are known (or,
// in a store that knows the learner by an id, before them),
// offered back on a screen of its own before any page, and kept at every hand-off
// into a page's program (the page a resume goes on with included) and, marked
// finished, at the end of the course.
#include "course_driver/course_driver.h"

#include <utility>

#include "framework/runtime/cp437.h"
#include "framework/runtime/errors.h"
#include "framework/runtime/machine.h"
#include "framework/runtime/nearest_letters.h"
#include "framework/text_value.h"

namespace course {
namespace {

// One key: small letters as capitals; an extended key is read whole and gives 0.
uint8_t ReadChoiceKey(rt::Machine& pc) {
  auto key = static_cast<uint8_t>(pc.ReadKeys(1)[0]);
  if (key == 0) pc.ReadKeys(1);
  return key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 32) : key;
}

// A line of the store's (UTF-8, perhaps with a file's name) as code page 437, with the
// nearest letters it has; any other character shows as "?".
Text ScreenText(const std::string& utf8) {
  if (std::optional<std::string> text = rt::cp437::NearestFromUtf8(utf8)) return *text;
  Text text;
  for (size_t i = 0; i < utf8.size(); i += rt::cp437::Utf8CharacterLength(utf8, i)) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    text += byte >= 32 && byte < 127 ? static_cast<char>(byte) : '?';
  }
  return text;
}

}  // namespace

// The names first, then the saved progress; the rest of the sign-on only when the
// learner starts afresh. A store that knows the learner by an id of its own (an LMS's
// learner id) finds the progress without the names, before the sign-on: the names the
// learner gave in an earlier sitting come back with it wherever nothing else gives them.
std::optional<std::string> CourseDriver::SignOnOrResume() {
  SignOn sign_on(pc, state, course_.title);
  std::optional<Progress> kept;
  if (store_ && store_->KnowsLearner()) {
    kept = FindProgress();
    if (kept && state.PersonFirstName.empty()) state.PersonFirstName = kept->owner.first;
    if (kept && state.PersonLastName.empty()) state.PersonLastName = kept->owner.last;
  }
  sign_on.AskNames();
  learner_ = {state.PersonFirstName, state.PersonLastName};
  if (store_ && !store_->KnowsLearner()) kept = FindProgress();
  if (kept) {
    if (std::optional<std::string> program = Resume(*kept)) return program;
  }
  if (screen_shown_) sign_on.Hide();
  if (NeedsSignOn(state)) sign_on.AskDetails();
  return std::nullopt;
}

// The progress kept for the learner, whole and checked; nothing when there is none or
// it cannot be used (it is then refused, with its reason on the screen). A place
// another run has open ends this run; one that cannot be used keeps nothing (the store
// keeps none), and the learner is told either way.
std::optional<Progress> CourseDriver::FindProgress() {
  std::optional<std::string> bytes;
  try {
    bytes = store_->Load(course_.identity, state.PersonFirstName, state.PersonLastName);
  } catch (const UnreadableProgress& e) {
    RefuseProgress(e.what(), true);
    return std::nullopt;
  } catch (const ProgressUnavailable& unavailable) {
    if (unavailable.open_elsewhere) {
      ShowNotice(unavailable.why, "", "Press any key to close.");
      throw rt::RunEnded{"open"};
    }
    ShowNotice(unavailable.why, "", "Press any key to go on.");
    return std::nullopt;
  }
  if (!bytes) return std::nullopt;
  ProgressReading reading = RestoreProgress(*bytes, course_.identity);
  const Progress& saved = reading.progress;
  // The page must be one of this script's, and the one the block says was started.
  if (reading.ok() && (saved.page < 1 || saved.page > static_cast<int>(course_.pages.size()) ||
                       saved.state.DriverPage != static_cast<float>(saved.page)))
    reading.fault = ProgressFault::Damaged;
  if (!reading.ok()) {
    RefuseProgress(FaultMessage(reading.fault), true);
    return std::nullopt;
  }
  // Whose it is: the names it was looked for by, whatever a page left in its block.
  if (!store_->KnowsLearner() && !(saved.owner == learner_)) {
    RefuseProgress("The saved progress is another learner's.", false);
    return std::nullopt;
  }
  return reading.progress;
}

// The program of the page the learner left, with the block, the screen and the low
// memory put back as they were at its hand-off; nothing when the course was finished
// or the learner starts from the beginning.
std::optional<std::string> CourseDriver::Resume(const Progress& saved) {
  if (saved.finished || !AskToContinue(saved)) return std::nullopt;
  ApplyProgress(saved, pc, state);
  pc.host().ContinueClock(saved.clock_us);
  KeepProgress(false);  // the hand-off into the page it goes on with, as every other
  return course_.pages[static_cast<size_t>(saved.page - 1)].program;
}

bool CourseDriver::AskToContinue(const Progress& progress) {
  DrawDriverScreen(pc, rt::cp437::FromUtf8(course_.title).value_or(""));
  screen_shown_ = true;
  PrintCentred(pc, 7, "Welcome back, " + state.PersonFirstName + " " + state.PersonLastName + ".");
  PrintCentred(pc, 9, "You had reached page " + Digits(progress.page) + " of " +
                          Digits(static_cast<long>(course_.pages.size())) + ".");
  pc.SetColours(14, 1);
  PrintCentred(pc, 13, "Press Y to continue where you left off, or N to start from the beginning.");
  for (;;) {
    const uint8_t key = ReadChoiceKey(pc);
    if (key == 'Y') return true;
    if (key == 'N') return false;
    pc.Beep();
  }
}

// The reason in one line, on the screen and where the store reports, and what became
// of the value; the course starts from the beginning.
void CourseDriver::RefuseProgress(const std::string& why, bool set_aside) {
  const std::string kept = store_->Refuse(why, set_aside);
  ShowNotice(why, kept, "Press any key to start from the beginning.");
}

// The driver's screen with a reason, a line more from the store when there is one,
// and the key to press, until a key.
void CourseDriver::ShowNotice(const Text& why, const std::string& more, const std::string& key) {
  DrawDriverScreen(pc, rt::cp437::FromUtf8(course_.title).value_or(""));
  screen_shown_ = true;
  PrintCentred(pc, 9, why);
  if (!more.empty()) PrintCentred(pc, 11, ScreenText(more));
  pc.SetColours(14, 1);
  PrintCentred(pc, 13, key);
  ReadChoiceKey(pc);
}

// Taken at the hand-off into the page just started, or at the end of the course.
void CourseDriver::KeepProgress(bool finished) {
  if (!store_) return;
  Progress progress = CaptureProgress(pc, state, course_.identity, rt::ToInt16(state.DriverPage));
  progress.owner = learner_;
  progress.finished = finished;
  store_->Keep(std::move(progress), static_cast<int>(course_.pages.size()));
}

}  // namespace course
