// toml++ reports parse errors as values here (TOML_EXCEPTIONS 0), whether or not the
// file is compiled with exceptions: its parser then has no exception to carry.
#define TOML_EXCEPTIONS 0
#include "course_driver/script_toml.h"

namespace course {

std::optional<toml::table> ParseToml(std::string_view text, const std::string& file, TomlSyntaxError* error) {
  toml::parse_result result = toml::parse(text, file);
  if (!result) {
    *error = {static_cast<int>(result.error().source().begin.line), std::string(result.error().description())};
    return std::nullopt;
  }
  return std::move(result).table();
}

}  // namespace course
