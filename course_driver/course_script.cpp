#include "course_driver/course_script.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <limits>
#include <sstream>
#include <toml++/toml.h>

#include "course_driver/script_parts.h"
#include "framework/runtime/cp437.h"
#include "framework/runtime/errors.h"
#include "framework/runtime/files.h"
#include "framework/runtime/lowmem.h"
#include "framework/runtime/machine.h"
#include "framework/runtime/whole_file.h"
#include "framework/sha256.h"

namespace course {
namespace {

namespace fs = std::filesystem;

struct Where {
  std::string_view file;  // the script's name, which outlives the reading
  int line;
  int shift = 0;  // the lines before the part of the script the nodes here were parsed from
  [[noreturn]] void Fail(const std::string& what) const {
    throw CourseError(std::string(file) + ":" + std::to_string(line) + ": " + what);
  }
};

// Where `node` is in the script; `near`'s line when toml++ gives it none.
Where At(const toml::node& node, const Where& near) {
  const auto& begin = node.source().begin;
  return {near.file, begin.line ? static_cast<int>(begin.line) + near.shift : near.line, near.shift};
}

Text ToText(const toml::node& node, const Where& at, const std::string& field) {
  const auto* s = node.as_string();
  if (!s) at.Fail("field " + field + ": expected a text in quotes");
  size_t bad = 0;
  auto bytes = rt::cp437::FromUtf8(s->get(), &bad);
  if (!bytes) at.Fail("field " + field + ": character " + std::to_string(bad) + " is not in code page 437");
  if (bytes->size() > 255) at.Fail("field " + field + ": a text holds at most 255 characters");
  return *bytes;
}

float ToNumber(const toml::node& node, const Where& at, const std::string& field) {
  if (auto i = node.as_integer()) return static_cast<float>(i->get());
  if (auto f = node.as_floating_point()) {
    // The block holds single-precision numbers; NaN, the infinities and values beyond
    // its range are no number it can hold.
    const double v = f->get();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
      at.Fail("field " + field + ": " + (std::ostringstream() << v).str() + " is not a number the block can hold");
    return static_cast<float>(v);
  }
  if (auto b = node.as_boolean()) return b->get() ? -1.0f : 0.0f;  // the block's flag values
  at.Fail("field " + field + ": expected a number");
}

// A value the script gives a field: a number, a text, or indexed elements.
using IndexedNumbers = std::vector<std::pair<size_t, float>>;
using IndexedTexts = std::vector<std::pair<size_t, Text>>;
using FieldValue = std::variant<float, Text, IndexedNumbers, IndexedTexts>;

// An indexed field as a table { 10 = 2 } or as an array from index 0.
template <class Element, class Convert>
std::vector<std::pair<size_t, Element>> Indexed(const toml::node& node, size_t size, const Where& at,
                                                const std::string& field, Convert convert) {
  std::vector<std::pair<size_t, Element>> values;
  auto add = [&](long long index, const toml::node& value) {
    const Where here = At(value, at);
    if (index < 0 || index >= static_cast<long long>(size))
      here.Fail("field " + field + ": index " + std::to_string(index) + " is out of range 0-" + std::to_string(size - 1));
    for (const auto& earlier : values)
      if (earlier.first == static_cast<size_t>(index))
        here.Fail("field " + field + ": index " + std::to_string(index) + " is given twice");
    values.emplace_back(static_cast<size_t>(index), convert(value, here, field));
  };
  if (auto table = node.as_table()) {
    for (auto&& [key, value] : *table) {
      const std::string k(key.str());
      if (k.empty() || k.size() > 4 || k.find_first_not_of("0123456789") != std::string::npos)
        At(value, at).Fail("field " + field + ": index '" + k + "' is not a whole number");
      add(std::stoll(k), value);
    }
  } else if (auto array = node.as_array()) {
    for (size_t i = 0; i < array->size(); ++i) add(static_cast<long long>(i), *array->get(i));
  } else {
    at.Fail("field " + field + ": expected a table of index = value");
  }
  return values;
}

// Reads the script's value for the field `ref`, checking its kind.
FieldValue ReadValue(FieldRef ref, const toml::node& node, const Where& at, const std::string& name) {
  return std::visit(
      [&](auto* p) -> FieldValue {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, float>) return ToNumber(node, at, name);
        else if constexpr (std::is_same_v<T, Text>) return ToText(node, at, name);
        else if constexpr (std::is_same_v<typename T::value_type, float>)
          return Indexed<float>(node, p->size(), at, name, ToNumber);
        else if constexpr (std::is_same_v<typename T::value_type, Text>)
          return Indexed<Text>(node, p->size(), at, name, ToText);
        else at.Fail("field " + name + ": the logo is set by [course] logo");
      },
      ref);
}

void Assign(FieldRef ref, const FieldValue& value) {
  std::visit(
      [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, Text>) {
          *p = std::get<T>(value);
        } else if constexpr (std::is_same_v<typename T::value_type, float>) {
          for (const auto& [i, v] : std::get<IndexedNumbers>(value)) (*p)[i] = v;
        } else if constexpr (std::is_same_v<typename T::value_type, Text>) {
          for (const auto& [i, v] : std::get<IndexedTexts>(value)) (*p)[i] = v;
        }
      },
      ref);
}

// The driver's own number fields and the whole numbers each may hold: its count of
// pages, and the colours of its continue prompt as the screen takes them. No lesson
// program reads them, so they are checked here rather than failing later in the driver.
struct DriverNumber {
  const char* field;
  int lowest, highest;
};
constexpr DriverNumber kDriverNumbers[] = {
    {"DriverPage", 0, 32767}, {"PromptForeground", 0, 31}, {"PromptBackground", 0, 15},
    {"PromptGraphicsColour", 0, 255}};

void CheckDriverNumber(const std::string& name, const FieldValue& value, const Where& at) {
  for (const DriverNumber& d : kDriverNumbers) {
    if (name != d.field) continue;
    const float v = std::get<float>(value);
    if (!(v >= d.lowest && v <= d.highest && v == std::floor(v)))
      at.Fail("field " + name + ": " + (std::ostringstream() << v).str() + " is not a whole number from " +
              std::to_string(d.lowest) + " to " + std::to_string(d.highest));
  }
}

// Finds the block field of this name and turns the script's value into a setting.
FieldSetting MakeSetting(const std::string& name, const toml::node& node, const Where& at) {
  static CourseState probe;  // read for its fields' kinds and sizes only
  const std::optional<size_t> index = FieldIndex(name);
  if (!index) at.Fail("unknown field " + name);
  const FieldValue value = ReadValue(FieldAt(probe, *index), node, at, name);
  CheckDriverNumber(name, value, at);
  return {name, at.line, [index = *index, value](CourseState& s) { Assign(FieldAt(s, index), value); }};
}

fs::path CoursePath(const Course& c, const std::string& relative) { return c.folder / fs::path(relative); }

// Why `path` is not of the `wanted` type, or "" when it is. What the file system
// reports about the name itself (a loop of links, a name too long) is the reason
// given; it is never thrown.
std::string NotA(fs::file_type wanted, const fs::path& path) {
  std::error_code ec;
  const fs::file_type type = fs::status(path, ec).type();
  if (type == wanted) return {};
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
    return path.string() + ": " + ec.message();
  return (wanted == fs::file_type::directory ? "folder not found: " : "file not found: ") + path.string();
}

// Appends a course text file's records and its span, its lines `columns` characters
// wide; returns the span's index.
size_t AddTextFile(Course& course, const std::string& name, const Where& at, const std::string& what,
                   int columns = kRecordColumns) {
  const fs::path path = CoursePath(course, name);
  if (auto why = NotA(fs::file_type::regular, path); !why.empty()) at.Fail(what + ": " + why);
  if (columns != kRecordColumns && IsRecordFile(path))
    at.Fail(what + ": width " + std::to_string(columns) + " is for a file of lines; " + path.string() +
            " is a file of 40-byte records");
  const int first = course.records.count() + 1;
  ReadCourseText(path, course.records, columns);  // straight into the course text; its errors name the file and line
  TextSpan span{path, IsRecordFile(path), first, course.records.count() - first + 1, columns};
  course.text_spans.push_back(std::move(span));
  return course.text_spans.size() - 1;
}

// The span of each text file the pages have named so far, by the name the script
// gives it: most pages name a file another page did.
using NamedTexts = std::map<std::string, size_t, std::less<>>;

// A file is read at one width: another page or [course] text reading it at the other
// is a fault, since its lines would be different records.
size_t AtWidth(const Course& course, size_t index, const std::string& name, int columns, const Where& at) {
  if (course.text_spans[index].columns != columns)
    at.Fail("field text: " + CoursePath(course, name).string() + " is read " +
            std::to_string(course.text_spans[index].columns) +
            " columns wide elsewhere in the script; a file is read at one width");
  return index;
}

// The span of a file the course text holds already, found by the name the script gives
// it or by its path; nothing when it is not there (or not by that path). Reads only
// the course: the pages' threads look files up at once.
std::optional<size_t> KnownTextFile(const Course& course, NamedTexts& named, const std::string& name, int columns,
                                    const Where& at) {
  if (const auto known = named.find(name); known != named.end()) return AtWidth(course, known->second, name, columns, at);
  const fs::path path = CoursePath(course, name);
  for (size_t i = 0; i < course.text_spans.size(); ++i) {
    if (course.text_spans[i].file != path) continue;
    AtWidth(course, i, name, columns, at);
    named.emplace(name, i);
    return i;
  }
  return std::nullopt;
}

// The span of a file the course text already holds (by its name, its path, or the
// file on the disk), else the file added at its end.
size_t FindOrAddTextFile(Course& course, NamedTexts& named, const std::string& name, int columns, const Where& at) {
  if (const auto known = KnownTextFile(course, named, name, columns, at)) return *known;
  const fs::path path = CoursePath(course, name);
  std::error_code ec;
  size_t index = course.text_spans.size();
  for (size_t i = 0; i < course.text_spans.size() && index == course.text_spans.size(); ++i)
    if (fs::equivalent(course.text_spans[i].file, path, ec)) index = AtWidth(course, i, name, columns, at);
  if (index == course.text_spans.size()) index = AddTextFile(course, name, at, "field text", columns);
  named.emplace(name, index);
  return index;
}

// A page's FirstRecord or LastRecord counted inside its text file, as the record number
// of the course text; a page that leaves it out takes the file's first or last record.
// In a file of 80 columns they count lines, two records each: the range takes its
// lines whole.
FieldSetting PageRecord(const char* field, const toml::table& page, const TextSpan& span, const Where& page_at) {
  const bool first = std::string_view(field) == "FirstRecord";
  const int per_line = static_cast<int>(RecordsALine(span.columns)), lines = span.count / per_line;
  float number = first ? 1.0f : static_cast<float>(lines);
  int line = page_at.line;
  if (const auto* node = page.get(field)) {
    const Where at = At(*node, page_at);
    line = at.line;
    number = ToNumber(*node, at, field);
    if (number != std::floor(number) || number < 1 || number > lines) {
      std::ostringstream given;
      given << number;
      const std::string counted = per_line == 1 ? "records 1-" + std::to_string(lines) + ", counted from its first line"
                                                : "lines 1-" + std::to_string(lines) + " of " +
                                                      std::to_string(span.columns) + " columns, two records each";
      at.Fail("field " + std::string(field) + ": " + given.str() + " is not a " + (per_line == 1 ? "record" : "line") +
              " of " + span.file.string() + " (it has " + counted + ")");
    }
  }
  const float record = static_cast<float>(span.first) + (number - 1) * static_cast<float>(per_line) +
                       (first ? 0.0f : static_cast<float>(per_line - 1));
  return {field, line, [first, record](CourseState& s) { (first ? s.FirstRecord : s.LastRecord) = record; }};
}

// A text file as the script names it: "FILE", or { file = "FILE", width = 80 } for a
// file whose lines are 80 columns wide. Returns the file's name and the columns of its
// lines; `what` starts a message ("field text").
std::pair<std::string, int> TextFile(const toml::node& text, const Where& at, const std::string& what) {
  if (text.is_string()) return {text.as_string()->get(), kRecordColumns};
  const auto* table = text.as_table();
  if (!table) at.Fail(what + ": expected a file name in quotes, or { file = \"...\", width = 80 }");
  std::pair<std::string, int> file{"", kRecordColumns};
  for (auto&& [key, value] : *table) {
    const std::string k(key.str());
    const Where here = At(value, at);
    if (k == "file" && value.is_string()) {
      file.first = value.as_string()->get();
    } else if (k == "width" && value.is_integer() &&
               (value.as_integer()->get() == kRecordColumns || value.as_integer()->get() == kWideColumns)) {
      file.second = static_cast<int>(value.as_integer()->get());
    } else if (k == "file") {
      here.Fail(what + ": file is a file name in quotes");
    } else if (k == "width") {
      here.Fail(what + ": width is 40 (a record a line) or 80 (two records a line)");
    } else {
      here.Fail(what + ": unknown setting " + k + "; a text file takes file and width");
    }
  }
  if (file.first.empty()) at.Fail(what + ": the file is missing (text = { file = \"...\", width = 80 })");
  return file;
}

// The page's range inside its text file's span, as its first fields.
void PlaceInSpan(const toml::table& page, PageSpec& script_page, const Course& course, size_t index, const Where& at,
                 const Where& page_at) {
  const TextSpan& span = course.text_spans[index];
  if (span.count == 0) at.Fail("field text: " + span.file.string() + " holds no records");
  script_page.text_span = index;
  script_page.fields.insert(script_page.fields.begin(), {PageRecord("FirstRecord", page, span, page_at),
                                                         PageRecord("LastRecord", page, span, page_at)});
}

// text = "FILE" on a page, on its part's thread: placed at once when the course text
// holds the file already (as [course] text's files are); false when it is left for
// PlacePageText, after the threads.
bool PlaceKnownPageText(const toml::table& page, const toml::node& text, PageSpec& script_page, const Course& course,
                        NamedTexts& named, const Where& page_at) {
  const Where at = At(text, page_at);
  const auto [name, columns] = TextFile(text, at, "field text");
  const std::optional<size_t> index = KnownTextFile(course, named, name, columns, at);
  if (index) PlaceInSpan(page, script_page, course, *index, at, page_at);
  return index.has_value();
}

// text = "FILE" on a page: the file's span, the file added to the course text when it
// is new, and the page's range placed inside it.
void PlacePageText(const toml::table& page, const toml::node& text, PageSpec& script_page, Course& course,
                   NamedTexts& named, const Where& page_at) {
  const Where at = At(text, page_at);
  const auto [name, columns] = TextFile(text, at, "field text");
  PlaceInSpan(page, script_page, course, FindOrAddTextFile(course, named, name, columns, at), at, page_at);
}

void ReadCourseSection(const toml::table& section, Course& course, const Where& top) {
  for (auto&& [key, value] : section) {
    const std::string k(key.str());
    const Where at = At(value, top);
    auto text = [&at, &k, &node = value]() -> std::string {
      if (!node.is_string()) at.Fail("[course] " + k + ": expected a text in quotes");
      return node.as_string()->get();
    };
    if (k == "title") {
      course.title = text();
      size_t bad = 0;
      if (!rt::cp437::FromUtf8(course.title, &bad))
        at.Fail("[course] title: character " + std::to_string(bad) + " is not in code page 437");
    } else if (k == "text") {
      // One file, or a list of files whose records follow one another.
      std::vector<std::pair<std::string, int>> files;
      if (const auto* list = value.as_array()) {
        for (auto&& item : *list) files.push_back(TextFile(item, at, "[course] text"));
      } else {
        files.push_back(TextFile(value, at, "[course] text"));
      }
      for (const auto& [name, columns] : files) AddTextFile(course, name, at, "[course] text", columns);
    } else if (k == "logo") {
      const fs::path path = CoursePath(course, text());
      if (auto why = NotA(fs::file_type::regular, path); !why.empty()) at.Fail("[course] logo: " + why);
      course.logo_file = path;
      std::vector<uint8_t> area(kLogoBytes);
      try {
        area.resize(rt::LoadImageFile(path, area));
      } catch (const rt::RuntimeError& e) {
        at.Fail("[course] logo: " + path.string() + ": " + e.what() + " (a logo holds at most 1002 bytes)");
      }
      course.logo = std::move(area);
    } else if (k == "on_quit") {
      const std::string v = text();
      if (v != "end" && v != "continue") at.Fail("[course] on_quit: expected \"end\" or \"continue\"");
      course.on_quit = v == "end" ? OnQuit::End : OnQuit::Continue;
    } else if (k == "drives") {
      const auto* drives = value.as_table();
      if (!drives) at.Fail("[course] drives: expected a table such as { A = \"disk\" }");
      for (auto&& [letter, folder] : *drives) {
        const Where d = At(folder, at);
        const std::string l(letter.str());
        if (l.size() != 1 || !std::isalpha(static_cast<unsigned char>(l[0])))
          d.Fail("[course] drives: '" + l + "' is not a drive letter");
        if (!folder.is_string()) d.Fail("[course] drives." + l + ": expected a folder in quotes");
        const fs::path path = CoursePath(course, folder.as_string()->get());
        if (auto why = NotA(fs::file_type::directory, path); !why.empty()) d.Fail("[course] drives." + l + ": " + why);
        course.drives[static_cast<char>(std::toupper(static_cast<unsigned char>(l[0])))] = path;
      }
    } else {
      at.Fail("[course]: unknown setting " + k);
    }
  }
}

// The script's digest, then every record: a change to either gives another digest.
Digest DigestOf(const std::string& script, const rt::RecordFile& records) {
  const Digest of_script = Sha256Of(script);
  Sha256 sha;
  sha.Add(std::string_view(reinterpret_cast<const char*>(of_script.data()), of_script.size()));
  sha.Add(records.bytes());  // the records one after the other, as a record file holds them
  return sha.Finish();
}

// The script's file (a course.toml, or the one in the folder given) and its folder,
// both kept in `course`; the script's text.
std::string ReadScript(Course& course, const fs::path& path) {
  course.script = NotA(fs::file_type::directory, path).empty() ? path / "course.toml" : path;
  course.folder = course.script.parent_path();
  if (course.folder.empty()) course.folder = ".";
  const std::string file = course.script.string();
  if (auto why = NotA(fs::file_type::regular, course.script); !why.empty())
    throw CourseError(why.starts_with("file not found") ? file + ": course script not found" : why);
  std::optional<std::string> read = rt::ReadWholeFile(course.script);
  if (!read) throw CourseError(file + ": cannot be read");
  return std::move(*read);
}

// The script as TOML, in parts (script_parts.h), with only the sections a script has.
std::vector<ScriptPart> ParseScript(const std::string& script, const std::string& file) {
  TomlSyntaxError error;
  std::vector<ScriptPart> parts = ParseScriptParts(script, file, &error);
  if (parts.empty()) throw CourseError(file + ":" + std::to_string(error.line) + ": " + error.description);
  for (const ScriptPart& part : parts) {
    for (auto&& [key, value] : part.root) {
      const std::string k(key.str());
      if (k != "course" && k != "state" && k != "page")
        At(value, Where{file, 1, part.shift}).Fail("unknown section [" + k + "]");
    }
  }
  return parts;
}

// [state]: the starting values of block fields.
void ReadStateSection(const toml::table& root, Course& course, const std::string& file) {
  if (root.contains("state") && !root["state"].as_table())
    At(*root.get("state"), Where{file, 1}).Fail("state: [state] is a section of fields, not a value");
  if (auto* state = root["state"].as_table())
    for (auto&& [key, value] : *state)
      course.state.push_back(MakeSetting(std::string(key.str()), value, At(value, Where{file, 1})));
}

// The words of a page's alt, white space made single blanks, none at either end.
std::string ReadAlt(const toml::node& node, const Where& at) {
  if (!node.is_string()) at.Fail("alt: expected a text in quotes that says what the page's picture shows");
  std::string words;
  for (const char c : node.as_string()->get()) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (!blank) words += c;
    else if (!words.empty() && words.back() != ' ') words += ' ';
  }
  if (!words.empty() && words.back() == ' ') words.pop_back();
  return words;
}

// The pages of one part of the script as its thread reads them. A page whose text file
// the course text holds already is read whole; one that names a new file is read but
// for that file, which is placed after the threads in the script's order (the first
// page to name a file adds it to the course text). The first fault stops the part's
// reading: the pages before it are kept, and so is the page it is in when the fault
// comes after the page's text file, so that a fault of a file placed later is still
// met first.
struct PartPages {
  std::vector<PageSpec> pages;
  std::vector<const toml::table*> unplaced;  // each page's table when its text file is still to be placed
  std::exception_ptr fault;
};

// A [[page]]'s program, before its text file.
PageSpec ReadPageProgram(const toml::node& node, const Where& at,
                         const std::function<bool(const std::string&)>& known_programs) {
  const auto* page = node.as_table();
  if (!page) at.Fail("[[page]] must be a table");
  PageSpec page_spec;
  page_spec.line = at.line;
  const auto* program = page->get("program");
  if (!program || !program->is_string()) at.Fail("[[page]]: every page names its program (program = \"text_page\")");
  page_spec.program = program->as_string()->get();
  if (!known_programs(page_spec.program))
    At(*program, at).Fail("field program: unknown program " + page_spec.program);
  return page_spec;
}

// A [[page]]'s words for its picture and the fields it sets, after its text file.
void ReadPageFields(const toml::table& page, PageSpec& page_spec, const Where& at) {
  const bool text = page.contains("text");
  if (const auto* alt = page.get("alt")) page_spec.alt = ReadAlt(*alt, At(*alt, at));
  for (auto&& [key, value] : page) {
    const std::string k(key.str());
    const bool placed = text && (k == "text" || k == "FirstRecord" || k == "LastRecord");
    if (k != "program" && k != "alt" && !placed) page_spec.fields.push_back(MakeSetting(k, value, At(value, at)));
  }
}

// The [[page]]s of one part, on the part's own thread; `course` is only read.
PartPages ReadPartPages(const ScriptPart& part, const Course& course, const std::string& file,
                        const std::function<bool(const std::string&)>& known_programs) {
  PartPages read;
  NamedTexts named;
  try {
    const auto* pages = part.root["page"].as_array();
    if (!pages) {
      if (part.root.contains("page")) Where{file, 1}.Fail("pages are written as [[page]]");
      return read;
    }
    read.pages.reserve(pages->size());
    read.unplaced.reserve(pages->size());
    for (auto&& node : *pages) {
      const Where at = At(node, Where{file, 1, part.shift});
      PageSpec page_spec = ReadPageProgram(node, at, known_programs);
      const toml::table& page = *node.as_table();
      page_spec.fields.reserve(page.size());
      const auto* text = page.get("text");
      const bool placed = !text || PlaceKnownPageText(page, *text, page_spec, course, named, at);
      read.pages.push_back(std::move(page_spec));
      read.unplaced.push_back(placed ? nullptr : &page);
      ReadPageFields(page, read.pages.back(), at);
    }
  } catch (...) {
    read.fault = std::current_exception();
  }
  return read;
}

// Every [[page]], in order, part after part; a script has at least one. Each part's
// pages are read on a thread of their own, then the text files new to the course text
// placed in order, so that the course text and the first fault are the ones a reading
// from the top gives. A part whose pages are all placed is freed on its thread.
void ReadPages(std::vector<ScriptPart>& parts, Course& course, const std::string& file,
               const std::function<bool(const std::string&)>& known_programs) {
  std::vector<PartPages> read(parts.size());
  ForEachScriptPart(parts.size(), [&](size_t i) {
    read[i] = ReadPartPages(parts[i], course, file, known_programs);
    const std::vector<const toml::table*>& unplaced = read[i].unplaced;
    if (std::all_of(unplaced.begin(), unplaced.end(), [](const toml::table* page) { return !page; }))
      parts[i].root.clear();
  });
  size_t count = 0;
  for (const PartPages& part : read) count += part.pages.size();
  course.pages.reserve(count);
  NamedTexts named;
  for (size_t p = 0; p < parts.size(); ++p) {
    for (size_t i = 0; i < read[p].pages.size(); ++i) {
      if (const toml::table* page = read[p].unplaced[i])
        PlacePageText(*page, *page->get("text"), read[p].pages[i], course, named, At(*page, Where{file, 1, parts[p].shift}));
      course.pages.push_back(std::move(read[p].pages[i]));
    }
    if (read[p].fault) std::rethrow_exception(read[p].fault);
  }
  if (course.pages.empty()) Where{file, 1}.Fail("the script has no [[page]]");
}

}  // namespace

Course LoadCourse(const fs::path& path, const std::function<bool(const std::string&)>& known_programs) {
  Course course;
  std::string script = ReadScript(course, path);
  const std::string file = course.script.string();
  std::vector<ScriptPart> parts = ParseScript(script, file);
  const toml::table& root = parts[0].root;  // [course] and [state]: no part after the first holds them
  const auto* section = root["course"].as_table();
  if (!section) Where{file, 1}.Fail("the script has no [course] section");
  const Where course_at = At(*section, Where{file, 1});
  ReadCourseSection(*section, course, course_at);
  ReadStateSection(root, course, file);
  ReadPages(parts, course, file, known_programs);
  if (course.records.empty()) course_at.Fail("[course] text: the course needs a course text file");
  course.identity = LazyCourseIdentity(course.title, std::move(script), course.records);  // the tables hold no view of it
  FreeScriptParts(std::move(parts));
  return course;
}

LazyCourseIdentity::LazyCourseIdentity(std::string title, std::string script, rt::RecordFile records)
    : title_(std::move(title)), script_(std::move(script)), records_(std::move(records)) {}

const CourseIdentity& LazyCourseIdentity::get() const {
  if (!identity_) identity_ = CourseIdentity{title_, DigestOf(script_, records_)};
  return *identity_;
}

void SetDriverDefaults(CourseState& s) {
  s.TrueValue = -1;
  s.FalseValue = 0;
  s.DataDrive = "A";
  s.DataPath = "A:";
  s.PromptPos = "2579";
  s.PromptText = "";
  s.TextColourCell = static_cast<float>(rt::kGraphicsTextColourCell);
  s.GraphicsScreen = 1;
  s.WaitTermA = 1;
  s.WaitTermB = 0;
  s.WaitTermC = 1;
  s.WaitTermD = 2;
  // Starting colours. Where a page's text in them stands out by less than 4.5:1
  // (Colour02 in the worksheet and the crossword, DrawColourB in the diagram),
  // `course check` says so, and the course sets its own on those pages.
  s.Colour01 = 1;  s.Colour02 = 2;  s.Colour03 = 14; s.Colour04 = 4;  s.Colour05 = 5;
  s.Colour07 = 7;  s.Colour08 = 1;  s.Colour11 = 14; s.Colour12 = 11; s.Colour13 = 13;
  s.Colour15 = 15; s.Colour16 = 1;  s.Colour19 = 19;
  s.DrawColourA = 3; s.DrawColourB = 2; s.DrawColourC = 3;
  s.PromptForeground = 14;
  s.PromptBackground = 0;
  s.PromptGraphicsColour = 3;
  s.Substitution[1] = "product";
  s.VariantChoice[10] = 1;
}

void PrepareCourse(const Course& course, rt::Machine& pc, CourseState& state) {
  for (const auto& [letter, folder] : course.drives) pc.drives().Map(letter, folder);
  if (!course.drives.empty()) pc.drives().SetDefault(course.drives.begin()->first);
  pc.OpenRecordFile(1, course.records);  // shares the records, no copy
  SetDriverDefaults(state);
  std::copy(course.logo.begin(), course.logo.end(), state.LogoImage.begin());
  for (const auto& setting : course.state) setting.apply(state);
}

}  // namespace course
