// `course package COURSE OUT.zip [--standard scorm2004|scorm12]`: the course as a
// content package that an LMS imports as it is: the player and the course bundle of
// `course web`, a note of the standard the player is to speak, and at the zip's root
// the manifest of that standard.
#pragma once
#include "app/command.h"

namespace app {

Command AddPackageCommand(CLI::App& cli);

}  // namespace app
