// box_page: course text in a cascade of solid coloured boxes.
#pragma once
#include "framework/program.h"

namespace box_page {

void Register(course::Registry& registry);

}  // namespace box_page
