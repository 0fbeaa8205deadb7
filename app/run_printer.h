// Where a run's "LPT1:" output goes: a command (--printer-command), else a file
// (--printer, by default printer.prn in the run folder); with --printer-pdf a PDF of the
// print-out as well.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/run_folder.h"
#include "framework/runtime/printer.h"

namespace app {

struct PrinterOptions {
  std::string file;      // --printer
  std::string command;   // --printer-command: run without a shell
  std::string pdf;       // --printer-pdf
};

// The PDF sink is a module (pdf_module.h); one that cannot be opened is a ModuleError.
// A sink that fails says so once on stderr (where the print-out went and why) before
// the program meets the failure.
std::unique_ptr<rt::PrinterSink> MakePrinterSink(const PrinterOptions& options, RunFolder& run_folder);

}  // namespace app
