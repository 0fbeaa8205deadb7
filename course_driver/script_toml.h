// The course script's text parsed as TOML, a syntax error reported as a value rather
// than thrown. toml++'s parser reads the script a character at a time through virtual
// calls; the browser build compiles this file without exceptions (web.cmake), so that
// none of those calls goes through emscripten's JS exception wrapper (an invoke_ call
// for each character made reading the demo's script take longer than the rest of the
// player's start).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <toml++/toml.h>

namespace course {

struct TomlSyntaxError {
  int line = 0;
  std::string description;
};

// The script's table, or nothing with `error` saying where and what is wrong.
std::optional<toml::table> ParseToml(std::string_view text, const std::string& file, TomlSyntaxError* error);

}  // namespace course
