// The drawing language with lines, circles and fills: each line of the input is one
// operation on the 320x200 screen; each draws or stops with the run-time's message.
//   =NAME COMMANDS      DefineCommandString
//   L X1 Y1 X2 Y2 C K   DrawLine (K: 0 line, 1 box, 2 filled box; a negative X1 starts
//                       at the last point)
//   O X Y R C           DrawCircle
//   F X Y FILL BORDER   FillArea
//   anything else       DrawCommands
#include <cstdio>
#include <sstream>

#include "framework/runtime/machine.h"
#include "fuzz/fuzz_support.h"

namespace {

void Operate(rt::Machine& pc, const std::string& line) {
  int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  if (line.starts_with("=")) {
    const size_t blank = line.find(' ');
    pc.DefineCommandString(line.substr(1, blank - 1), blank == std::string::npos ? "" : line.substr(blank + 1));
  } else if (line.starts_with("L ") && std::sscanf(line.c_str() + 2, "%d %d %d %d %d %d", &a, &b, &c, &d, &e, &f) == 6) {
    const auto kind = static_cast<rt::LineKind>(((f % 3) + 3) % 3);
    pc.DrawLine(a < 0 ? std::nullopt : std::optional(rt::At(a, b)), rt::At(c, d), e, kind);
  } else if (line.starts_with("O ") && std::sscanf(line.c_str() + 2, "%d %d %d %d", &a, &b, &c, &d) == 4) {
    pc.DrawCircle(rt::At(a, b), c, d);
  } else if (line.starts_with("F ") && std::sscanf(line.c_str() + 2, "%d %d %d %d", &a, &b, &c, &d) == 4) {
    pc.FillArea(rt::At(a, b), c, d);
  } else {
    pc.DrawCommands(line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::NoKeysHost host;
  rt::Machine pc(host);
  pc.SetScreenMode(1);
  std::istringstream lines{std::string(fuzz::Bytes(data, size))};
  for (std::string line; std::getline(lines, line);) {
    try {
      Operate(pc, line);
    } catch (const rt::RuntimeError&) {
    }
  }
  return 0;
}
