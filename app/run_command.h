// `course run`: a course in a window or headless, with the options of the headless
// contract (README).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct RunOptions {
  std::string course = "courses/demo";
  std::string ui = "auto";          // auto | window | headless
  std::string keys;                 // key script file, "-" for stdin
  std::string dump;                 // snapshot folder
  std::string log;                  // event log file
  std::string printer;              // where "LPT1:" output goes
  std::string printer_command;      // a command the output is piped into, run without a shell
  std::string printer_pdf;          // a PDF of the print-out
  std::string printer_fail;         // offline | paper
  std::string clock;                // HH:MM:SS
  int64_t step_us = 1000;
  bool no_sound = false;            // window: no beep
  bool square_pixels = false;       // window: integer scaling with square pixels
  bool fullscreen = false;          // window: start in fullscreen
};

int RunCourse(const RunOptions& options);

// "HH:MM:SS" as microseconds since midnight; -1 when malformed.
int64_t ParseClock(const std::string& text);

}  // namespace app
