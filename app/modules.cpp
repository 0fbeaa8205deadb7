#include "app/modules.h"

#include <dlfcn.h>

#include <filesystem>

namespace app {
namespace fs = std::filesystem;

namespace {

// The folder of the running binary, which the modules are built beside.
fs::path BinaryFolder() {
  std::error_code ec;
  const fs::path binary = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path(".") : binary.parent_path();
}

}  // namespace

void* OpenModuleEntry(const char* file, const char* entry) {
  const fs::path path = BinaryFolder() / file;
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
