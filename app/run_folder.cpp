#include "app/run_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace app {
namespace fs = std::filesystem;

RunFolder::RunFolder(fs::path parent, std::string name) : parent_(std::move(parent)), name_(std::move(name)) {}

const fs::path& RunFolder::Make() {
  if (!made_.empty()) return made_;
  std::error_code ec;
  made_parent_ = fs::create_directories(parent_, ec);
  // mkdir fails on a name that is there already, so the name taken is this run's alone.
  for (int n = 1; n <= 1000; ++n) {
    const fs::path folder = parent_ / (n == 1 ? name_ : name_ + "-" + std::to_string(n));
    if (mkdir(folder.c_str(), 0777) == 0) return made_ = folder;
    if (errno != EEXIST) throw std::runtime_error(folder.string() + ": " + std::strerror(errno));
  }
  throw std::runtime_error((parent_ / name_).string() + ": a thousand runs of that second are there already");
}

void RunFolder::RemoveIfEmpty() {
  std::error_code ec;
  if (made_.empty() || !fs::is_empty(made_, ec) || ec) return;
  if (!fs::remove(made_, ec)) return;
  made_.clear();
  if (made_parent_ && fs::is_empty(parent_, ec) && !ec) fs::remove(parent_, ec);
  made_parent_ = false;
}

}  // namespace app
