// `course web COURSE OUTDIR`: the course as a folder of static files that any web
// server can serve as it is: the player (from the web build, build-web/player/, or
// --player DIR) and the course bundle, every file of the course in one file that the
// player fetches at start.
#pragma once
#include <string>

#include "app/command.h"

namespace app {

struct WebOptions {
  std::string course = "courses/demo";
  std::string out;
  std::string player;  // the player's folder; found in the web build when empty
};

Command AddWebCommand(CLI::App& cli);
int WriteWebCourse(const WebOptions& options);

}  // namespace app
