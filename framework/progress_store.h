// Where a course's progress is kept between sittings: a file on the desktop, the
// browser's storage, an LMS's suspend data. The driver asks for the value once it
// knows the learner, hands the store a new one at every hand-off into a page's program
// (and, marked finished, at the end of the course), and refuses a kept value it cannot
// use. With each value the driver tells the store what it knows of it, so that no store
// looks inside the bytes (framework/progress.h).
#pragma once
#include <optional>
#include <stdexcept>
#include <string>

#include "framework/progress.h"

namespace course {

// A progress value as the driver hands it over.
struct ProgressValue {
  std::string bytes;           // the whole value (MakeProgress)
  std::string without_screen;  // the same value on an empty screen, for a store with little room
  int page = 0;                // the page of the script it was made at (1 = the first)
  int pages = 0;               // the script's pages
  bool finished = false;       // the course was completed: the next sitting starts afresh
};

// The value of `progress`, made at a page of a script of `pages` pages.
ProgressValue MakeProgressValue(const Progress& progress, int pages);

// A value is kept that the store cannot read back (text that is not the encoding it
// writes, cut, of another version, far too large): the reason in one line, code page
// 437, for the learner. The driver refuses it as any value it cannot use.
class UnreadableProgress : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown by Load when this run cannot use the place the value is kept: another run of
// the course has it open (`open_elsewhere`: this run changes nothing and ends), or it
// is no place a value can be kept in (this run goes on and keeps none). `why` is one
// line for the learner; the store has said it where it reports.
struct ProgressUnavailable {
  std::string why;
  bool open_elsewhere = false;
};

class ProgressStore {
 public:
  virtual ~ProgressStore() = default;
  // The value kept for this course and learner, or nothing when there is none; throws
  // UnreadableProgress when the value kept cannot be read, ProgressUnavailable when the
  // place it is kept cannot be used.
  virtual std::optional<std::string> Load(const CourseIdentity& course, const Text& first_name,
                                          const Text& last_name) = 0;
  // Replaces the kept value, whole: a failure leaves the old value as it was.
  virtual void Save(const ProgressValue& value) = 0;
  // The progress at a hand-off into a page (or, marked finished, at the course's end), in
  // a script of `pages` pages: made into its value and saved at once. A store whose
  // values can only be read once the run hands control back (the browser's page) may
  // hold each until then, and then make and save them all, in the order given (an LMS
  // hears each page's place).
  virtual void Keep(Progress progress, int pages) { Save(MakeProgressValue(progress, pages)); }
  // The kept value is not used, for the reason given in one line, which the store says
  // where it reports. A value the course cannot use (`set_aside`: damaged, cut short, of
  // another version or course) is set aside, where it is not loaded again; another
  // learner's is left as it is. Returns what became of it, one line for the learner
  // ("It is kept as NAME.damaged."), or nothing to add. A value that could not be set
  // aside is not written over before the learner has been told.
  virtual std::string Refuse(const std::string& why, bool set_aside) = 0;
  // Whether the store knows the learner by an id of its own (an LMS's learner id), so
  // that what it keeps is this learner's whatever names it holds: the driver then asks
  // for the value before the names and never refuses it as another learner's.
  virtual bool KnowsLearner() const { return false; }
};

}  // namespace course
