// picture_page: the stored chemistry-set picture with its rising fills and falling drops.
#pragma once
#include "framework/program.h"

namespace picture_page {

void Register(course::Registry& registry);

}  // namespace picture_page
