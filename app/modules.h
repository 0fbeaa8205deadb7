// The modules of the course command (the window, the PDF sink, the LMS package), opened
// only when a run needs them, so that a run loads no library it does not use. They are
// built beside the binary and installed in PREFIX/lib/course.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

namespace app {

// The modules' folder of an installed command, from the prefix (the install rules use
// the same).
inline constexpr const char* kInstalledModuleFolder = "lib/course";

// The folder of the running course binary ("." when it cannot be told): PREFIX/bin
// when installed, where PREFIX/share holds the player too.
std::filesystem::path BinaryFolder();

// A module that cannot be opened, or lacks its entry point; the message says which.
class ModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The address of `entry` in the module file `file` (beside the course binary, else in
// the installed modules' folder); the module stays loaded for the rest of the process.
void* OpenModuleEntry(const char* file, const char* entry);

template <class Entry>
Entry ModuleEntry(const char* file, const char* entry) {
  return reinterpret_cast<Entry>(OpenModuleEntry(file, entry));
}

}  // namespace app
