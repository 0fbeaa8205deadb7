// The page-advance wait that starts every waiting program, and the base of those
// programs, which carries the routine and its keep-waiting flag.
#pragma once
#include "framework/program.h"

namespace course {

// Waits for the key the previous page asked for (WaitMode), notes a quit request,
// blanks the continue prompt at PromptPos and clears the request. `keep_waiting` is
// the calling program's own flag.
void PageAdvanceWait(rt::Machine& pc, CourseState& state, float& keep_waiting);

// The start rule of the programs that begin with the page-advance wait: it waits when
// WaitMode asks for a kind of key.
bool PageAdvanceWillWait(const CourseState& state);

// Moves the cursor to PromptPos: row from characters 1-2, column from 3-4. A position
// off the screen is the run-time's "Illegal function call".
void MoveToPrompt(rt::Machine& pc, const CourseState& state);

class WaitingProgram : public Program {
 public:
  using Program::Program;

 protected:
  void PageAdvanceWait() { course::PageAdvanceWait(pc, state, KeepWaiting); }
  float KeepWaiting = 0;
};

}  // namespace course
