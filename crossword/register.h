// crossword: the numbered grid, the scrolling clue window and the answer loop.
#pragma once
#include "framework/program.h"

namespace crossword {

void Register(course::Registry& registry);

}  // namespace crossword
