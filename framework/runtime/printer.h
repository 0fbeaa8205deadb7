// The printer "LPT1:": a width, the line ends, and a sink the bytes go to. A printer
// that is offline or out of paper, or a sink that cannot be written, raises a
// PrinterError.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  virtual void Write(std::string_view bytes) = 0;  // throws PrinterError
  virtual void Close() {}                           // the end of the run
};

// Writes to a file, created (or emptied) at the first byte of the run and appended to
// after that. A file that cannot be opened or written is a "Device I/O error".
std::unique_ptr<PrinterSink> FileSink(std::filesystem::path path);
// Pipes the bytes into a command started at the first byte, without a shell (argv[0]
// found on PATH), its standard output going to /dev/null. A command that cannot be
// started or written to is a "Device fault"; so is one that exits with a failure
// when Close waits for it.
std::unique_ptr<PrinterSink> CommandSink(std::vector<std::string> argv);

enum class PrinterFailure { None, Offline, OutOfPaper };

class Printer {
 public:
  Printer();
  void SetSink(std::unique_ptr<PrinterSink> sink);
  void SetFailure(PrinterFailure failure) { failure_ = failure; }
  // PrinterWidth: 1-255 columns ("Illegal function call" otherwise); 255 never
  // wraps. The device must be "LPT1:", in any case ("Bad file name" otherwise).
  void SetWidth(std::string_view device, int width);
  // PrintToPrinter: the text, every character 13 in it sent as 13 10, and 13 10 for
  // the line end; both start the column again, and so does a form feed (12), which
  // is sent as it is. Unless the width is 255, a character that would go past the
  // width is preceded by 13 10, so a line of exactly `width` characters and its line
  // end make one line. All other bytes are sent unchanged.
  // Failures are raised when the first byte is sent (nothing sent, no failure): an
  // offline printer, or none attached (no sink), is a "Device timeout"; out of paper
  // is "Out of paper"; the sink's own failures pass through.
  // The bytes are gathered and go to the sink in one write at every form feed (the
  // end of a page), when 4 KB have gathered, and at Close; the first print after
  // SetSink goes at once, so a sink that cannot be opened fails at the first byte, as
  // before. A write that fails raises its error from the print (or Close) that made
  // it, and the bytes it held are lost, as they would be on paper.
  void Print(std::string_view text, bool line_end);
  // Bytes sent since the last call (for the log).
  size_t TakeSentCount();
  // The end of the run: what is gathered goes out, then the sink's Close; either may
  // raise its failure (the first one is raised, the sink is closed in any case).
  void Close();

 private:
  void Send(std::string_view bytes);
  void Flush();

  std::unique_ptr<PrinterSink> sink_;
  PrinterFailure failure_ = PrinterFailure::None;
  int width_ = 80;
  int column_ = 0;
  size_t sent_ = 0;
  std::string pending_;   // gathered, not yet written
  bool started_ = false;  // the sink has taken bytes since SetSink
};

}  // namespace rt
