// objection_worksheet: the learner's worksheet of objections, responses and type codes.
#pragma once
#include "framework/program.h"

namespace objection_worksheet {

void Register(course::Registry& registry);

}  // namespace objection_worksheet
