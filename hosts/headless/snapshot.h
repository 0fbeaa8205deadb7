// Snapshot files of a headless run: NNN-NAME.txt (the screen as text), .png (what the
// learner sees), .pix (mode 1 pixels) and whatever extra files the application adds
// (the course state block as .json).
#pragma once
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/runtime/screen_png.h"
#include "framework/runtime/screen_text.h"

namespace rt {
class Screen;
}

namespace headless {

// The .txt and .pix layouts (framework/runtime/screen_text.h).
using rt::ScreenPixels;
using rt::ScreenText;

// A snapshot file that could not be written; the message names the file.
class SnapshotError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes a new snapshot file whole or not at all: through a temporary file beside it,
// and never over a file or a link that already has its name. Throws SnapshotError.
void WriteSnapshotFile(const std::filesystem::path& path, std::string_view bytes);

class SnapshotWriter {
 public:
  explicit SnapshotWriter(std::filesystem::path folder);
  // Called with the path without its extension, to write files of its own beside.
  std::function<void(const std::filesystem::path& base)> extra;
  // Writes NNN-NAME.* and returns the base path; throws SnapshotError.
  std::filesystem::path Write(const rt::Screen& screen, const std::string& program, const std::string& name);
  int count() const { return count_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  int count_ = 0;
  rt::ScreenPngEncoder png_;  // keeps its buffers from one snapshot to the next
};

}  // namespace headless
