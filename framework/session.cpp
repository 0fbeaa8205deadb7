#include "framework/session.h"

namespace course {
namespace {

rt::RuntimeError ProgramNotFound(const std::string& name) {
  rt::RuntimeError error(rt::msg::kProgramNotFound);
  error.subject = name;
  return error;
}

}  // namespace

Session::Session(rt::Machine& pc, CourseState& state, const Registry& registry,
                 SessionObserver* observer)
    : pc_(pc), state_(state), registry_(registry), observer_(observer ? observer : &quiet_) {}

void Session::StartProgram(const std::string& name) {
  // The block, file 1, the screen, the keyboard buffer and low memory carry over;
  // the drawing state belongs to one run.
  pc_.StartRun();
  observer_->OnStart(name);
}

// The screen shows the run-time's own message; what the operation worked on goes to
// the observer, for the person who runs the course.
SessionResult Session::Fail(const std::string& program, const rt::RuntimeError& error) {
  ShowRuntimeMessage(pc_, error.what());
  const SessionResult failure{.outcome = Outcome::Failed, .reason = "error", .program = program,
                              .message = error.what(), .subject = error.subject, .file = error.file};
  observer_->OnError(failure);
  return failure;
}

SessionResult Session::End(const std::string& reason) {
  observer_->OnEnd(reason);
  SessionResult ended;
  ended.reason = reason;
  return ended;
}

SessionResult Session::Run(const std::string& first) {
  std::string name = first;
  if (!registry_.Has(name)) return Fail(name, ProgramNotFound(name));
  for (;;) {
    std::unique_ptr<Program> program = registry_.Create(name, {pc_, state_, observer_});
    StartProgram(name);
    std::optional<std::string> next;
    try {
      next = program->Run();
    } catch (const rt::RuntimeError& e) {
      return Fail(name, e);
    } catch (const rt::RunEnded& e) {
      return End(e.reason);
    }
    if (size_t sent = pc_.printer().TakeSentCount()) observer_->OnPrinted(sent);
    if (!next) {
      return End("course");
    }
    observer_->OnHandOff(name, *next);
    if (!registry_.Has(*next)) return Fail(name, ProgramNotFound(*next));
    name = *next;
  }
}

void ShowRuntimeMessage(rt::Machine& pc, const std::string& message) {
  rt::Screen& screen = pc.screen();
  if (screen.mode() == 0) {
    screen.SetColours(7, 0, std::nullopt);
  } else {
    pc.Poke(rt::kGraphicsTextColourCell, 3);
  }
  if (screen.cursor().col != 1) screen.Print("", true);
  screen.Print(message, true);
}

}  // namespace course
