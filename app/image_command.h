// `course image`: converts between PNG pictures and the image files that hold image
// arrays (the logo, the bullet), and shows what an image file holds.
#pragma once
#include <CLI/CLI.hpp>

namespace app {

// Adds `image to-scr`, `image to-png` and `image show` to the command line.
void AddImageCommand(CLI::App& cli);
// Runs the image subcommand that was given; the exit status (2 on any error).
int RunImageCommand();

}  // namespace app
