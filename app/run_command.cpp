#include "app/run_command.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/programs.h"
#include "app/run_failure.h"
#include "course_driver/course_driver.h"
#include "framework/runtime/errors.h"
#include "framework/runtime/machine.h"
#include "framework/session.h"
#include "hosts/headless/headless_host.h"
#include "hosts/printer_pdf/pdf_printer_sink.h"
#ifdef COURSE_HAVE_WINDOW
#include "hosts/window/window_host.h"
#endif

namespace app {
namespace fs = std::filesystem;

int64_t ParseClock(const std::string& text) {
  int h, m, s;
  char tail;
  if (text.size() != 8 || text[2] != ':' || text[5] != ':' ||
      std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &tail) != 3 || h > 23 || m > 59 || s > 59 ||
      h < 0 || m < 0 || s < 0)
    return -1;
  return ((h * 60LL + m) * 60 + s) * 1'000'000;
}

namespace {

// One event a line, to the --log file.
class EventLog {
 public:
  explicit EventLog(const std::string& path) {
    if (!path.empty()) out_.open(path, std::ios::trunc);
  }
  bool ok() const { return !out_.is_open() || out_.good(); }
  void Write(const std::string& line) {
    if (out_.is_open()) out_ << line << '\n' << std::flush;
  }

 private:
  std::ofstream out_;
};

// Logs the session and, headless, writes a snapshot at every hand-off and at the end.
class RunObserver : public course::SessionObserver {
 public:
  RunObserver(EventLog& log, headless::HeadlessHost* host, headless::SnapshotWriter* snapshots, rt::Machine& pc,
              const course::Course& course, const course::CourseState& state)
      : log_(log), host_(host), snapshots_(snapshots), pc_(pc), course_(course), state_(state) {}

  void OnStart(const std::string& program) override {
    program_ = program;
    if (host_) host_->SetProgram(program);
    log_.Write("start " + program);
  }
  void OnHandOff(const std::string& from, const std::string& to) override {
    log_.Write("handoff " + from + " -> " + to);
    Snap(from);
  }
  void OnPrinted(size_t bytes) override { log_.Write("print " + std::to_string(bytes)); }
  void OnError(const course::SessionResult& failure) override {
    log_.Write("error " + failure.program + " " + FailureText(course_, failure) + " at " +
               FailingPage(course_, state_, failure));
  }
  void OnEnd(const std::string& reason) override { log_.Write("end " + reason); }
  void OnInteraction(const course::Interaction& interaction) override {
    log_.Write(course::InteractionLogLine(interaction));
  }
  void Snap(const std::string& name) {
    if (snapshots_) snapshots_->Write(pc_.screen(), program_, name);
  }

 private:
  EventLog& log_;
  headless::HeadlessHost* host_;
  headless::SnapshotWriter* snapshots_;
  rt::Machine& pc_;
  const course::Course& course_;
  const course::CourseState& state_;
  std::string program_;
};

std::string ReadAll(std::istream& in) {
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", std::localtime(&now));
  return text;
}

[[maybe_unused]] int64_t LocalClockUs() {
  const std::time_t now = std::time(nullptr);
  const std::tm* t = std::localtime(&now);
  return ((t->tm_hour * 60LL + t->tm_min) * 60 + t->tm_sec) * 1'000'000;
}

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// The run folder is made only when something is written into it.
class RunFolderSink : public rt::PrinterSink {
 public:
  RunFolderSink(fs::path folder, std::unique_ptr<rt::PrinterSink> sink) : folder_(std::move(folder)), sink_(std::move(sink)) {}
  void Write(std::string_view bytes) override {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    sink_->Write(bytes);
  }
  void Close() override { sink_->Close(); }

 private:
  fs::path folder_;
  std::unique_ptr<rt::PrinterSink> sink_;
};

// The printer: a command (--printer-command), else a file (--printer, by default
// printer.prn in the run folder); with --printer-pdf a PDF of the print-out as well.
std::unique_ptr<rt::PrinterSink> MakePrinterSink(const RunOptions& o, const fs::path& run_folder) {
  std::unique_ptr<rt::PrinterSink> printer;
  if (!o.printer_command.empty()) {
    std::vector<std::string> argv;
    std::istringstream words(o.printer_command);
    for (std::string w; words >> w;) argv.push_back(w);
    printer = rt::CommandSink(argv);
  } else if (!o.printer.empty()) {
    printer = rt::FileSink(o.printer);
  } else {
    printer = std::make_unique<RunFolderSink>(run_folder, rt::FileSink(run_folder / "printer.prn"));
  }
  if (o.printer_pdf.empty()) return printer;
  return printer_pdf::CopyingSink(std::move(printer), printer_pdf::PdfSink(o.printer_pdf));
}

// The host to run on: "window" or "headless", or "" with the reason in `error`.
std::string ChooseUi(const RunOptions& o, std::string* error) {
#ifdef COURSE_HAVE_WINDOW
  const bool can_window = true;
#else
  const bool can_window = false;
#endif
  if (o.ui == "auto") return can_window && DisplayAvailable() && o.keys.empty() ? "window" : "headless";
  if (o.ui == "window") {
    if (!can_window) *error = "this build has no window host";
    else if (!DisplayAvailable()) *error = "--ui window needs a display (DISPLAY or WAYLAND_DISPLAY is not set)";
    else if (!o.keys.empty()) *error = "--keys is for headless runs";
    return error->empty() ? "window" : "";
  }
  return "headless";
}

// Reads the key script: --keys FILE, "-" for stdin, or else the course's
// walkthrough.keys. False (with the message on stderr) when it cannot be read or parsed.
bool LoadKeyScript(const RunOptions& o, const course::Course& course, std::vector<headless::ScriptItem>* script,
                   bool* walkthrough) {
  std::string text, name = o.keys;
  if (o.keys == "-") {
    text = ReadAll(std::cin);
    name = "stdin";
  } else if (!o.keys.empty()) {
    std::ifstream in(o.keys, std::ios::binary);
    if (!in) {
      std::cerr << "course run: key script not found: " << o.keys << '\n';
      return false;
    }
    text = ReadAll(in);
  } else if (std::ifstream in(course.folder / "walkthrough.keys", std::ios::binary); in) {
    text = ReadAll(in);
    name = (course.folder / "walkthrough.keys").string();
    *walkthrough = true;
  }
  try {
    *script = headless::ParseKeyScript(text, name);
  } catch (const headless::KeyScriptError& e) {
    std::cerr << e.what() << '\n';
    return false;
  }
  return true;
}

#ifdef COURSE_HAVE_WINDOW
std::unique_ptr<window::WindowHost> OpenWindow(const RunOptions& o, const course::Course& course,
                                               const fs::path& run_folder, int64_t clock_us) {
  window::WindowOptions wo;
  wo.title = course.title;
  wo.sound = !o.no_sound;
  wo.square_pixels = o.square_pixels;
  wo.fullscreen = o.fullscreen;
  wo.screenshot_folder = run_folder;
  wo.clock_start_us = clock_us < 0 ? LocalClockUs() : clock_us;
  return window::WindowHost::Open(wo);
}
#endif

}  // namespace

int RunCourse(const RunOptions& o) {
  int64_t clock_us = o.clock.empty() ? -1 : ParseClock(o.clock);
  if (!o.clock.empty() && clock_us < 0) {
    std::cerr << "course run: --clock takes HH:MM:SS, not '" << o.clock << "'\n";
    return 2;
  }
  course::Course course;
  try {
    course = course::LoadCourse(o.course, IsLessonProgram);
  } catch (const course::CourseError& e) {
    std::cerr << e.what() << '\n';
    return 2;
  }

  const fs::path run_folder = fs::path("runs") / ("run-" + Timestamp());
  std::string error;
  std::string ui = ChooseUi(o, &error);
  if (ui.empty()) {
    std::cerr << "course run: " << error << '\n';
    return 2;
  }

  std::unique_ptr<rt::Host> host;
#ifdef COURSE_HAVE_WINDOW
  if (ui == "window") {
    host = OpenWindow(o, course, run_folder, clock_us);
    if (!host && o.ui != "auto") {
      std::cerr << "course run: cannot open a window: " << window::WindowHost::LastError() << '\n';
      return 2;
    }
    if (!host) {
      std::cerr << "course run: no window (" << window::WindowHost::LastError() << "); running headless\n";
      ui = "headless";
    }
  }
#endif

  // Headless: the key script given, or the course's own walkthrough.
  headless::HeadlessHost* headless_host = nullptr;
  bool walkthrough = false;
  if (ui == "headless") {
    std::vector<headless::ScriptItem> script;
    if (!LoadKeyScript(o, course, &script, &walkthrough)) return 2;
    auto h = std::make_unique<headless::HeadlessHost>(std::move(script), clock_us < 0 ? ParseClock("09:00:00") : clock_us);
    headless_host = h.get();
    host = std::move(h);
  }

  // The run folder holds the printer output and the window's screenshots; snapshots go
  // to --dump, or for a walkthrough into the run folder's snapshots/.
  const fs::path snapshot_folder = o.dump.empty() ? run_folder / "snapshots" : fs::path(o.dump);
  if (!o.dump.empty() || walkthrough) {
    std::error_code ec;
    fs::create_directories(snapshot_folder, ec);
    if (ec) {
      std::cerr << "course run: cannot create " << snapshot_folder.string() << ": " << ec.message() << '\n';
      return 2;
    }
  }
  EventLog log(o.log);
  if (!log.ok()) {
    std::cerr << "course run: cannot write the log " << o.log << '\n';
    return 2;
  }

  rt::Machine pc(*host, {o.step_us, 5000});
  pc.printer().SetSink(MakePrinterSink(o, run_folder));
  if (o.printer_fail == "offline") pc.printer().SetFailure(rt::PrinterFailure::Offline);
  if (o.printer_fail == "paper") pc.printer().SetFailure(rt::PrinterFailure::OutOfPaper);
  pc.on_event = [&log](const std::string& event) { log.Write(event); };

  course::CourseState state;
  std::unique_ptr<headless::SnapshotWriter> snapshots;
  if (headless_host && (!o.dump.empty() || walkthrough)) {
    snapshots = std::make_unique<headless::SnapshotWriter>(snapshot_folder);
    snapshots->extra = [&state](const fs::path& base) {
      std::ofstream(base.string() + ".json", std::ios::binary) << course::StateToJson(state);
    };
    headless_host->SetSnapshots(snapshots.get());
  }
  course::Registry registry;
  RegisterPrograms(registry, course);
  RunObserver observer(log, headless_host, snapshots.get(), pc, course, state);
  course::Session session(pc, state, registry, &observer);
  const course::SessionResult result = session.Run(course::kDriverProgram);
  observer.Snap("end");
  try {
    pc.printer().Close();
  } catch (const rt::PrinterError& e) {
    std::cerr << "course run: printer: " << e.what() << '\n';
  }
#ifdef COURSE_HAVE_WINDOW
  if (!headless_host) static_cast<window::WindowHost&>(*host).Finish(pc, result.outcome == course::Outcome::Failed);
#endif
  if (walkthrough && snapshots)
    std::cout << "course run: walked through " << course.script.string() << "; " << snapshots->count()
              << " snapshots in " << snapshot_folder.string() << '\n';
  if (result.outcome == course::Outcome::Failed) {
    std::cerr << FailingPage(course, state, result) << ": " << FailureText(course, result) << '\n'
              << CheckAdvice(course) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace app
