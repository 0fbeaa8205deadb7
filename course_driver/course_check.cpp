#include "course_driver/course_check.h"

#include <algorithm>
#include <variant>

#include "course_driver/course_driver.h"
#include "framework/page_advance_wait.h"
#include "framework/runtime/errors.h"
#include "framework/runtime/machine.h"

namespace course {
namespace {

// The block and the screen as the walk goes from page to page.
struct Walk {
  Walk(const Course& course, const Registry& registry, CourseState& state)
      : course(course), registry(registry), state(state) {
    for (const auto& [letter, folder] : course.drives) drives.Map(letter, folder);
    if (!course.drives.empty()) drives.SetDefault(course.drives.begin()->first);
  }
  const Course& course;
  const Registry& registry;
  CourseState& state;
  CheckReport report;
  ScreenShape screen = kTextScreen;  // the sign-on's, or the machine's first screen
  std::map<std::string, int> field_lines;
  std::map<std::string, std::string> left_by;  // fields a program wrote since the script set them
  rt::Drives drives;
  // The screen shows something the learner has not answered with a key yet, and the
  // learner's last key.
  bool fresh = true;
  std::string last_key;
  std::vector<std::pair<std::string, Text>> longest;  // the sign-on's longest answers
  CheckFiles files;  // each file the pages load, loaded once
  // The block as a page found it, to see what its program changed: assigned at each
  // page, so that its texts keep their room from page to page.
  CourseState before;
};

PageCheckSetup SetupFor(Walk& walk, size_t index, std::vector<std::string> page_fields) {
  const PageSpec& page = walk.course.pages[index];
  PageCheckSetup setup;
  setup.page = static_cast<int>(index + 1);
  setup.program = page.program;
  setup.script = walk.course.script.string();
  setup.page_line = page.line;
  setup.field_lines = &walk.field_lines;
  setup.page_fields = std::move(page_fields);
  setup.left_by = &walk.left_by;
  setup.has_alt = !page.alt.empty();
  setup.record_origin = [&course = walk.course](int n) { return RecordOrigin(course, n); };
  setup.text_spans = &walk.course.text_spans;
  setup.folder = walk.course.folder.string();
  setup.longest = &walk.longest;
  if (page.text_span) setup.page_text = &walk.course.text_spans[*page.text_span];
  setup.records = &walk.course.records;
  setup.logo = &walk.course.logo;
  setup.drives = &walk.drives;
  setup.files = &walk.files;
  setup.findings = &walk.report.findings;
  return setup;
}

std::string KnownPrograms(const Registry& registry) {
  std::string names;
  for (const std::string& name : registry.Names())
    if (name != kDriverProgram) names += (names.empty() ? "" : ", ") + name;
  return names;
}

// The continue prompt of a page that waits: the driver prints PromptText at PromptPos
// on the screen the page before left, and the wait blanks it there.
void CheckPrompt(PageCheck& check) {
  const Text& pos = check.state.PromptPos;
  const PromptPlace place = PromptPlaceOf(check.state);
  const std::string screen = std::to_string(check.screen.width) + "-column " +
                             (check.screen.mode == 0 ? "text" : "graphics") + " screen";
  // A place off the screen stops the run where the prompt is printed and blanked.
  if (place.row < 1 || place.row > rt::kRows || place.column < 1 ||
      place.column > static_cast<float>(check.screen.width)) {
    check.FieldError("PromptPos", "PromptPos " + Quoted(pos) + " names no cell of the " + screen +
                                      " the page before leaves; the continue prompt stops the run with "
                                      "\"Illegal function call\"");
    return;
  }
  // The row is read from characters 1-2 and the column from 3-4, whatever else it holds.
  if (pos.size() != 4 || !std::all_of(pos.begin(), pos.end(), [](char c) { return c >= '0' && c <= '9'; }))
    check.FieldWarning("PromptPos", "PromptPos " + Quoted(pos) + " is not four digits rrcc; the prompt goes to row " +
                                        Number(place.row) + ", column " + Number(place.column));
  // A prompt longer than the rest of its row goes on at the start of the next one, and
  // on row 25 the screen scrolls up a row under the page.
  const float end = place.column + static_cast<float>(place.cells) - 1;
  if (end > static_cast<float>(check.screen.width))
    check.FieldWarning("PromptText", "PromptText " + Quoted(check.state.PromptText) + " at PromptPos " + Quoted(pos) +
                                         " runs past column " + std::to_string(check.screen.width) + " of the " + screen +
                                         (place.row >= rt::kRows ? ": the screen scrolls up a row under the page"
                                                                 : ": its end goes on the next row"));
}

// The start of a page waits on the screen that nothing has changed since the learner's
// last key: that key changed nothing the learner sees, and one of the two waits is one
// too many.
void CheckFreshWait(const Walk& walk, PageCheck& check, const char* field, const std::string& wait = "the page waits") {
  if (walk.fresh || !field) return;
  CourseState& s = check.state;
  const std::string value = std::string(field) + " " + Number(std::string(field) == "WaitKind" ? s.WaitKind : s.WaitMode);
  check.FieldWarning(field, wait + " for a key (" + value + ") on a screen that nothing has changed since " +
                                walk.last_key + ": the learner presses a key and sees no change; one of the two "
                                "waits is enough");
}

// Whether the page's program starts by waiting for a key. A WaitMode beyond the
// 16-bit range stops the run at the page-advance wait, with the run-time's "Overflow";
// the walk goes on as after a wait of no kind.
bool Waits(const StartRule& rule, PageCheck& check) {
  try {
    return rule.waits(check.state);
  } catch (const rt::RuntimeError& e) {
    check.FieldError("WaitMode", "WaitMode " + Number(check.state.WaitMode) +
                                     " lies outside -32768 to 32767: the page-advance wait stops the run with \"" +
                                     e.what() + "\"");
    check.state.WaitKind = 0;
    check.state.WaitMode = 0;
    return false;
  }
}

// The fields whose value `after` does not share with `before`, in block order.
std::vector<std::string> ChangedFields(const CourseState& before, const CourseState& after) {
  std::vector<std::string> changed;
#define COURSE_STATE_COMPARE(type, name, start) \
  if (!(before.name == after.name)) changed.emplace_back(#name);
  COURSE_STATE_FIELDS(COURSE_STATE_COMPARE)
#undef COURSE_STATE_COMPARE
  return changed;
}

std::string PageName(size_t index, const PageSpec& page) {
  return "page " + std::to_string(index + 1) + " (" + page.program + ")";
}

// The key a wait of this kind takes.
std::string KeyOf(int kind) {
  if (kind == 1) return "Space";
  if (kind == 3) return "Space, or Q to leave the course";
  return "any key";
}

// For `course show`: how the page starts, and what it leaves for the next one.
void ShowStart(PageCheck& check, const StartRule& rule, bool waits) {
  const CourseState& s = check.state;
  if (!waits) {
    check.Show("It starts at once: no key (" + std::string(rule.asked_by ? rule.asked_by : "WaitMode") + " " +
               Number(rule.asked_by && std::string(rule.asked_by) == "WaitKind" ? s.WaitKind : s.WaitMode) + ").");
    return;
  }
  const PromptPlace place = PromptPlaceOf(s);
  std::string line = std::string(rule.asked_by) == "WaitKind"
                         ? "It reads one key first (WaitKind " + Number(s.WaitKind) + "), on the page before; Q "
                           "leaves the course"
                         : "It waits for " + KeyOf(AskedWaitKind(s)) + " (WaitMode " + Number(s.WaitMode) +
                               "), on the page before";
  if (!s.PromptText.empty())
    line += ", with the continue prompt " + Quoted(s.PromptText) + " at row " + Number(place.row) + ", column " +
            Number(place.column);
  check.Show(line + ".");
}

void ShowLeaves(PageCheck& check) {
  const CourseState& s = check.state;
  std::string next = "the next page starts at once";
  try {
    if (PageAdvanceWillWait(s)) next = "a page that waits takes " + KeyOf(AskedWaitKind(s));
  } catch (const rt::RuntimeError& e) {
    next = "the next page's wait stops with \"" + std::string(e.what()) + "\"";
  }
  check.Show("For the next page it leaves WaitMode " + Number(s.WaitMode) + " (" + next + ") and PromptPos " +
             Quoted(s.PromptPos) + ".");
}

void CheckPage(Walk& walk, size_t index, std::vector<std::string>* shown = nullptr) {
  const PageSpec& page = walk.course.pages[index];
  std::vector<std::string> page_fields;
  for (const FieldSetting& field : page.fields) {
    field.apply(walk.state);
    walk.field_lines[field.name] = field.line;
    walk.left_by.erase(field.name);
    page_fields.push_back(field.name);
  }
  walk.state.NextProgram = kDriverProgram;
  const StartRule* rule = walk.registry.StartRuleOf(page.program);
  // A hand-off to a name no program carries stops the run.
  if (!rule || page.program == kDriverProgram) {
    PageCheck check(SetupFor(walk, index, std::move(page_fields)), walk.state, walk.screen);
    check.FieldError("program", "unknown program " + Quoted(page.program) + "; the programs are " +
                                    KnownPrograms(walk.registry));
    return;
  }
  walk.before = walk.state;
  PageCheckSetup setup = SetupFor(walk, index, std::move(page_fields));
  setup.shown = shown;
  PageCheck check(std::move(setup), walk.state, walk.screen);
  check.fresh = walk.fresh;
  if (Waits(*rule, check)) {
    CheckPrompt(check);
    CheckFreshWait(walk, check, rule->asked_by);
    check.waits = true;
    check.fresh = false;
    walk.last_key = "the wait at the start of " + PageName(index, page);
  }
  if (shown) ShowStart(check, *rule, check.waits);
  rule->goes_on(walk.state);
  const PageRules* show = walk.registry.Show(page.program);
  if (shown && show) {
    try {
      (*show)(check);
    } catch (const rt::RuntimeError& e) {
      check.Show(std::string("(the rest cannot be shown: ") + e.what() + ")");
    }
  }
  if (const PageRules* rules = walk.registry.Rules(page.program)) {
    try {
      (*rules)(check);
    } catch (const rt::RuntimeError& e) {
      check.FieldError("program", std::string("the page's rules could not be checked: ") + e.what());
    }
  }
  if (shown) ShowLeaves(check);
  if (check.ends_with_key) walk.last_key = "the key that ends " + PageName(index, page);
  walk.fresh = check.fresh;
  walk.screen = check.screen;
  const std::vector<std::string> changed = ChangedFields(walk.before, walk.state);
  if (changed.empty()) return;
  const std::string name = PageName(index, page);
  for (const std::string& field : changed) walk.left_by[field] = name;
}

// The last page stays until the learner gives the key it asked for: its prompt, too,
// is on the screen that page leaves.
void CheckLastPrompt(Walk& walk) {
  if (walk.course.pages.empty()) return;
  const size_t last = walk.course.pages.size() - 1;
  if (!walk.registry.Has(walk.course.pages[last].program)) return;
  PageCheck check(SetupFor(walk, last, {}), walk.state, walk.screen);
  if (!Waits(kStartsWithPageAdvanceWait, check)) return;
  CheckPrompt(check);
  CheckFreshWait(walk, check, kStartsWithPageAdvanceWait.asked_by, "the course's last wait, before its closing screen, waits");
}

}  // namespace

int CheckReport::errors() const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return !f.warning; }));
}

int CheckReport::warnings() const { return static_cast<int>(findings.size()) - errors(); }

std::string RecordOrigin(const Course& course, int n) {
  if (const auto origin = FindOrigin(course.text_spans, n)) return ToString(*origin);
  return course.script.string() + ": course text record " + std::to_string(n);
}

// The block as the course starts: the driver's defaults, the logo, [state]. The pages
// are checked with the longest names the sign-on takes, so that a line they push off
// the screen is seen.
void StartWalk(Walk& walk) {
  CourseState& state = walk.state;
  SetDriverDefaults(state);
  std::copy(walk.course.logo.begin(), walk.course.logo.end(), state.LogoImage.begin());
  for (const FieldSetting& setting : walk.course.state) {
    setting.apply(state);
    walk.field_lines[setting.name] = setting.line;
  }
  for (const LongestAnswer& answer : GiveLongestAnswers(state)) walk.longest.emplace_back(answer.field, answer.value);
}

// A script of more pages than a course may have: the run stops when the first page
// past them ends, and no page after it is reached.
void CheckPageCount(Walk& walk) {
  const PageSpec& past = walk.course.pages[kMostPages];
  walk.report.findings.push_back(
      {walk.course.script.string() + ":" + std::to_string(past.line), static_cast<int>(kMostPages + 1), past.program,
       false,
       "the script has " + std::to_string(walk.course.pages.size()) + " pages, and a course has " +
           std::to_string(kMostPages) + " at most (the driver counts them in DriverPage, a 16-bit whole number): "
           "the run stops with \"Overflow\" when this page ends" +
           (walk.course.pages.size() > kMostPages + 1 ? ", and the pages after it are not checked" : "")});
}

CheckReport CheckCourse(const Course& course, const Registry& registry, const std::function<void(size_t)>& at_page) {
  CourseState state;
  Walk walk(course, registry, state);
  StartWalk(walk);
  for (size_t i = 0; i < std::min(course.pages.size(), kMostPages + 1); ++i) {
    if (at_page) at_page(i);
    CheckPage(walk, i);
  }
  if (course.pages.size() > kMostPages) CheckPageCount(walk);
  else CheckLastPrompt(walk);
  return std::move(walk.report);
}

PageShow ShowPage(const Course& course, const Registry& registry, size_t page) {
  CourseState state;
  Walk walk(course, registry, state);
  StartWalk(walk);
  for (size_t i = 0; i < page; ++i) CheckPage(walk, i);
  PageShow show;
  const PageSpec& shown = course.pages[page];
  show.lines.push_back("Page " + std::to_string(page + 1) + " of " + std::to_string(course.pages.size()) + ": " +
                       shown.program + " (" + course.script.string() + ":" + std::to_string(shown.line) + ").");
  if (!walk.longest.empty()) {
    std::string names;
    for (const auto& [field, value] : walk.longest)
      names += (names.empty() ? "" : ", ") + field + " " + std::to_string(value.size());
    show.lines.push_back("The sign-on's answers are as long as it takes them (" + names + " characters), each the "
                         "field's name padded with \"#\".");
  }
  const size_t found = walk.report.findings.size();
  CheckPage(walk, page, &show.lines);
  if (page + 1 == course.pages.size()) CheckLastPrompt(walk);
  show.findings.assign(walk.report.findings.begin() + static_cast<long>(found), walk.report.findings.end());
  return show;
}

ScreenShape WalkToPage(const Course& course, const Registry& registry, CourseState& state, size_t page) {
  Walk walk(course, registry, state);
  for (size_t i = 0; i < page && i < course.pages.size(); ++i) CheckPage(walk, i);
  return walk.screen;
}

}  // namespace course
