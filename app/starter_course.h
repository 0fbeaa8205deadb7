// The starter course that `course new` writes: the files of courses/starter, built
// into the command (app/embed_files.cmake).
#pragma once
#include <string_view>
#include <vector>

namespace app {

struct StarterFile {
  std::string_view path;   // relative to the course folder, with "/"
  std::string_view bytes;
};

const std::vector<StarterFile>& StarterCourse();

}  // namespace app
