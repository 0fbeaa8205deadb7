#include "hosts/window/screenshot.h"

#include <cstdio>
#include <stdexcept>

#include "framework/runtime/png.h"

namespace window {

std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder) {
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "screenshot-%03d.png", n);
    std::filesystem::path path = folder / name;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return path;
  }
}

std::filesystem::path SaveScreenshot(const rt::Screen& screen, rt::RenderPhase phase,
                                     const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw std::runtime_error(folder.string() + ": " + ec.message());
  const std::filesystem::path path = NextScreenshotPath(folder);
  rt::WritePng(path, rt::Render(screen, phase));
  return path;
}

}  // namespace window
