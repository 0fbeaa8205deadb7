#include "app/run_printer.h"

#include <sstream>
#include <vector>

#include "app/modules.h"
#include "hosts/printer_pdf/pdf_module.h"

namespace app {
namespace fs = std::filesystem;
namespace {

// The run folder is made only when something is written into it.
class RunFolderSink : public rt::PrinterSink {
 public:
  RunFolderSink(fs::path folder, std::unique_ptr<rt::PrinterSink> sink) : folder_(std::move(folder)), sink_(std::move(sink)) {}
  void Write(std::string_view bytes) override {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    sink_->Write(bytes);
  }
  void Close() override { sink_->Close(); }

 private:
  fs::path folder_;
  std::unique_ptr<rt::PrinterSink> sink_;
};

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

}  // namespace

std::unique_ptr<rt::PrinterSink> MakePrinterSink(const PrinterOptions& o, const fs::path& run_folder) {
  std::unique_ptr<rt::PrinterSink> printer;
  if (!o.command.empty()) printer = rt::CommandSink(Words(o.command));
  else if (!o.file.empty()) printer = rt::FileSink(o.file);
  else printer = std::make_unique<RunFolderSink>(run_folder, rt::FileSink(run_folder / "printer.prn"));
  if (o.pdf.empty()) return printer;
  const auto copy_to_pdf =
      ModuleEntry<printer_pdf::CopyToPdfEntry>(printer_pdf::kPdfModuleFile, printer_pdf::kCopyToPdfEntry);
  return std::unique_ptr<rt::PrinterSink>(copy_to_pdf(printer.release(), o.pdf));
}

}  // namespace app
