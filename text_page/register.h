// text_page: one page of course text in the framed 40-column graphics window.
#pragma once
#include "framework/program.h"

namespace text_page {

void Register(course::Registry& registry);

}  // namespace text_page
