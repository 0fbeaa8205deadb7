// A long course script read by toml++ in parts, one thread a part: most of a long
// script is its [[page]] tables, each a table of its own, so the script is cut at the
// lines that start a page and each part is parsed alone. The parts are only used when
// they stand for the script exactly: every part parses, and no part after the first
// holds anything but pages (nor the first any page); otherwise the whole script is
// parsed at once, which gives its faults just as it always has.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "course_driver/script_toml.h"

namespace course {

struct ScriptPart {
  toml::table root;
  int shift = 0;  // the lines of the script before the part: a node's line in the script is its own plus this
};

// The script's parts, in order: the first holds everything before the first page and
// each later one a run of pages; or the whole script as one part (a short script, a
// build without threads, or parts that would not stand for it). None for a script
// that does not parse, with `error` saying where and what is wrong (script_toml.h).
std::vector<ScriptPart> ParseScriptParts(std::string_view script, const std::string& file, TomlSyntaxError* error);

// Runs work(0) here and work(i) for each later part on a thread of its own (here, too,
// when no thread can be started); returns when all have ended.
void ForEachScriptPart(size_t count, const std::function<void(size_t)>& work);

// Frees the parts' tables, on as many threads as there are parts.
void FreeScriptParts(std::vector<ScriptPart> parts);

}  // namespace course
