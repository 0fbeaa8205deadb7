// The course in a real window under a private Xvfb: keys typed with xdotool go through
// the window into the course, and the window shows, pixel for pixel after scaling,
// the pictures a headless run of the same keys takes. Skipped where Xvfb, xdotool or
// xwd is missing (scripts/install-deps installs them).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>

#include "framework/runtime/png.h"
#include "framework/runtime/render.h"
#include "hosts/window/frame_layout.h"
#include "hosts/window/tests/x_session.h"
#include "testing/support/run_course.h"
#include "testing/support/screen_model.h"

namespace {

namespace fs = std::filesystem;
using course::testing::ReadFile;
using namespace std::chrono_literals;

const fs::path kFixtures = fs::path(COURSE_SOURCE_DIR) / "hosts/window/tests/fixtures";

// A headless snapshot: the picture and the cell the cursor stands in, whose blink
// phase the window may show either way.
struct Snapshot {
  rt::PngImage png;
  window::Rect cursor;  // in picture pixels; empty when the cursor is hidden
};

Snapshot ReadSnapshot(const fs::path& png, const fs::path& txt) {
  Snapshot s{rt::ReadPng(png), {}};
  std::ifstream in(txt);
  std::string line, word;
  int width = 80, row = 0, col = 0, visible = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    words >> word;
    if (word == "mode") words >> word >> word >> word >> width;
    if (word == "cursor") words >> word >> row >> word >> col >> word >> visible;
    if (word == "text") break;
  }
  const int cell_w = width == 40 ? 16 : 8;
  if (visible) s.cursor = {(col - 1) * cell_w, (row - 1) * 16, cell_w, 16};
  return s;
}

bool Inside(const window::Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// The picture pixels of the top `rows` whose window pixel (at its centre) is neither
// the white nor the blue of a note.
int NotNote(const xtest::Capture& c, window::Rect frame, int rows) {
  int wrong = 0;
  for (int sy = 0; sy < rows; ++sy)
    for (int sx = 0; sx < rt::kRenderWidth; ++sx) {
      const uint32_t rgb = c.at(frame.x + static_cast<int>((sx + 0.5) * frame.w / rt::kRenderWidth),
                                frame.y + static_cast<int>((sy + 0.5) * frame.h / rt::kRenderHeight));
      wrong += rgb != rt::kColours[15] && rgb != rt::kColours[1];
    }
  return wrong;
}

// Compares the window with the snapshot drawn into `frame`: with `every_pixel`, each
// window pixel against the picture pixel it shows (whole-multiple scaling), else the
// window pixel at the centre of each picture pixel (smoothed scaling, whose seams
// blend). Outside the frame the window must be black. The picture rows in `left_out`
// are not compared (a note of the window, or lines the headless run does not show).
// Returns the mismatches.
struct PictureRows {
  int first = 0, count = 0;
};
int Mismatches(const xtest::Capture& c, const Snapshot& s, window::Rect frame, bool every_pixel,
               const std::vector<PictureRows>& left_out = {}) {
  int wrong = 0;
  auto source = [&](int sx, int sy) { return s.png.rgba[static_cast<size_t>(sy) * s.png.width + sx]; };
  auto compared = [&](int sx, int sy) {
    for (const PictureRows& rows : left_out)
      if (sy >= rows.first && sy < rows.first + rows.count) return false;
    return !Inside(s.cursor, sx, sy);
  };
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      if (!Inside(frame, x, y)) {
        wrong += c.at(x, y) != 0;
      } else if (every_pixel) {
        const int sx = (x - frame.x) * s.png.width / frame.w, sy = (y - frame.y) * s.png.height / frame.h;
        if (compared(sx, sy)) wrong += c.at(x, y) != source(sx, sy);
      }
    }
  if (every_pixel) return wrong;
  for (int sy = 0; sy < s.png.height; ++sy)
    for (int sx = 0; sx < s.png.width; ++sx) {
      if (!compared(sx, sy)) continue;
      const int x = frame.x + static_cast<int>((sx + 0.5) * frame.w / s.png.width);
      const int y = frame.y + static_cast<int>((sy + 0.5) * frame.h / s.png.height);
      wrong += c.at(x, y) != source(sx, sy);
    }
  return wrong;
}

class WindowRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    COURSE_SKIP_WITHOUT_TOOL("Xvfb", "xvfb");
    COURSE_SKIP_WITHOUT_TOOL("xdotool", "xdotool");
    COURSE_SKIP_WITHOUT_TOOL("xwd", "x11-apps");
    ASSERT_NO_FATAL_FAILURE(StartDisplay("1600x1200x24"));
    folder_ = fs::temp_directory_path() / ("window-run-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    course_.reset();
    xvfb_.reset();
    if (!HasFailure() && !folder_.empty()) fs::remove_all(folder_);
  }

  // A private X display of the given screen ("WxHxDEPTH"), in place of the one before.
  void StartDisplay(const std::string& screen) {
    xvfb_.reset();
    xvfb_ = std::make_unique<xtest::Xvfb>(screen);
    ASSERT_FALSE(xvfb_->display().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", xvfb_->display().c_str(), 1);
  }

  // The course headless, with its walkthrough or the given keys: the pictures the
  // window must show.
  void TakeHeadlessSnapshots(const std::string& course, const std::string& keys = {}, int status = 0) {
    course_folder_ = kFixtures / course;
    const fs::path dump = folder_ / "headless";
    const xtest::Output run =
        xtest::Run("cd " + folder_.string() + " && " + COURSE_BINARY + " run --ui headless --dump " + dump.string() +
                   (keys.empty() ? "" : " --keys " + keys) + " " + course_folder_.string() + " 2>&1");
    ASSERT_EQ(run.status, status) << run.text;
    for (const auto& entry : fs::directory_iterator(dump)) {
      const std::string stem = entry.path().stem().string();
      if (entry.path().extension() == ".png")
        snapshots_[stem.substr(4)] = ReadSnapshot(entry.path(), fs::path(entry.path()).replace_extension(".txt"));
    }
  }

  // The course in a window, with SDL's silent audio driver unless `env` names its own.
  void StartCourse(const std::vector<std::string>& options,
                   std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"}) {
    // The run folder, where screenshots go, is made under runs/ of the working folder.
    std::vector<std::string> argv = {COURSE_BINARY, "run", "--ui", "window", "--log", (folder_ / "window.log").string()};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(course_folder_.string());
    // A sanitizer build checks for leaks, but not in the display libraries, which keep
    // some memory to the end (and says nothing of those on stderr, which a test reads).
    // The learner's progress goes into the test's own folder, so that no run finds an
    // earlier one's.
    env.push_back("LSAN_OPTIONS=suppressions=" + (kFixtures / "lsan.supp").string() + ":print_suppressions=0");
    env.push_back("XDG_STATE_HOME=" + (folder_ / "state").string());
    course_ = std::make_unique<xtest::Child>(argv, env, folder_.string(), (folder_ / "window.out").string(),
                                             (folder_ / "window.err").string());
    const xtest::Output found = xtest::Run("timeout 30 xdotool search --sync --onlyvisible --pid " +
                                           std::to_string(course_->pid()));
    std::istringstream(found.text) >> window_id_;
    ASSERT_FALSE(window_id_.empty()) << "no window appeared";
    XDo("windowfocus --sync " + window_id_);
  }

  void XDo(const std::string& command) {
    const xtest::Output out = xtest::Run("xdotool " + command + " 2>&1");
    ASSERT_EQ(out.status, 0) << "xdotool " << command << ": " << out.text;
  }

  // Waits until the window shows the snapshot in `frame`; on failure keeps the last
  // capture as a PNG beside the test's other files.
  // With `whole_display`, the capture is of the whole display instead of the window.
  // With `note_lines`, the top text rows are a note of the window: there every
  // picture pixel shows the note's white or blue, and the rest the snapshot.
  void ExpectWindowShows(const std::string& name, window::Rect frame, bool every_pixel, bool whole_display = false,
                         int note_lines = 0) {
    ASSERT_TRUE(snapshots_.count(name)) << "no headless snapshot " << name;
    const Snapshot& expected = snapshots_[name];
    int wrong = -1;
    std::optional<xtest::Capture> capture;
    for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
      capture = xtest::CaptureWindow(whole_display ? "-root" : window_id_);
      if (capture && (wrong = Mismatches(*capture, expected, frame, every_pixel, {{0, note_lines * 16}}) +
                              NotNote(*capture, frame, note_lines * 16)) == 0)
        return;
      std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(capture) << "the window could not be captured";
    rt::Picture picture{capture->width, capture->height, {}};
    for (uint32_t rgb : capture->rgb) picture.pixels.push_back(0xFF000000u | rgb);
    const fs::path kept = folder_ / ("window-" + name + ".png");
    rt::WritePng(kept, picture);
    FAIL() << "the window does not show " << name << ": " << wrong << " pixels differ; see " << kept;
  }

  // The screenshot `file_name` in the run folder.
  fs::path FindScreenshot(const std::string& file_name) {
    std::error_code ec;
    for (const auto& run : fs::directory_iterator(folder_ / "runs", ec))
      if (fs::exists(run.path() / file_name)) return run.path() / file_name;
    return {};
  }

  void ExpectScreenshotIs(const std::string& file_name, const std::string& name) {
    fs::path file;
    for (auto end = std::chrono::steady_clock::now() + 10s;
         (file = FindScreenshot(file_name)).empty() && std::chrono::steady_clock::now() < end;)
      std::this_thread::sleep_for(50ms);
    ASSERT_FALSE(file.empty()) << "no " << file_name << " in " << folder_ / "runs";
    std::this_thread::sleep_for(200ms);  // written in one go, but let it finish
    const rt::PngImage shot = rt::ReadPng(file);
    const Snapshot& expected = snapshots_[name];
    ASSERT_EQ(shot.width, expected.png.width);
    ASSERT_EQ(shot.height, expected.png.height);
    int wrong = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (!Inside(expected.cursor, x, y)) wrong += shot.rgba[y * shot.width + x] != expected.png.rgba[y * shot.width + x];
    EXPECT_EQ(wrong, 0) << file;
  }

  std::string Log() { return ReadFile(folder_ / "window.log"); }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  std::string Errors() { return ReadFile(folder_ / "window.err"); }

  // The text block of the headless snapshot NNN-`name`.txt.
  std::string SnapshotText(const std::string& name) {
    for (const auto& entry : fs::directory_iterator(folder_ / "headless"))
      if (entry.path().extension() == ".txt" && entry.path().stem().string().substr(4) == name) {
        std::string text;
        for (const std::string& line : course::testing::ReadSnapshotText(ReadFile(entry.path())).lines)
          text += line + "\n";
        return text;
      }
    return {};
  }

  // The window's size, as the display has it.
  window::Size WindowSize() {
    const xtest::Output out = xtest::Run("xdotool getwindowgeometry --shell " + window_id_);
    window::Size size;
    std::istringstream lines(out.text);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("WIDTH=", 0) == 0) size.w = std::stoi(line.substr(6));
      if (line.rfind("HEIGHT=", 0) == 0) size.h = std::stoi(line.substr(7));
    }
    return size;
  }

  // What the clipboard holds, once it holds something.
  std::string Clipboard() {
    xtest::Output out;
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      out = xtest::Run("timeout 5 xclip -o -selection clipboard 2>/dev/null");
      if (out.status == 0 && !out.text.empty()) break;
      std::this_thread::sleep_for(100ms);
    }
    return out.text;
  }

  // F11 fills the 1600x1200 display with the 4:3 picture, Alt+Enter brings the window
  // back at its size, and neither key reaches the course: the sign-on's message stays.
  void FullscreenOnAndOff();

  std::unique_ptr<xtest::Xvfb> xvfb_;
  std::unique_ptr<xtest::Child> course_;
  std::string window_id_;
  fs::path folder_;
  fs::path course_folder_;
  std::map<std::string, Snapshot> snapshots_;
};

// The keys typed in the window, and the headless snapshot the window shows after each.
struct Step {
  std::vector<std::string> xdotool;  // commands
  const char* shows;
};
const Step kSteps[] = {
    {{}, "start"},
    {{"type --delay 20 Pat", "key Return", "type --delay 20 Morgan"}, "names"},
    // Keypad 7 (Home, ignored here), Num Lock, keypad 1 and 2 (now digits), by their
    // key codes: asked for a keypad keysym, xdotool presses Num Lock by itself.
    {{"key Return", "type --delay 20 fAcme", "key 79 Num_Lock 87 88", "key ctrl+b"}, "refused"},
    // F12 saves a screenshot and does not reach the course: any key would clear the
    // message the sign-on shows.
    {{"key F12"}, "refused"},
    {{"key Return", "type --delay 20 pWidgets", "key Return"}, "waiting"},
    {{"key space"}, "closing"},
};

// Square pixels on a 1600x1200 desktop: a 1280x800 window, every picture pixel a 2x2
// block, so every window pixel is checked. The keys cover text input, Enter, the
// keypad by the course's own Num Lock bit (off, then toggled on), Ctrl+letter (the
// sign-on refuses it with a beep), F12, the page-advance wait and the end.
TEST_F(WindowRunTest, TypedKeysReachTheCourseAndTheWindowShowsTheHeadlessPictures) {
  ASSERT_NO_FATAL_FAILURE(TakeHeadlessSnapshots("sign_on"));
  ASSERT_NO_FATAL_FAILURE(StartCourse({"--square-pixels"}));
  for (const Step& step : kSteps) {
    for (const std::string& command : step.xdotool) ASSERT_NO_FATAL_FAILURE(XDo(command));
    ASSERT_NO_FATAL_FAILURE(ExpectWindowShows(step.shows, {0, 0, 1280, 800}, true));
  }
  ASSERT_NO_FATAL_FAILURE(ExpectScreenshotIs("screenshot-001.png", "refused"));

  ASSERT_NO_FATAL_FAILURE(XDo("key space"));
  EXPECT_EQ(course_->Wait(20s), 0);
  const std::string log = Log();
  EXPECT_NE(log.find("beep"), std::string::npos) << log;
  EXPECT_NE(log.find("end course"), std::string::npos) << log;
}

// 4:3 by default: a 1280x960 window, smoothed from the 1280x800 whole multiple. Made
// wider, it keeps the shape with black bars at the sides. Closing ends the course
// cleanly; SDL turns the terminate signal into the same quit event that closing the
// window gives.
TEST_F(WindowRunTest, FourToThreeWithBarsWhenResizedAndClosingEndsCleanly) {
  ASSERT_NO_FATAL_FAILURE(TakeHeadlessSnapshots("sign_on"));
  ASSERT_NO_FATAL_FAILURE(StartCourse({}));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("start", {0, 0, 1280, 960}, false));
  ASSERT_NO_FATAL_FAILURE(XDo("windowsize --sync " + window_id_ + " 1400 960"));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("start", {60, 0, 1280, 960}, false));

  course_->Signal(SIGTERM);
  EXPECT_EQ(course_->Wait(20s), 0);
  EXPECT_NE(Log().find("end closed"), std::string::npos) << Log();
}

// A run-time failure stops the course with its message on the screen; the window
// keeps showing it until a key, and the run then ends with status 1.
TEST_F(WindowRunTest, AFailedRunKeepsItsMessageOnScreenUntilAKey) {
  ASSERT_NO_FATAL_FAILURE(TakeHeadlessSnapshots("failing", "/dev/null", 1));
  ASSERT_NO_FATAL_FAILURE(StartCourse({}));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("end", {0, 0, 1280, 960}, false));
  EXPECT_FALSE(course_->Wait(1s)) << "the window closed before the message could be read";
  ASSERT_NO_FATAL_FAILURE(XDo("key space"));
  EXPECT_EQ(course_->Wait(20s), 1);
  EXPECT_NE(Log().find("error text_page"), std::string::npos) << Log();
}

// On a bare X display no window manager answers the request for fullscreen; the
// window covers the display itself.
TEST_F(WindowRunTest, FullscreenWithoutAWindowManagerFillsTheDisplayAndComesBack) {
  ASSERT_NO_FATAL_FAILURE(TakeHeadlessSnapshots("sign_on"));
  ASSERT_NO_FATAL_FAILURE(StartCourse({}));
  ASSERT_NO_FATAL_FAILURE(FullscreenOnAndOff());
}

// With a window manager (openbox, where it is installed) the manager does it.
TEST_F(WindowRunTest, FullscreenWithAWindowManagerFillsTheDisplayAndComesBack) {
  COURSE_SKIP_WITHOUT_TOOL("openbox", "openbox");
  xtest::Child openbox({"openbox"}, {}, folder_.string(), (folder_ / "openbox.out").string());
  std::this_thread::sleep_for(500ms);
  ASSERT_NO_FATAL_FAILURE(TakeHeadlessSnapshots("sign_on"));
  ASSERT_NO_FATAL_FAILURE(StartCourse({}));
  ASSERT_NO_FATAL_FAILURE(FullscreenOnAndOff());
}

// --fullscreen starts there, and the first F11 comes back to the window.
TEST_F(WindowRunTest, StartingInFullscreenFillsTheDisplay) {
  ASSERT_NO_FATAL_FAILURE(TakeHeadlessSnapshots("sign_on"));
  ASSERT_NO_FATAL_FAILURE(StartCourse({"--fullscreen"}));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("start", {0, 0, 1600, 1200}, false, true));
  ASSERT_NO_FATAL_FAILURE(XDo("key F11"));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("start", {0, 0, 1280, 960}, false));
  EXPECT_EQ(WindowSize(), (window::Size{1280, 960}));
}

// The first window: the largest whole multiple of 640x480 that fits below a title bar,
// or the multiple --scale asks for.
TEST_F(WindowRunTest, TheFirstWindowIsTheLargestMultipleThatFitsTheDisplay) {
  ASSERT_NO_FATAL_FAILURE(TakeHeadlessSnapshots("sign_on"));
  struct Case {
    const char* display;
    std::vector<std::string> options;
    window::Size size;
  };
  const Case cases[] = {{"1280x1024x24", {}, {1280, 960}},
                        {"1920x1080x24", {}, {1280, 960}},
                        {"1024x768x24", {}, {640, 480}},
                        {"1920x1080x24", {"--scale", "1"}, {640, 480}},
                        {"1920x1080x24", {"--scale", "2", "--square-pixels"}, {1280, 800}}};
  for (const auto& [display, options, size] : cases) {
    ASSERT_NO_FATAL_FAILURE(StartDisplay(display));
    ASSERT_NO_FATAL_FAILURE(StartCourse(options));
    EXPECT_EQ(WindowSize(), size) << display << " " << options.size();
    // The picture's pixel centres keep their colours at twice the size (at 1x the 4:3
    // smoothing blends rows).
    if (size.w == 1280) {
      ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("start", {0, 0, size.w, size.h}, false));
    }
    course_.reset();
  }
}

// Ctrl+Shift+C puts the screen's text on the clipboard, as the snapshot's text block
// has it, and the course never sees the key: a Ctrl key on the sign-on would be
// refused with a message, and the window still shows the same screen.
TEST_F(WindowRunTest, CtrlShiftCCopiesATextScreenAsText) {
  ASSERT_NO_FATAL_FAILURE(TakeHeadlessSnapshots("sign_on"));
  ASSERT_NO_FATAL_FAILURE(StartCourse({}));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("start", {0, 0, 1280, 960}, false));
  ASSERT_NO_FATAL_FAILURE(XDo("key ctrl+shift+c"));
  const std::string text = SnapshotText("start");
  ASSERT_NE(text.find("Window test"), std::string::npos) << text;
  EXPECT_EQ(Clipboard(), text);
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("start", {0, 0, 1280, 960}, false));
}

// A graphics screen's text is read back from its pixels, as in a snapshot.
TEST_F(WindowRunTest, CtrlShiftCCopiesAGraphicsScreenReadBackFromTheFont) {
  const fs::path keys = folder_ / "page.keys";
  std::ofstream(keys) << " {snap page}";
  ASSERT_NO_FATAL_FAILURE(TakeHeadlessSnapshots("graphics_page", keys.string()));
  ASSERT_NO_FATAL_FAILURE(StartCourse({}));
  ASSERT_NO_FATAL_FAILURE(XDo("key space"));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("page", {0, 0, 1280, 960}, false));
  ASSERT_NO_FATAL_FAILURE(XDo("key ctrl+shift+c"));
  const std::string text = SnapshotText("page");
  ASSERT_NE(text.find("A page in graphics"), std::string::npos) << text;
  EXPECT_EQ(Clipboard(), text);
}

// Without a sound card the beep is silent and nothing reaches stderr. SDL is made to
// use ALSA with a configuration that has no device at all, whatever the machine has:
// ALSA would print its errors about the missing default device on its own.
TEST_F(WindowRunTest, NoSoundCardIsSilentAndQuiet) {
  ASSERT_NO_FATAL_FAILURE(TakeHeadlessSnapshots("sign_on"));
  ASSERT_NO_FATAL_FAILURE(StartCourse({}, {"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=/dev/null"}));
  ASSERT_NO_FATAL_FAILURE(XDo("key ctrl+b"));  // refused with a beep
  for (auto end = std::chrono::steady_clock::now() + 10s;
       Log().find("beep") == std::string::npos && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(50ms);
  EXPECT_NE(Log().find("beep"), std::string::npos) << Log();
  course_->Signal(SIGTERM);
  EXPECT_EQ(course_->Wait(20s), 0);
  EXPECT_EQ(Errors(), "");
  const std::string log = Log();
  EXPECT_EQ(Count(log, "sound: none ("), 1) << log;
}

// --steady: the sign-on's cursor shows and never blinks. A refused key's beep lights
// the frame along the window's edges (pressed again until a capture sees it, since it
// lasts a moment), and then the window shows the course's picture alone again.
TEST_F(WindowRunTest, SteadyNeverBlinksAndABeepLightsTheFrameForAMoment) {
  ASSERT_NO_FATAL_FAILURE(TakeHeadlessSnapshots("sign_on"));
  ASSERT_NO_FATAL_FAILURE(StartCourse({"--square-pixels", "--steady"}));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("start", {0, 0, 1280, 800}, true));
  const std::optional<xtest::Capture> first = xtest::CaptureWindow(window_id_);
  ASSERT_TRUE(first);
  for (auto end = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < end;) {
    const std::optional<xtest::Capture> now = xtest::CaptureWindow(window_id_);
    ASSERT_TRUE(now && now->rgb == first->rgb) << "the picture changed with --steady";
    std::this_thread::sleep_for(50ms);
  }
  for (const Step& step : kSteps) {
    for (const std::string& command : step.xdotool) ASSERT_NO_FATAL_FAILURE(XDo(command));
    if (std::string(step.shows) == "refused") break;
  }
  constexpr uint32_t kWhite = 0xFFFFFF;
  bool lit = false;
  for (int press = 0; press < 20 && !lit; ++press) {
    ASSERT_NO_FATAL_FAILURE(XDo("key ctrl+b"));  // refused again, with a beep
    for (auto end = std::chrono::steady_clock::now() + 400ms; !lit && std::chrono::steady_clock::now() < end;) {
      const std::optional<xtest::Capture> now = xtest::CaptureWindow(window_id_);
      lit = now && now->at(0, 0) == kWhite && now->at(now->width - 1, now->height / 2) == kWhite;
    }
  }
  EXPECT_TRUE(lit) << "no beep lit the window's frame";
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("refused", {0, 0, 1280, 800}, true));
}

// The print-out reaches the learner: the terminal says where the printer file and the
// PDF beside it went, the window says it in a note over the top of the picture (the
// course's own pixels below it as the headless run shows them), the PDF is whole while
// the course goes on, and the closing screen says it again.
TEST_F(WindowRunTest, ThePrintOutAndItsPdfAreSaidOnTheScreenAndTheTerminal) {
  COURSE_SKIP_WITHOUT_TOOL("pdfinfo", "poppler-utils");
  const fs::path worksheet = fs::path(COURSE_SOURCE_DIR) / "objection_worksheet/tests/fixtures/worksheet_course";
  // Each entry throws away the keys typed before it starts: the window is given each
  // entry's keys once it shows the entry, as the headless run takes them.
  const fs::path keys = folder_ / "print.keys";
  std::ofstream(keys) << "{snap objection}Too expensive{Enter}{snap next}{Enter}{snap response}Show the savings{Enter}"
                         "{snap second}{Enter}{snap type}sk{Enter}{snap question}n ";
  ASSERT_NO_FATAL_FAILURE(TakeHeadlessSnapshots(worksheet.string(), keys.string()));
  ASSERT_NO_FATAL_FAILURE(StartCourse({}));
  const Step steps[] = {{{}, "objection"},
                        {{"type --delay 20 'Too expensive'", "key Return"}, "next"},
                        {{"key Return"}, "response"},
                        {{"type --delay 20 'Show the savings'", "key Return"}, "second"},
                        {{"key Return"}, "type"},
                        {{"type --delay 20 sk", "key Return"}, "question"}};
  for (const Step& step : steps) {
    for (const std::string& command : step.xdotool) ASSERT_NO_FATAL_FAILURE(XDo(command));
    ASSERT_NO_FATAL_FAILURE(ExpectWindowShows(step.shows, {0, 0, 1280, 960}, false));
  }
  ASSERT_NO_FATAL_FAILURE(XDo("type n"));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("objection_worksheet", {0, 0, 1280, 960}, false, false, 2));

  const std::string said = ReadFile(folder_ / "window.out");
  const std::regex told("course run: the print-out is in (/\\S+/printer\\.prn), and as a PDF in (/\\S+)\n");
  std::smatch where;
  ASSERT_TRUE(std::regex_search(said, where, told)) << said;
  const fs::path printer = where[1].str(), pdf = where[2].str();
  EXPECT_EQ(pdf, fs::path(printer).replace_extension(".pdf"));
  EXPECT_EQ(printer.parent_path().parent_path(), folder_ / "runs");
  const xtest::Output pages = xtest::Run("pdfinfo " + pdf.string() + " 2>&1");
  EXPECT_NE(pages.text.find("Pages:           3"), std::string::npos) << pages.text;

  // The closing screen as the headless run shows it (perhaps with the note on top, if
  // its time is not up), and on its rows 19 and 20 the lines the headless run does not
  // show: where the print-out went (their text: CourseDriver's closing note test).
  ASSERT_NO_FATAL_FAILURE(XDo("key space"));
  bool closing_shown = false;
  int noted = 0;
  for (auto end = std::chrono::steady_clock::now() + 20s; !closing_shown && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(100ms);
    const std::optional<xtest::Capture> capture = xtest::CaptureWindow(window_id_);
    closing_shown = capture && Mismatches(*capture, snapshots_["end"], {0, 0, 1280, 960}, false,
                                          {{0, 32}, {18 * 16, 32}}) == 0;
    noted = capture ? Mismatches(*capture, snapshots_["end"], {0, 0, 1280, 960}, false, {{0, 18 * 16}, {20 * 16, 200}})
                    : 0;
  }
  ASSERT_TRUE(closing_shown) << "the window does not show the closing screen";
  EXPECT_GT(noted, 200) << "the closing screen does not say where the print-out went";
  ASSERT_NO_FATAL_FAILURE(XDo("key space"));
  EXPECT_EQ(course_->Wait(20s), 0) << Errors();
}

void WindowRunTest::FullscreenOnAndOff() {
  for (const Step& step : kSteps) {
    for (const std::string& command : step.xdotool) ASSERT_NO_FATAL_FAILURE(XDo(command));
    if (std::string(step.shows) == "refused") break;
  }
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("refused", {0, 0, 1280, 960}, false));
  ASSERT_NO_FATAL_FAILURE(XDo("key F11"));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("refused", {0, 0, 1600, 1200}, false, true));
  ASSERT_NO_FATAL_FAILURE(XDo("key alt+Return"));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("refused", {0, 0, 1280, 960}, false));
  EXPECT_EQ(WindowSize(), (window::Size{1280, 960}));
  // Twice more: the way back leaves nothing behind that the next change would trip on.
  ASSERT_NO_FATAL_FAILURE(XDo("key F11"));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("refused", {0, 0, 1600, 1200}, false, true));
  ASSERT_NO_FATAL_FAILURE(XDo("key F11"));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("refused", {0, 0, 1280, 960}, false));
}

// The window keeps the learner's progress in the state folder, in a file named after
// the course and the learner; the next start offers it back once the names are typed,
// and Y shows the page as it was left.
TEST_F(WindowRunTest, TheLearnersProgressIsKeptInTheStateFolderAndOfferedBack) {
  ASSERT_NO_FATAL_FAILURE(TakeHeadlessSnapshots("sign_on"));
  ASSERT_NO_FATAL_FAILURE(StartCourse({}));
  for (const Step& step : kSteps) {
    for (const std::string& command : step.xdotool) ASSERT_NO_FATAL_FAILURE(XDo(command));
    if (std::string(step.shows) == "waiting") break;
  }
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("waiting", {0, 0, 1280, 960}, false));
  course_->Signal(SIGTERM);
  EXPECT_EQ(course_->Wait(20s), 0);
  // Closed in the middle of the course: the terminal says where it goes on.
  const std::string said = ReadFile(folder_ / "window.out");
  EXPECT_NE(said.find("next time the course will continue at this page (page 1 of 1)"), std::string::npos) << said;
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(folder_ / "state" / "course")) kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].filename().string().rfind("Window-test.Pat-Morgan.", 0), 0u) << kept[0];

  // What the resume screen looks like, from a copy of that progress.
  fs::copy_file(kept[0], folder_ / "copy.progress");
  std::ofstream(folder_ / "resume.keys") << "Pat{Enter}Morgan{Enter}{snap resume}";
  const xtest::Output run = xtest::Run("cd " + folder_.string() + " && " + COURSE_BINARY +
                                       " run --ui headless --keys resume.keys --progress copy.progress --dump resume " +
                                       course_folder_.string() + " 2>&1");
  ASSERT_EQ(run.status, 0) << run.text;
  snapshots_["resume"] = ReadSnapshot(folder_ / "resume" / "001-resume.png", folder_ / "resume" / "001-resume.txt");

  ASSERT_NO_FATAL_FAILURE(StartCourse({}));
  for (const char* command : {"type --delay 20 Pat", "key Return", "type --delay 20 Morgan", "key Return"})
    ASSERT_NO_FATAL_FAILURE(XDo(command));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("resume", {0, 0, 1280, 960}, false));
  ASSERT_NO_FATAL_FAILURE(XDo("type y"));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("waiting", {0, 0, 1280, 960}, false));
  course_->Signal(SIGTERM);
  EXPECT_EQ(course_->Wait(20s), 0);
  // The page it went on with is kept as every page is, so a close there says so too.
  EXPECT_NE(ReadFile(folder_ / "window.out").find("next time the course will continue at this page (page 1 of 1)"),
            std::string::npos);
}

// course run --watch in the window: a change that breaks the course puts the checker's
// messages over a blank screen in the same window, and the mended course starts again
// there, showing the change. The starter course, copied into the test's folder so that
// the test can change its script.
TEST_F(WindowRunTest, AWatchedCourseShowsItsFaultsInTheWindowAndStartsAgainWhenMended) {
  const fs::path course = folder_ / "course", script = course / "course.toml";
  ASSERT_EQ(xtest::Run(std::string(COURSE_BINARY) + " new " + course.string() + " 2>&1").status, 0);
  const std::string original = ReadFile(script), title = "title = \"My course\"";
  const size_t at = original.find(title);
  ASSERT_NE(at, std::string::npos);
  auto with_title = [&](const std::string& line) { return std::string(original).replace(at, title.size(), line); };
  // The sign-on of the course as mended, then as it is, headless: what the window shows.
  course::testing::WriteFile(script, with_title("title = \"A watched course\""));
  ASSERT_NO_FATAL_FAILURE(TakeHeadlessSnapshots(course.string(), "/dev/null"));
  snapshots_["mended"] = snapshots_["end"];
  fs::remove_all(folder_ / "headless");
  course::testing::WriteFile(script, original);
  ASSERT_NO_FATAL_FAILURE(TakeHeadlessSnapshots(course.string(), "/dev/null"));

  ASSERT_NO_FATAL_FAILURE(StartCourse({"--watch"}));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("end", {0, 0, 1280, 960}, false));

  // Broken: the script's string does not end. The window holds a blank screen under a
  // note of a heading and the message in rows of 80 characters.
  course::testing::WriteFile(script, with_title("title = \"My course"));
  std::string message;
  for (auto end = std::chrono::steady_clock::now() + 20s; message.empty() && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(100ms);
    const std::string err = Errors();
    const std::string heading = "it starts again when a file changes:\n";
    if (const size_t from = err.find(heading); from != std::string::npos && err.back() == '\n')
      message = err.substr(from + heading.size(), err.find('\n', from + heading.size()) - from - heading.size());
  }
  ASSERT_NE(message.find("course.toml:11:"), std::string::npos) << Errors();
  Snapshot blank{snapshots_["end"].png, {}};
  std::fill(blank.png.rgba.begin(), blank.png.rgba.end(), rt::kColours[0]);
  snapshots_["blank"] = blank;
  const int note_lines = 1 + static_cast<int>((message.size() + 79) / 80);
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("blank", {0, 0, 1280, 960}, false, false, note_lines));

  // Mended: the same window, the course from its start with the new title.
  const std::string window = window_id_;
  course::testing::WriteFile(script, with_title("title = \"A watched course\""));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowShows("mended", {0, 0, 1280, 960}, false));
  EXPECT_EQ(xtest::Run("xdotool search --onlyvisible --pid " + std::to_string(course_->pid())).text, window + "\n");
  EXPECT_TRUE(course_->running());

  course_->Signal(SIGTERM);
  EXPECT_EQ(course_->Wait(20s), 0) << Errors();
}

}  // namespace
