// learner_setup, learner_names and continue_page: the set-up and continue programs.
#pragma once
#include "framework/program.h"

namespace learner_setup {

void Register(course::Registry& registry);

}  // namespace learner_setup
