#include "framework/runtime/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "framework/runtime/errors.h"
#include "testing/support/run_course.h"

namespace rt {
namespace {
namespace fs = std::filesystem;

// Keeps every byte the printer sends, and each write on its own; a write fails with
// `fail_with` when that is set.
class Paper : public PrinterSink {
 public:
  Paper(std::string& out, std::vector<std::string>& writes, const char*& fail_with)
      : out_(out), writes_(writes), fail_with_(fail_with) {}
  void Write(std::string_view bytes) override {
    if (fail_with_) throw PrinterError(fail_with_);
    out_ += bytes;
    writes_.emplace_back(bytes);
  }

 private:
  std::string& out_;
  std::vector<std::string>& writes_;
  const char*& fail_with_;
};

class PrinterTest : public ::testing::Test {
 protected:
  PrinterTest() { printer_.SetSink(std::make_unique<Paper>(out_, writes_, fail_with_)); }
  // Everything printed, once the end of the run has sent what was gathered.
  const std::string& Printed() {
    printer_.Close();
    return out_;
  }
  std::string out_;
  std::vector<std::string> writes_;
  const char* fail_with_ = nullptr;
  Printer printer_;
};

// The message of the PrinterError `action` throws, or "" when it throws none; any
// other RuntimeError is a failure of the test.
template <typename Action>
std::string PrinterErrorOf(Action action) {
  try {
    action();
  } catch (const PrinterError& e) {
    return e.what();
  } catch (const RuntimeError& e) {
    ADD_FAILURE() << "not a printer error: " << e.what();
  }
  return "";
}

using course::testing::ReadFile;

TEST_F(PrinterTest, CarriageReturnAndLineEndBothStartANewLine) {
  printer_.SetWidth("LPT1:", 255);
  printer_.Print("\r\rab\r", false);
  printer_.Print("cd", true);
  printer_.Print("", true);
  EXPECT_EQ(Printed(), "\r\n\r\nab\r\ncd\r\n\r\n");
  EXPECT_EQ(printer_.TakeSentCount(), out_.size());
  EXPECT_EQ(printer_.TakeSentCount(), 0u);
}

TEST_F(PrinterTest, Width255NeverWraps) {
  printer_.SetWidth("LPT1:", 255);
  const std::string line(300, '$');
  printer_.Print(line, false);
  printer_.Print(line, true);
  EXPECT_EQ(Printed(), line + line + "\r\n");
}

TEST_F(PrinterTest, ANarrowWidthWrapsBeforeTheCharacterPastIt) {
  printer_.SetWidth("LPT1:", 10);
  printer_.Print("0123456789", true);        // exactly full: one line, not two
  printer_.Print("01234", false);            // the column carries over to the next item
  printer_.Print("56789ABCDEFGHIJKL", true);
  printer_.Print("01234\r0123456789", true); // a CR starts the count again
  EXPECT_EQ(Printed(),
            "0123456789\r\n"
            "0123456789\r\nABCDEFGHIJ\r\nKL\r\n"
            "01234\r\n0123456789\r\n");
}

TEST_F(PrinterTest, AFormFeedGoesOutAloneAndStartsTheColumnAgain) {
  printer_.SetWidth("LPT1:", 5);
  printer_.Print("abc", false);
  printer_.Print("\f", false);
  printer_.Print("defgh", false);
  printer_.Print("\f\r", false);
  EXPECT_EQ(out_, "abc\fdefgh\f\r\n");
}

TEST_F(PrinterTest, EveryOtherByteIsSentUnchanged) {
  printer_.SetWidth("LPT1:", 255);
  std::string all;
  for (int c = 0; c < 256; ++c) {
    if (c != 12 && c != 13) all += static_cast<char>(c);
  }
  printer_.Print(all, false);
  EXPECT_EQ(out_, all);
}

TEST_F(PrinterTest, WidthNeedsThePrinterDeviceAndARange) {
  const std::pair<std::string, int> refused[] = {{"LPT2:", 80}, {"SCRN:", 80}, {"LPT1", 80}};
  for (const auto& [device, width] : refused) {
    try {
      printer_.SetWidth(device, width);
      ADD_FAILURE() << device;
    } catch (const RuntimeError& e) {
      EXPECT_STREQ(e.what(), msg::kBadFileName);
      EXPECT_EQ(dynamic_cast<const PrinterError*>(&e), nullptr);
    }
  }
  for (int width : {0, -1, 256}) {
    try {
      printer_.SetWidth("LPT1:", width);
      ADD_FAILURE() << width;
    } catch (const RuntimeError& e) {
      EXPECT_STREQ(e.what(), msg::kIllegalFunctionCall);
    }
  }
  printer_.SetWidth("lpt1:", 1);
  printer_.Print("ab", false);
  EXPECT_EQ(out_, "a\r\nb");
}

TEST_F(PrinterTest, FailuresArePrinterErrorsAtTheFirstByte) {
  const std::pair<PrinterFailure, const char*> cases[] = {
      {PrinterFailure::Offline, msg::kDeviceTimeout},
      {PrinterFailure::OutOfPaper, msg::kOutOfPaper},
  };
  for (auto [failure, message] : cases) {
    printer_.SetFailure(failure);
    EXPECT_EQ(PrinterErrorOf([&] { printer_.Print("", false); }), "");  // nothing sent
    EXPECT_EQ(PrinterErrorOf([&] { printer_.Print("x", false); }), message);
    EXPECT_EQ(PrinterErrorOf([&] { printer_.Print("", true); }), message);
  }
  EXPECT_EQ(out_, "");
  EXPECT_EQ(printer_.TakeSentCount(), 0u);
  printer_.SetFailure(PrinterFailure::None);
  printer_.Print("ok", false);
  EXPECT_EQ(out_, "ok");
}

// The first print goes at once; after it the bytes are gathered and written at each
// form feed, at 4 KB and at the end, each time in one write.
TEST_F(PrinterTest, BytesAreGatheredIntoOneWriteAPage) {
  printer_.SetWidth("LPT1:", 255);
  printer_.Print("\f\r", false);
  printer_.Print("first line", true);
  printer_.Print("second", true);
  EXPECT_EQ(writes_, (std::vector<std::string>{"\f\r\n"}));
  printer_.Print("\f", false);
  EXPECT_EQ(writes_, (std::vector<std::string>{"\f\r\n", "first line\r\nsecond\r\n\f"}));

  const std::string block(1000, 'x');
  for (int i = 0; i < 5; ++i) printer_.Print(block, false);
  ASSERT_EQ(writes_.size(), 3u);
  EXPECT_EQ(writes_[2], std::string(5000, 'x'));  // the print that passed 4 KB
  printer_.Print("tail", false);
  EXPECT_EQ(writes_.size(), 3u);
  EXPECT_EQ(Printed(), "\f\r\nfirst line\r\nsecond\r\n\f" + std::string(5000, 'x') + "tail");
  EXPECT_EQ(printer_.TakeSentCount(), out_.size());
}

// A write that fails is raised by the print that makes it (the one with the form feed,
// or Close), and the bytes it held are gone; the printer goes on after it.
TEST_F(PrinterTest, AFailedWriteIsRaisedWhereItHappens) {
  printer_.Print("cover", true);
  printer_.Print("page one", true);
  fail_with_ = msg::kDeviceIOError;
  EXPECT_EQ(PrinterErrorOf([&] { printer_.Print("end", false); }), "");  // gathered only
  EXPECT_EQ(PrinterErrorOf([&] { printer_.Print("\f", false); }), msg::kDeviceIOError);
  fail_with_ = nullptr;
  printer_.Print("again", false);
  fail_with_ = msg::kDeviceFault;
  EXPECT_EQ(PrinterErrorOf([&] { printer_.Close(); }), msg::kDeviceFault);
  EXPECT_EQ(out_, "cover\r\n");
  fail_with_ = nullptr;
  printer_.Print("\f", false);
  EXPECT_EQ(out_, "cover\r\n\f");
}

TEST(Printer, WithoutASinkNoPrinterAnswers) {
  Printer printer;
  EXPECT_EQ(PrinterErrorOf([&] { printer.Print("x", true); }), msg::kDeviceTimeout);
}

class SinkTest : public ::testing::Test {
 protected:
  course::testing::TempFolder folder_{"runtime-printer-test"};
  const fs::path base_ = folder_.path();
};

TEST_F(SinkTest, AFileSinkStartsAfreshAndThenAppends) {
  const fs::path file = base_ / "printer.out";
  std::ofstream(file) << "an old print-out";
  {
    auto sink = FileSink(file);
    EXPECT_EQ(ReadFile(file), "an old print-out");  // nothing happens before a byte
    sink->Write("\f\xC9\xCD");
    sink->Write("ab");
    sink->Close();
    sink->Write("\r\n");
    EXPECT_EQ(ReadFile(file), "\f\xC9\xCD" "ab\r\n");
  }
}

TEST_F(SinkTest, AFileSinkThatCannotWriteIsADeviceError) {
  for (const fs::path& place : {base_ / "no-folder" / "printer.out", base_}) {
    Printer printer;
    printer.SetSink(FileSink(place));
    EXPECT_EQ(PrinterErrorOf([&] { printer.Print("x", true); }), msg::kDeviceIOError);
  }
}

TEST_F(SinkTest, ACommandSinkPipesTheBytesUnchanged) {
  const fs::path file = base_ / "tee.out";
  Printer printer;
  printer.SetWidth("LPT1:", 255);
  printer.SetSink(CommandSink({"tee", file.string()}));
  std::string bytes;
  for (int c = 0; c < 256; ++c) {
    if (c != 12 && c != 13) bytes += static_cast<char>(c);
  }
  printer.Print("\f", false);
  printer.Print(bytes, true);
  printer.Close();
  EXPECT_EQ(ReadFile(file), "\f" + bytes + "\r\n");
}

TEST_F(SinkTest, ACommandThatCannotStartIsADeviceFault) {
  Printer printer;
  printer.SetSink(CommandSink({"no-such-printer-command-here"}));
  EXPECT_EQ(PrinterErrorOf([&] { printer.Print("x", true); }), msg::kDeviceFault);
  Printer empty;
  empty.SetSink(CommandSink({}));
  EXPECT_EQ(PrinterErrorOf([&] { empty.Print("x", true); }), msg::kDeviceFault);
}

TEST_F(SinkTest, ACommandThatGoesAwayIsADeviceFaultNotTheEndOfUs) {
  // "true" reads nothing and exits; writing on fills the pipe and then meets a closed
  // pipe, which must come back as an error and not as SIGPIPE.
  Printer printer;
  printer.SetSink(CommandSink({"true"}));
  const std::string block(1 << 16, 'x');
  std::string error;
  for (int i = 0; i < 64 && error.empty(); ++i) {
    error = PrinterErrorOf([&] { printer.Print(block, false); });
  }
  EXPECT_EQ(error, msg::kDeviceFault);
}

TEST_F(SinkTest, ACommandThatFailsIsReportedWhenItEnds) {
  Printer printer;
  printer.SetSink(CommandSink({"false"}));
  printer.Print("", false);
  EXPECT_EQ(PrinterErrorOf([&] {
              try {
                printer.Print("x", true);
              } catch (const PrinterError&) {
                // the command may already be gone; the fault shows at Close as well
              }
              printer.Close();
            }),
            msg::kDeviceFault);
}

}  // namespace
}  // namespace rt
