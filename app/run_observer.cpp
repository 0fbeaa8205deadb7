#include "app/run_observer.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "app/run_failure.h"

namespace app {

EventLog::EventLog(const std::string& path) : path_(path) {
  if (path.empty()) return;
  errno = 0;
  out_.open(path, std::ios::trunc);
  if (!out_.is_open()) why_ = errno ? std::strerror(errno) : "cannot be opened";
}

void EventLog::Write(const std::string& line) {
  if (!out_.is_open() || failed_) return;
  errno = 0;
  out_ << line << '\n' << std::flush;
  if (out_) return;
  failed_ = true;
  std::cerr << "course run: the log " << path_ << " cannot be written"
            << (errno ? std::string(": ") + std::strerror(errno) : "") << "; it ends here\n";
}

void RunObserver::OnStart(const std::string& program) {
  program_ = program;
  if (host_) host_->SetProgram(program);
  log_.Write("start " + program);
}

void RunObserver::OnHandOff(const std::string& from, const std::string& to) {
  log_.Write("handoff " + from + " -> " + to);
  Snap(from);
}

void RunObserver::OnPrinted(size_t bytes) { log_.Write("print " + std::to_string(bytes)); }

void RunObserver::OnError(const course::SessionResult& failure) {
  log_.Write("error " + failure.program + " " + FailureText(course_, failure) + " at " +
             FailingPage(course_, state_, failure));
}

void RunObserver::OnEnd(const std::string& reason) { log_.Write("end " + reason); }

void RunObserver::OnInteraction(const course::Interaction& interaction) {
  log_.Write(course::InteractionLogLine(interaction));
}

void RunObserver::Snap(const std::string& name) {
  if (snapshots_) snapshots_->Write(pc_.screen(), program_, name);
}

}  // namespace app
