// `course text build SRC OUT`, `course text source FILE OUT` and
// `course text dump FILE [FIRST [LAST]]`.
#pragma once
#include <string>

#include "app/command.h"

namespace app {

Command AddTextCommand(CLI::App& cli);
int BuildText(const std::string& source, const std::string& out);
// The course text FILE (a record file or a source) as a source that builds back to it.
int WriteTextSource(const std::string& file, const std::string& out);
int DumpText(const std::string& file, int first, int last);

}  // namespace app
