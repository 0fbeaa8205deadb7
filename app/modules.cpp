#include "app/modules.h"

#include <dlfcn.h>

#include <filesystem>

namespace app {
namespace fs = std::filesystem;

fs::path BinaryFolder() {
  std::error_code ec;
  const fs::path binary = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path(".") : binary.parent_path();
}

namespace {

// Where a module is: beside the binary in a build, in PREFIX/lib/course when installed
// (PREFIX/bin/course). The first place that holds the file is the one opened.
fs::path ModulePath(const char* file) {
  const fs::path folder = BinaryFolder();
  const fs::path beside = folder / file;
  const fs::path installed = folder.parent_path() / kInstalledModuleFolder / file;
  std::error_code ec;
  return !fs::exists(beside, ec) && fs::exists(installed, ec) ? installed : beside;
}

}  // namespace

void* OpenModuleEntry(const char* file, const char* entry) {
  const fs::path path = ModulePath(file);
  // Never closed: what the module makes (a window, a sink) lives until the end.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    throw ModuleError(why ? why : "cannot open " + path.string());
  }
  void* found = dlsym(module, entry);
  if (!found) throw ModuleError(path.string() + " has no " + entry);
  return found;
}

}  // namespace app
