#include "framework/program.h"

namespace course {

void Registry::Add(std::string name, ProgramFactory factory, StartRule starts_waiting) {
  programs_[std::move(name)] = {std::move(factory), starts_waiting};
}

std::unique_ptr<Program> Registry::Create(const std::string& name, Context context) const {
  const auto it = programs_.find(name);
  if (it == programs_.end()) return nullptr;
  return it->second.factory(context);
}

bool Registry::StartsWaiting(const std::string& name, const CourseState& state) const {
  const auto it = programs_.find(name);
  return it != programs_.end() && it->second.starts_waiting(state);
}

}  // namespace course
