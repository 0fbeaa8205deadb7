#include "course_driver/script_parts.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>

namespace course {
namespace {

constexpr std::string_view kPageHeader = "[[page]]";
constexpr size_t kLeastPartBytes = 256 * 1024;  // below this a thread costs more than it saves
constexpr size_t kMostParts = 8;

size_t PartsFor(size_t bytes) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  (void)bytes;
  return 1;  // a browser build without threads
#else
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp<size_t>(bytes / kLeastPartBytes, 1, std::min(cores, kMostParts));
#endif
}

// The first line at or after `from` that starts with [[page]], or npos.
size_t NextPageLine(std::string_view script, size_t from) {
  for (size_t at = script.find(kPageHeader, from); at != std::string_view::npos; at = script.find(kPageHeader, at + 1))
    if (at == 0 || script[at - 1] == '\n') return at;
  return std::string_view::npos;
}

// Where each part starts: the script's start, its first page line, then the first
// page line after each further `step` bytes.
std::vector<size_t> PartStarts(std::string_view script, size_t parts) {
  std::vector<size_t> starts{0};
  if (parts == 1) return starts;
  const size_t step = script.size() / parts;
  for (size_t at = NextPageLine(script, 0); at != std::string_view::npos;
       at = NextPageLine(script, std::max(at + 1, starts.back() + step)))
    if (at > 0) starts.push_back(at);
  return starts;
}

// The parts stand for the whole script: each parsed, the first holds no page and the
// others nothing but pages.
bool StandForTheScript(const std::vector<ScriptPart>& parts, const std::vector<char>& parsed) {
  if (std::count(parsed.begin(), parsed.end(), 0) != 0 || parts[0].root.contains("page")) return false;
  return std::all_of(parts.begin() + 1, parts.end(),
                     [](const ScriptPart& part) { return part.root.size() == 1 && part.root.contains("page"); });
}

}  // namespace

std::vector<ScriptPart> ParseScriptParts(std::string_view script, const std::string& file, TomlSyntaxError* error) {
  const std::vector<size_t> starts = PartStarts(script, PartsFor(script.size()));
  if (starts.size() > 1) {
    std::vector<ScriptPart> parts(starts.size());
    for (size_t i = 1; i < starts.size(); ++i)
      parts[i].shift = parts[i - 1].shift + static_cast<int>(std::count(script.begin() + static_cast<long>(starts[i - 1]),
                                                                         script.begin() + static_cast<long>(starts[i]), '\n'));
    std::vector<char> parsed(starts.size(), 0);
    ForEachScriptPart(starts.size(), [&](size_t i) {
      const size_t end = i + 1 < starts.size() ? starts[i + 1] : script.size();
      // A part's fault, if the script has it, is reported by the whole script's parse.
      TomlSyntaxError ignored;
      try {
        std::optional<toml::table> root = ParseToml(script.substr(starts[i], end - starts[i]), file, &ignored);
        if (root) parts[i].root = std::move(*root);
        parsed[i] = root.has_value();
      } catch (...) {
        // Out of memory on this thread: the whole script's parse meets it where it can be reported.
      }
    });
    if (StandForTheScript(parts, parsed)) return parts;
  }
  std::optional<toml::table> root = ParseToml(script, file, error);
  if (!root) return {};
  std::vector<ScriptPart> whole(1);
  whole[0].root = std::move(*root);
  return whole;
}

void ForEachScriptPart(size_t count, const std::function<void(size_t)>& work) {
  std::vector<std::thread> threads;
  for (size_t i = 1; i < count; ++i) {
    try {
      threads.emplace_back(work, i);
    } catch (const std::system_error&) {
      work(i);
    }
  }
  work(0);
  for (std::thread& thread : threads) thread.join();
}

void FreeScriptParts(std::vector<ScriptPart> parts) {
  ForEachScriptPart(parts.size(), [&](size_t i) { parts[i].root.clear(); });
}

}  // namespace course
