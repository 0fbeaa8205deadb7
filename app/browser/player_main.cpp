// The course player's main: the course the page has put into /course (course.toml and
// its files), run on the browser host, the learner's progress kept in the page's
// storage. The page passes its choices as arguments:
//   --clock-us N          the local time of day at the start, in microseconds
//   --printer-fail MODE   offline | paper: the printer fails, for trying that path
//   --learner-first NAME, --learner-last NAME
//                         the learner's names as an LMS knows them (UTF-8); the sign-on
//                         then asks only for the rest
//   --learner-id ID       the LMS's id of the learner: the page's delivery keeps the
//                         progress by it, so that it is this learner's whatever names
//                         it holds
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/course_session.h"
#include "app/programs.h"
#include "app/run_failure.h"
#include "framework/runtime/nearest_letters.h"
#include "hosts/browser/page/browser_host.h"
#include "hosts/browser/page/page_calls.h"
#include "hosts/browser/page/page_progress.h"
#include "hosts/browser/page/page_record.h"
#include "hosts/browser/print_view.h"

namespace {

constexpr const char* kCourse = "/course/course.toml";

struct PlayerOptions {
  int64_t clock_us = app::kStartClockUs;
  rt::PrinterFailure printer_failure = rt::PrinterFailure::None;
  std::string learner_first, learner_last, learner_id;
};

PlayerOptions ReadOptions(int argc, char** argv) {
  PlayerOptions options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i], value = argv[i + 1];
    if (name == "--clock-us") options.clock_us = std::stoll(std::string(value));
    if (name == "--printer-fail" && value == "offline") options.printer_failure = rt::PrinterFailure::Offline;
    if (name == "--printer-fail" && value == "paper") options.printer_failure = rt::PrinterFailure::OutOfPaper;
    if (name == "--learner-first") options.learner_first = value;
    if (name == "--learner-last") options.learner_last = value;
    if (name == "--learner-id") options.learner_id = value;
  }
  return options;
}

// "LPT1:" in the browser: the page keeps the bytes (to save as a file) and shows them
// as they would be on paper (the print view), pages apart by form feeds.
class PagePrinterSink : public rt::PrinterSink {
 public:
  void Write(std::string_view bytes) override {
    bytes_.append(bytes);
    std::string view;
    for (const auto& page : browser::PrintPages(bytes_)) {
      if (!view.empty()) view += '\f';
      for (const std::string& line : page) view += line + '\n';
    }
    page_print(bytes_.data(), static_cast<int>(bytes_.size()), view.c_str());
  }

 private:
  std::string bytes_;
};

// A name from the LMS as the sign-on would have taken it: code page 437, no blanks
// around it, at most 20 characters. Letters the screen cannot show are shown as the
// nearest it can (Łukasz as Lukasz); a name with a character that has none is not
// given, and the sign-on asks for it.
course::Text SignOnName(const std::string& utf8) {
  course::Text name = rt::cp437::NearestFromUtf8(utf8).value_or("");
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 32) return {};
  name.erase(0, name.find_first_not_of(' '));
  name.erase(name.find_last_not_of(' ') + 1);
  return name.substr(0, 20);
}

// The learner's names from the LMS go into the block with the script's [state], after
// it, as if the script had given them.
void GiveLearnerNames(course::Course& course, const PlayerOptions& options) {
  if (const course::Text first = SignOnName(options.learner_first); !first.empty())
    course.state.push_back({"PersonFirstName", 0, [first](course::CourseState& s) { s.PersonFirstName = first; }});
  if (const course::Text last = SignOnName(options.learner_last); !last.empty())
    course.state.push_back({"PersonLastName", 0, [last](course::CourseState& s) { s.PersonLastName = last; }});
}

}  // namespace

int main(int argc, char** argv) {
  const PlayerOptions options = ReadOptions(argc, argv);
  course::Course course;
  try {
    course = course::LoadCourse(kCourse, app::IsLessonProgram);
  } catch (const course::CourseError& e) {
    page_load_failed(e.what());
    return 2;
  }
  page_title(course.title.c_str());
  GiveLearnerNames(course, options);

  browser::BrowserHost host(options.clock_us);
  app::CourseSession session(host, course, [](const std::string& line) { page_log(line.c_str()); });
  session.pc().printer().SetSink(std::make_unique<PagePrinterSink>());
  session.pc().printer().SetFailure(options.printer_failure);
  browser::PageProgress progress(!options.learner_id.empty());
  browser::PageRecord record(host, progress);
  const course::SessionResult result = session.Run(&progress, &record);
  progress.Deliver();
  host.End(session.pc());
  host.Announce(session.pc());
  if (result.outcome == course::Outcome::Failed) {
    const std::string where =
        app::FailingPage(course, session.state(), result) + ": " + app::FailureText(course, result);
    page_failed(where.c_str());
    return 1;
  }
  return 0;
}
