// What a run records as it goes: one event a line in the --log file, and, headless, a
// snapshot at every hand-off and at the end.
#pragma once
#include <fstream>
#include <string>

#include "course_driver/course_script.h"
#include "framework/interaction.h"
#include "framework/runtime/machine.h"
#include "framework/session.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/snapshot.h"

namespace app {

// One event a line, to the --log file (nothing without one). A log that cannot be
// opened is known at once; one that fails later says so once on stderr.
class EventLog {
 public:
  explicit EventLog(const std::string& path);
  bool opened() const { return why_.empty(); }
  const std::string& why() const { return why_; }  // why it could not be opened
  bool failed() const { return failed_; }           // a write failed during the run
  void Write(const std::string& line);

 private:
  std::string path_;
  std::ofstream out_;
  std::string why_;
  bool failed_ = false;
};

class RunObserver : public course::SessionObserver {
 public:
  // `host` and `snapshots` are null in a window; `course` and `state` name the failing
  // page in the log.
  RunObserver(EventLog& log, headless::HeadlessHost* host, headless::SnapshotWriter* snapshots, rt::Machine& pc,
              const course::Course& course, const course::CourseState& state)
      : log_(log), host_(host), snapshots_(snapshots), pc_(pc), course_(course), state_(state) {}

  void OnStart(const std::string& program) override;
  void OnHandOff(const std::string& from, const std::string& to) override;
  void OnPrinted(size_t bytes) override;
  void OnError(const course::SessionResult& failure) override;
  void OnEnd(const std::string& reason) override;
  void OnInteraction(const course::Interaction& interaction) override;
  // A snapshot named `name` of the screen as it is now.
  void Snap(const std::string& name);

 private:
  EventLog& log_;
  headless::HeadlessHost* host_;
  headless::SnapshotWriter* snapshots_;
  rt::Machine& pc_;
  const course::Course& course_;
  const course::CourseState& state_;
  std::string program_;
};

}  // namespace app
