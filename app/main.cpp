// The `course` command: run a course, build and list course text, convert images,
// check a course.
#include <CLI/CLI.hpp>

#include "app/check_command.h"
#include "app/run_command.h"
#include "app/text_command.h"
#if __has_include("app/image_command.h")
#include "app/image_command.h"
#define COURSE_HAVE_IMAGE_COMMAND 1
#endif

int main(int argc, char** argv) {
  CLI::App cli{"The course system: runs a sales-training course, and builds and checks its files."};
  cli.require_subcommand(1);

  app::RunOptions run;
  auto* run_cmd = cli.add_subcommand("run", "Run a course in a window or headless");
  run_cmd->add_option("course", run.course, "A course.toml or its folder")->capture_default_str();
  run_cmd->add_option("--ui", run.ui, "auto: a window when a display is there, else headless")
      ->check(CLI::IsMember({"auto", "window", "headless"}))->capture_default_str();
  run_cmd->add_option("--keys", run.keys, "Key script ('-' = stdin); headless only");
  run_cmd->add_option("--dump", run.dump, "Snapshot folder: at every hand-off, every {snap} and the end");
  run_cmd->add_option("--log", run.log, "Event log, one event a line");
  run_cmd->add_option("--printer", run.printer, "Where \"LPT1:\" output goes (default: printer.prn in the run folder)");
  run_cmd->add_option("--printer-command", run.printer_command,
                      "A command the printer output is piped into, run without a shell (e.g. \"lp -o raw\")");
  run_cmd->add_option("--printer-pdf", run.printer_pdf, "Also write the print-out as a PDF");
  run_cmd->add_option("--printer-fail", run.printer_fail, "The printer fails: offline or paper")
      ->check(CLI::IsMember({"offline", "paper"}));
  run_cmd->add_option("--clock", run.clock, "The clock starts at HH:MM:SS (headless: virtual time)");
  run_cmd->add_option("--step-us", run.step_us, "Length of one counting-pause step in microseconds")
      ->check(CLI::Range(int64_t{0}, int64_t{1'000'000}))->capture_default_str();
  run_cmd->add_flag("--no-sound", run.no_sound, "Window: no beep");
  run_cmd->add_flag("--square-pixels", run.square_pixels, "Window: integer scaling with square pixels");
  run_cmd->add_flag("--fullscreen", run.fullscreen, "Window: start in fullscreen");

  auto* text_cmd = cli.add_subcommand("text", "Build or list course text files");
  text_cmd->require_subcommand(1);
  std::string source, out, file;
  int first = 1, last = 0;
  auto* build_cmd = text_cmd->add_subcommand("build", "UTF-8 source (one record a line) to a file of 40-byte records");
  build_cmd->add_option("SRC", source, "Course text source")->required();
  build_cmd->add_option("OUT", out, "Record file to write")->required();
  auto* dump_cmd = text_cmd->add_subcommand("dump", "List records with their numbers");
  dump_cmd->add_option("FILE", file, "Course text: a record file or a source")->required();
  dump_cmd->add_option("FIRST", first, "First record");
  dump_cmd->add_option("LAST", last, "Last record");

  std::string check_course = "courses/demo";
  auto* check_cmd = cli.add_subcommand("check", "Check a course script and every file it names");
  check_cmd->add_option("course", check_course, "A course.toml or its folder")->capture_default_str();

#ifdef COURSE_HAVE_IMAGE_COMMAND
  app::AddImageCommand(cli);
#endif

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 2;
  }
  if (*run_cmd) return app::RunCourse(run);
  if (*build_cmd) return app::BuildText(source, out);
  if (*dump_cmd) return app::DumpText(file, first, last);
  if (*check_cmd) return app::CheckCourse(check_course);
#ifdef COURSE_HAVE_IMAGE_COMMAND
  return app::RunImageCommand();
#endif
  return 0;
}
