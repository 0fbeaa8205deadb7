// process_diagram: the four-step staircase of handling an objection and its two
// outcome paths, drawn over three runs (pages A, B and C).
#pragma once
#include "framework/program.h"

namespace process_diagram {

void Register(course::Registry& registry);

}  // namespace process_diagram
