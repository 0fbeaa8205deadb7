#include "app/run_printer.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>
#include <vector>

#include "app/modules.h"
#include "framework/runtime/errors.h"
#include "hosts/printer_pdf/pdf_module.h"

namespace app {
namespace fs = std::filesystem;
namespace {

// printer.prn in the run folder, which is made only when something is written into it.
class RunFolderSink : public rt::PrinterSink {
 public:
  explicit RunFolderSink(RunFolder& folder) : folder_(folder) {}
  void Write(std::string_view bytes) override {
    if (!sink_) {
      try {
        sink_ = rt::FileSink(folder_.Make() / "printer.prn");
      } catch (const std::runtime_error&) {
        throw rt::PrinterError(rt::msg::kDeviceIOError);
      }
    }
    sink_->Write(bytes);
  }
  void Close() override {
    if (sink_) sink_->Close();
  }

 private:
  RunFolder& folder_;
  std::unique_ptr<rt::PrinterSink> sink_;
};

// Tells the person who ran the course, once on stderr, where the print-out was lost
// and why; the program still meets the failure as the printer's.
class ReportingSink : public rt::PrinterSink {
 public:
  ReportingSink(std::unique_ptr<rt::PrinterSink> sink, std::string where)
      : sink_(std::move(sink)), where_(std::move(where)) {}
  void Write(std::string_view bytes) override {
    Report([&] { sink_->Write(bytes); });
  }
  void Close() override {
    Report([&] { sink_->Close(); });
  }

 private:
  template <class F>
  void Report(F&& f) {
    errno = 0;
    try {
      f();
    } catch (const rt::PrinterError& e) {
      const int why = errno;  // what the sink's last system call met, if anything
      if (!reported_) {
        std::cerr << "course run: printer: the print-out to " << where_ << " was lost: " << e.what()
                  << (why ? std::string(" (") + std::strerror(why) + ")" : "") << '\n';
        reported_ = true;
      }
      throw;
    }
  }

  std::unique_ptr<rt::PrinterSink> sink_;
  std::string where_;
  bool reported_ = false;
};

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

}  // namespace

std::unique_ptr<rt::PrinterSink> MakePrinterSink(const PrinterOptions& o, RunFolder& run_folder) {
  std::unique_ptr<rt::PrinterSink> printer;
  std::string where;
  if (!o.command.empty()) {
    printer = rt::CommandSink(Words(o.command));
    where = "the command " + o.command;
  } else if (!o.file.empty()) {
    printer = rt::FileSink(o.file);
    where = o.file;
  } else {
    printer = std::make_unique<RunFolderSink>(run_folder);
    where = "printer.prn in the run folder";
  }
  if (!o.pdf.empty()) {
    const auto copy_to_pdf =
        ModuleEntry<printer_pdf::CopyToPdfEntry>(printer_pdf::kPdfModuleFile, printer_pdf::kCopyToPdfEntry);
    printer.reset(copy_to_pdf(printer.release(), o.pdf));
    where += " (and the PDF " + o.pdf + ")";
  }
  return std::make_unique<ReportingSink>(std::move(printer), where);
}

}  // namespace app
