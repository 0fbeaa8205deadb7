// `course image`: converts between PNG pictures and the image files that hold image
// arrays (the logo, the bullet), and shows what an image file holds.
#pragma once
#include "app/command.h"

namespace app {

// Adds `image to-scr`, `image to-png` and `image show` to the command line.
Command AddImageCommand(CLI::App& cli);

}  // namespace app
