// The run's own folder, runs/run-DATE-TIME: the printer file, the walkthrough's
// snapshots and the window's screenshots go there. It is made the first time something
// is written into it, exclusively, so that no two runs ever share one: a run started in
// the same second as another takes run-DATE-TIME-2, -3 and so on.
#pragma once
#include <filesystem>
#include <string>

namespace app {

class RunFolder {
 public:
  // `name` is the folder's name without a counter, under `parent`.
  RunFolder(std::filesystem::path parent, std::string name);
  // The folder, made on the first call; throws std::runtime_error when it cannot be.
  const std::filesystem::path& Make();
  // A folder made but still empty (for a window that then could not open) goes again,
  // with the runs folder when this run made it, and a later Make claims a name afresh,
  // so that no empty run folder is left behind.
  void RemoveIfEmpty();

 private:
  std::filesystem::path parent_;
  std::string name_;
  std::filesystem::path made_;
  bool made_parent_ = false;
};

}  // namespace app
