// F12: the screen as the learner sees it, saved as a PNG next to the run's other files.
#pragma once
#include <filesystem>

#include "framework/runtime/render.h"

namespace rt {
class Screen;
}

namespace window {

// The first "screenshot-NNN.png" (from 001) that does not exist yet in `folder`, so
// that no screenshot is ever written over another file.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder);

// Saves the screen in `phase` into `folder` (made when missing) and returns the file;
// throws std::runtime_error naming the file when it cannot be written.
std::filesystem::path SaveScreenshot(const rt::Screen& screen, rt::RenderPhase phase,
                                     const std::filesystem::path& folder);

}  // namespace window
