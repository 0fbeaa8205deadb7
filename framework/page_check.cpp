#include "framework/page_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "framework/contrast.h"
#include "framework/runtime/cp437.h"
#include "framework/runtime/errors.h"

namespace course {

namespace {

// The probe machine's host: nothing is shown and no time passes; whatever waits ends.
class QuietHost : public rt::Host {
 public:
  void Idle(rt::Machine&, rt::IdleReason, int64_t) override { throw rt::RunEnded{"check"}; }
  void Beep() override {}
  int64_t ClockUs() override { return 9LL * 3600 * 1'000'000; }
};

const std::string kBlankRecord(rt::kRecordLength, ' ');

}  // namespace

struct PageCheck::Probe {
  QuietHost host;
  rt::Machine pc{host};
};

std::string Finding::Line() const {
  return where + ": page " + std::to_string(page) + " (" + program + "): " + (warning ? "warning: " : "") + what;
}

std::string Quoted(const Text& text) { return "\"" + rt::cp437::ToUtf8(text) + "\""; }

std::string Number(float value) {
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e9)
    return std::to_string(static_cast<long long>(value));
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

PageCheck::PageCheck(PageCheckSetup setup, CourseState& state, ScreenShape screen)
    : state(state), screen(screen), setup_(std::move(setup)) {}

PageCheck::~PageCheck() = default;

int PageCheck::RecordCount() const { return static_cast<int>(setup_.records->size()); }

bool PageCheck::HasRecord(float n) const { return n >= 1 && n <= static_cast<float>(RecordCount()) && n == std::floor(n); }

std::string PageCheck::Record(float n) const {
  return HasRecord(n) ? std::string((*setup_.records)[static_cast<size_t>(n) - 1]) : kBlankRecord;
}

char PageCheck::FirstCharacter(float n) const {
  return HasRecord(n) ? (*setup_.records)[static_cast<size_t>(n) - 1][0] : kBlankRecord[0];
}

bool PageCheck::NeedRecords(float first, float last, const std::string& field, const std::string& use) {
  if (last < first) return true;
  if (first < 1) {
    FieldError(field, use + " starts at record " + Number(first) + "; the course text starts at record 1: the run "
                            "stops with \"Bad record number\"");
    return false;
  }
  // Record numbers are 16-bit: a course text may hold more, but no program reads them.
  if (last > 32767 && RecordCount() > 32767) {
    FieldError(field, use + " reaches record " + Number(last) + "; a program reads records 1 to 32767: the run stops "
                            "with \"Bad record number\"");
    return false;
  }
  if (last > static_cast<float>(RecordCount())) {
    const float there = std::max(0.0f, static_cast<float>(RecordCount()) - first + 1);
    const float count = last - first + 1;
    FieldError(field, use + " reads " + Lines(count) + " from " + RecordName(first) +
                          ", and the course text holds " + Number(there) + " from there: it ends at " +
                          RecordName(static_cast<float>(RecordCount())) + ", and the run stops with \"Input past end\"");
    return false;
  }
  return true;
}

void PageCheck::RecordError(float n, const std::string& what) {
  Report(setup_.record_origin(static_cast<int>(n)), false, what);
}

void PageCheck::RecordWarning(float n, const std::string& what) {
  Report(setup_.record_origin(static_cast<int>(n)), true, what);
}

// "text/boxes.txt:29": the file as the course folder names it, and its line (or its
// record, in a record file).
std::string PageCheck::Place(float n) const {
  const auto origin = setup_.text_spans ? FindOrigin(*setup_.text_spans, static_cast<int>(n)) : std::nullopt;
  if (!origin) return setup_.record_origin(static_cast<int>(n));
  const std::filesystem::path relative = origin->file.lexically_relative(setup_.folder);
  const bool inside = !relative.empty() && *relative.begin() != "..";
  TextOrigin named = *origin;
  if (inside) named.file = relative;
  return ToString(named);
}

// "FILE:LINE", "FILE:FIRST-LAST" within one source, else both places.
std::string PageCheck::Places(float first, float last) const {
  if (!HasRecord(first)) return "record " + Number(first) + ", outside the course text";
  if (!HasRecord(last)) return Place(first) + " to record " + Number(last) + ", outside the course text";
  const std::string from = Place(first);
  if (first == last) return from;
  const std::string to = Place(last);
  const size_t colon = from.rfind(':');
  if (colon != std::string::npos && to.size() > colon && to.compare(0, colon + 1, from, 0, colon + 1) == 0 &&
      to.find_first_not_of("0123456789", colon + 1) == std::string::npos)
    return from + "-" + to.substr(colon + 1);
  return from + " to " + to;
}

std::string PageCheck::RecordName(float n) const {
  if (setup_.page_text || !HasRecord(n)) return Places(n, n);
  return "record " + Number(n) + " (" + Places(n, n) + ")";
}

std::string PageCheck::RecordsName(float first, float last) const {
  if (first == last) return RecordName(first);
  if (setup_.page_text || !HasRecord(first)) return Places(first, last);
  return "records " + Number(first) + "-" + Number(last) + " (" + Places(first, last) + ")";
}

// A count of records in the author's words: lines, or in a page's file of 80 columns
// records, two a line.
std::string PageCheck::Lines(float count) const {
  const bool wide = setup_.page_text && setup_.page_text->columns != kRecordColumns;
  return Number(count) + (wide ? (count == 1 ? " record" : " records") : (count == 1 ? " line" : " lines"));
}

std::string PageCheck::PageLines() const {
  const float first = state.FirstRecord, last = state.LastRecord;
  const float count = std::max(0.0f, last - first + 1);
  std::string text = Lines(count);
  if (count == 0) return text;
  if (setup_.page_text || !HasRecord(first)) return text + " (" + Places(first, last) + ")";
  return text + ", records " + Number(first) + "-" + Number(last) + " (" + Places(first, last) + ")";
}

void PageCheck::FieldError(const std::string& field, const std::string& what) {
  std::string text = what;
  const std::string where = FieldWhere(field, text);
  Report(where, false, text);
}

void PageCheck::FieldWarning(const std::string& field, const std::string& what) {
  std::string text = what;
  const std::string where = FieldWhere(field, text);
  Report(where, true, text);
}

bool PageCheck::SetOnThisPage(const std::string& field) const {
  return std::find(setup_.page_fields.begin(), setup_.page_fields.end(), field) != setup_.page_fields.end();
}

// The field's own line when this page sets it; else the page's line, and the message
// says where the value came from: the script line that set it, or the page whose
// program left it.
std::string PageCheck::FieldWhere(const std::string& field, std::string& what) const {
  const auto line = setup_.field_lines->find(field);
  if (SetOnThisPage(field) && line != setup_.field_lines->end())
    return setup_.script + ":" + std::to_string(line->second);
  if (const auto left = setup_.left_by->find(field); left != setup_.left_by->end())
    what += " (" + field + " is left by " + left->second + ")";
  else if (line != setup_.field_lines->end())
    what += " (" + field + " is set at line " + std::to_string(line->second) + ")";
  return setup_.script + ":" + std::to_string(setup_.page_line);
}

void PageCheck::Report(const std::string& where, bool warning, const std::string& what) {
  setup_.findings->push_back({where, setup_.page, setup_.program, warning, what});
}

void PageCheck::NeedImageFile(const std::string& field, const Text& dos_name, size_t area_bytes,
                              const std::string& use) {
  const std::string name = rt::cp437::ToUtf8(dos_name);
  CheckFiles none;
  try {
    (setup_.files ? *setup_.files : none).Load(*setup_.drives, dos_name, area_bytes);
  } catch (const rt::RuntimeError& e) {
    std::string what = use + " " + name + ": " + e.what();
    if (std::string(e.what()) == rt::msg::kOutOfMemory)
      what += " (it holds more than the " + std::to_string(area_bytes) + " bytes it is loaded into)";
    const std::filesystem::path where = setup_.drives->Locate(dos_name);
    if (!where.empty() && std::string(e.what()) != rt::msg::kOutOfMemory) what += " (" + where.string() + ")";
    FieldError(field, what);
  }
}

Text PageCheck::TextValue(const std::string& field) const {
  const std::optional<size_t> index = FieldIndex(field);
  if (!index) return {};
  const FieldRef ref = FieldAt(state, *index);
  const auto* text = std::get_if<Text*>(&ref);
  return text ? **text : Text();
}

void PageCheck::Options(const std::string& field, std::initializer_list<const char*> options) {
  const Text value = TextValue(field);
  if (value.empty()) return;
  std::string known;
  for (const char* option : options) {
    if (value == option) return;
    known += (known.empty() ? "" : ", ") + Quoted(option);
  }
  OptionWarning(field, known);
}

void PageCheck::OptionWarning(const std::string& field, const std::string& options) {
  FieldWarning(field, field + " " + Quoted(TextValue(field)) + " matches no option of " + setup_.program + ", which knows " +
                          options);
}

std::string PageCheck::EmptyRange() const {
  if (!setup_.page_text) return "FirstRecord " + Number(state.FirstRecord) + " > LastRecord " + Number(state.LastRecord);
  // Counted inside the page's file: its lines, a record or two each.
  const int from = setup_.page_text->first, per_line = static_cast<int>(RecordsALine(setup_.page_text->columns));
  auto line = [&](float record) { return std::to_string((static_cast<int>(record) - from) / per_line + 1); };
  return "FirstRecord " + line(state.FirstRecord) + " > LastRecord " + line(state.LastRecord);
}

std::string PageCheck::LongestIn(const Text& line) const {
  std::string fields;
  for (const auto& [field, value] : *setup_.longest) {
    if (line.find(value.substr(0, 10)) == Text::npos) continue;
    fields += (fields.empty() ? "" : " and ") + field + " (" + std::to_string(value.size()) + " characters)";
  }
  return fields.empty() ? "" : "with " + fields + " as long as the sign-on takes";
}

void PageCheck::Show(const std::string& line) {
  if (setup_.shown) setup_.shown->push_back(line);
}

std::string PageCheck::ShowCommand() const {
  std::string folder = std::filesystem::path(setup_.script).parent_path().string();
  if (folder.empty()) folder = ".";
  return "`course show " + folder + " --page " + std::to_string(setup_.page) + "`";
}

bool PageCheck::HasLogo() const { return setup_.logo && !setup_.logo->empty(); }

TextColour ForegroundOf(float value, std::string field) { return {TextForeground(value), std::move(field)}; }
TextColour BackgroundOf(float value, std::string field) { return {TextBackground(value), std::move(field)}; }

void PageCheck::TextContrast(const std::string& what, int first_row, int last_row, const TextColour& fg,
                             const TextColour& bg) {
  if (!fg.colour || !bg.colour || *fg.colour == *bg.colour || (fg.field.empty() && bg.field.empty())) return;
  const double ratio = ContrastRatio(*fg.colour, *bg.colour);
  if (ratio >= kLeastTextContrast) return;
  auto named = [](const TextColour& c) {
    return std::string(ColourName(*c.colour)) + (c.field.empty() ? "" : " (" + c.field + ")");
  };
  char figure[16];
  std::snprintf(figure, sizeof figure, "%.1f:1", ratio);
  const std::string rows = first_row == last_row ? "row " + std::to_string(first_row)
                                                 : "rows " + std::to_string(first_row) + "-" + std::to_string(last_row);
  // At the field of the two that this page sets, else at the text colour's own.
  const bool at_fg = !fg.field.empty() && (SetOnThisPage(fg.field) || !SetOnThisPage(bg.field));
  FieldWarning(at_fg ? fg.field : bg.field,
               what + " on " + rows + ": " + named(fg) + " on " + named(bg) + ", a contrast of " + figure +
                   "; text needs 4.5:1 to be read by every learner");
}

void PageCheck::WantAlt(const std::string& what) {
  if (!setup_.has_alt)
    Report(setup_.script + ":" + std::to_string(setup_.page_line), true,
           "the page shows " + what + " but has no alt = \"...\" saying in words what it shows, for a learner "
           "who cannot see it");
}

void PageCheck::NeedTextColourCell() {
  const std::string cell = "TextColourCell " + Number(state.TextColourCell);
  try {
    if (rt::ToAddress(state.TextColourCell) >= rt::kLowMemorySize)
      FieldError("TextColourCell", cell + " lies past the low memory the programs use (addresses 0-" +
                                       std::to_string(rt::kLowMemorySize - 1) +
                                       "): the run stops with \"Illegal function call\"");
  } catch (const rt::RuntimeError& e) {
    FieldError("TextColourCell", cell + " is no address (-32768 to 65535): the run stops with \"" + e.what() + "\"");
  }
}

rt::Machine& PageCheck::machine() {
  if (!probe_) {
    // Default-initialised: the machine sets up its own memory and screen, and the
    // value-initialisation of make_unique would first zero the whole probe (70 KB)
    // at each page that runs a routine.
    probe_.reset(new Probe);
    probe_->pc.drives() = *setup_.drives;
    probe_->pc.OpenRecordFile(1, *setup_.records);  // shares the records
  }
  return probe_->pc;
}

}  // namespace course
