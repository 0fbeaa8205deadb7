#include "framework/page_advance_wait.h"

#include "framework/text_value.h"

namespace course {
namespace {

// The kind of key the previous page asked for: the low four bits of WaitMode.
int AskedKind(const CourseState& state) { return rt::ToInt16(state.WaitMode) & 15; }

std::string ReadFoldedKey(rt::Machine& pc) {
  std::string key;
  while (key.empty()) key = pc.PollKey();
  const auto first = static_cast<unsigned char>(key[0]);
  if (first >= 'a' && first <= 'z') return std::string(1, static_cast<char>(first - 32));
  return key;
}

}  // namespace

void MoveToPrompt(rt::Machine& pc, const CourseState& state) {
  pc.MoveCursor(rt::ToInt16(Val(Mid(state.PromptPos, 1, 2))), rt::ToInt16(Val(Mid(state.PromptPos, 3, 2))));
}

bool PageAdvanceWillWait(const CourseState& state) { return AskedKind(state) != 0; }

void PageAdvanceWait(rt::Machine& pc, CourseState& state, float& keep_waiting) {
  const int kind = AskedKind(state);
  state.WaitKind = static_cast<float>(kind);
  if (kind == 0) {
    state.WaitMode = 0;
    return;
  }
  do {
    state.QuitRequested = state.FalseValue;
    const std::string key = ReadFoldedKey(pc);
    if (kind == 1 || kind == 3) {
      if (key == " ") {
        state.QuitRequested = state.FalseValue;
        keep_waiting = state.FalseValue;
      } else if (kind == 3 && key == "Q") {
        state.QuitRequested = state.TrueValue;
        keep_waiting = state.FalseValue;
      } else {
        keep_waiting = state.TrueValue;
      }
    }
  } while (keep_waiting != 0);
  MoveToPrompt(pc, state);
  pc.PrintText(std::string(state.PromptText.size(), ' '));
  state.WaitMode = 0;
}

}  // namespace course
