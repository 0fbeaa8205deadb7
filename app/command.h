// A subcommand of `course`. Each command file adds its subcommand, with its options, to
// the command line and says how to run it; main runs the one that was given.
#pragma once
#include <CLI/CLI.hpp>
#include <functional>
#include <map>
#include <string>

namespace app {

struct Command {
  CLI::App* given = nullptr;  // the subcommand: true when it was on the command line
  std::function<int()> run;   // runs it and returns the exit status
};

// A validator for an option whose words stand for the values of an enum: the word
// given becomes its value; any other word is refused, naming the words there are.
template <class Enum>
CLI::Validator OneOf(std::map<std::string, Enum> words) {
  std::string names;
  for (const auto& [word, value] : words) names += (names.empty() ? "" : ",") + word;
  auto check = [words, names](std::string& input) -> std::string {
    const auto found = words.find(input);
    if (found == words.end()) return "'" + input + "' is not one of " + names;
    input = std::to_string(static_cast<int>(found->second));
    return {};
  };
  return CLI::Validator(check, "{" + names + "}");
}

}  // namespace app
