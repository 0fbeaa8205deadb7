// The course script (course.toml): the course's files and drives, the starting values
// of block fields, and the pages in order, each with its program and the fields it sets.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/course_state.h"
#include "framework/course_text.h"
#include "framework/progress.h"

namespace rt {
class Machine;
}

namespace course {

// One block field set by the script, checked when the script is read.
struct FieldSetting {
  std::string name;
  int line = 0;
  std::function<void(CourseState&)> apply;
};

struct PageSpec {
  std::string program;
  int line = 0;
  std::vector<FieldSetting> fields;
  // A page that names its own text file (text = "..."): the file's span in the course
  // text. Its FirstRecord and LastRecord, counted inside that file in the script, are
  // record numbers of the course text in `fields`.
  std::optional<size_t> text_span;
  // alt = "...": what the page's picture shows, in words (UTF-8, its blanks and line
  // breaks one blank each), for those who cannot see it; empty when the page has none.
  std::string alt;
};

enum class OnQuit { End, Continue };

// The most pages a course may have: the driver counts the pages started in DriverPage,
// the programs' 16-bit whole number, and stops with "Overflow" when page 32768 ends,
// before the closing screen or the page after.
inline constexpr size_t kMostPages = 32767;

// What saved progress must be made for (framework/progress.h): the title, and a digest
// of the script as read and of every record of the course text, so that a changed
// course refuses it. It is worked out the first time it is used: the digest is the
// largest part of reading a course, and only a run that keeps progress, and course web,
// need it. It converts to the CourseIdentity it stands for.
class LazyCourseIdentity {
 public:
  LazyCourseIdentity() = default;
  LazyCourseIdentity(std::string title, std::string script, rt::RecordFile records);
  const CourseIdentity& get() const;
  operator const CourseIdentity&() const { return get(); }

 private:
  std::string title_, script_;
  rt::RecordFile records_;  // shares the course's records, not a copy
  mutable std::optional<CourseIdentity> identity_;
};

struct Course {
  std::filesystem::path script;   // the course.toml
  std::filesystem::path folder;   // its folder: relative paths start here
  std::string title;              // UTF-8
  std::map<char, std::filesystem::path> drives;
  rt::RecordFile records;                    // the course text, 40-byte records
  std::vector<TextSpan> text_spans;          // where they come from, one span a file
  std::filesystem::path logo_file;            // where the logo comes from, if any
  std::vector<uint8_t> logo;                 // the logo image array, if any
  OnQuit on_quit = OnQuit::End;
  std::vector<FieldSetting> state;
  std::vector<PageSpec> pages;
  LazyCourseIdentity identity;
  size_t first_page = 0;  // the page a run starts at (course run --page), from 0
};

// Reads and checks a course script (a course.toml, or the folder holding one), the
// course text and the logo. The course text is the files of [course] text one after
// the other, then each file that only pages name, in the order of the pages. Every fault is a CourseError naming the file, the line and
// the field. `known_programs` tells which program names a page may use; the pages of a
// long script are read on several threads, which call it at the same time.
Course LoadCourse(const std::filesystem::path& path, const std::function<bool(const std::string&)>& known_programs);

// The block as the driver fills it before the script's [state]: flags, colours, wait
// terms, the prompt, the data drive and the text colour cell.
void SetDriverDefaults(CourseState& state);

// Maps the drives, opens file 1 and fills the block: defaults, the logo, [state].
void PrepareCourse(const Course& course, rt::Machine& pc, CourseState& state);

}  // namespace course
