// The test bench of the picture page: the page's fixed points, a host that keeps the
// screen of every counting pause (the animation's frames), small pictures drawn in
// screen points, and the course's own picture.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "course_driver/course_script.h"
#include "framework/runtime/errors.h"
#include "framework/runtime/files.h"
#include "framework/runtime/image_array.h"
#include "framework/runtime/machine.h"
#include "picture_page/picture_page.h"
#include "picture_page/register.h"

namespace picture_page::testing {

namespace fs = std::filesystem;

// The five lids of the filling, on their rows, and the points each level fills from.
struct Lid {
  int left, right, row;
  std::vector<rt::Point> fill_points;
};
inline const std::vector<Lid> kLids{
    {54, 66, 99, {rt::At(66, 120), rt::At(55, 100)}},
    {26, 48, 93, {rt::At(59, 96)}},
    {34, 38, 66, {rt::At(28, 92)}},
    {24, 42, 46, {rt::At(35, 64)}},
    {27, 38, 40, {rt::At(29, 42)}},
};
inline constexpr rt::Point kLiquidPoint = rt::At(66, 130);
// The drop box, and the column's inside, which rises to row 29 from the bottom of the
// course's test tube at row 44.
inline constexpr int kDropLeft = 95, kDropTop = 13, kDropRight = 101, kDropBottom = 24;
inline constexpr int kColumnLeft = 97, kColumnRight = 99, kColumnBottom = 44;

// Where the page puts the picture.
inline constexpr int kOrigin = 3;

// The pixels of a 320x200 screen.
struct Frame {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(rt::kPixelWidth * rt::kPixelHeight);
  int at(int x, int y) const { return pixels[static_cast<size_t>(y) * rt::kPixelWidth + x]; }
  int at(rt::Point p) const { return at(p.x, p.y); }
};

// Keeps the screen of every counting pause; a wait for a key ends the run, as an
// empty key script does.
class FrameHost : public rt::Host {
 public:
  void Idle(rt::Machine& machine, rt::IdleReason reason, int64_t) override {
    if (reason != rt::IdleReason::Pause) throw rt::RunEnded{"keys"};
    Frame frame;
    std::copy_n(machine.screen().pixels(), frame.pixels.size(), frame.pixels.begin());
    frames.push_back(std::move(frame));
  }
  void Beep() override {}
  int64_t ClockUs() override { return 0; }

  std::vector<Frame> frames;
};

// One run of picture_page with no wait before it (WaitMode 0), drive A mapped to
// `disk`, the block as the course driver fills it.
struct PictureRun {
  explicit PictureRun(const fs::path& disk) {
    course::SetDriverDefaults(state);
    state.NextProgram = "next_program";
    pc.drives().Map('A', disk);
  }
  // The run-time's message when the page stopped, else empty.
  std::string Run() {
    course::Registry registry;
    Register(registry);
    pc.StartRun();
    try {
      next = registry.Create("picture_page", {pc, state})->Run();
    } catch (const rt::RuntimeError& e) {
      return e.what();
    }
    return {};
  }
  Frame Screen() const {
    Frame frame;
    std::copy_n(pc.screen().pixels(), frame.pixels.size(), frame.pixels.begin());
    return frame;
  }

  FrameHost host;
  rt::Machine pc{host};
  course::CourseState state;
  std::optional<std::string> next;
};

// A picture of the page's size, drawn in screen points (the page puts its top left
// corner at (3,3)).
struct Sketch {
  rt::ColourImage image{128, 144, std::vector<uint8_t>(128 * 144)};

  void Plot(int x, int y, int colour) {
    image.colours[static_cast<size_t>(y - kOrigin) * image.width + (x - kOrigin)] = static_cast<uint8_t>(colour);
  }
  void Outline(int x0, int y0, int x1, int y1, int colour) {
    for (int x = x0; x <= x1; ++x) {
      Plot(x, y0, colour);
      Plot(x, y1, colour);
    }
    for (int y = y0; y <= y1; ++y) {
      Plot(x0, y, colour);
      Plot(x1, y, colour);
    }
  }
  // The picture as the page's image file.
  std::vector<uint8_t> File() const { return rt::MakeImageFile(rt::EncodeImageArray(image)); }
};

// The course's own picture and the folder it lies in.
inline fs::path CourseDisk() { return fs::path(COURSE_SOURCE_DIR) / "courses/demo/disk"; }

// The course's picture as it shows on a cleared screen.
inline Frame StoredPicture() {
  std::vector<uint8_t> area(kPictureBytes);
  rt::LoadImageFile(CourseDisk() / "CHEMSET.SCR", area);
  const rt::ColourImage image = rt::DecodeImageArray(area);
  Frame frame;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      frame.pixels[static_cast<size_t>(y + kOrigin) * rt::kPixelWidth + x + kOrigin] =
          image.colours[static_cast<size_t>(y) * image.width + x];
  return frame;
}

// A folder of its own for each test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("picture_page_") + test->test_suite_name() + "_" + test->name();
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    path_ = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(path_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
  }

 private:
  fs::path path_;
};

}  // namespace picture_page::testing
