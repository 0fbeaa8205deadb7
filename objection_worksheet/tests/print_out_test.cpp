// The print-out byte for byte against fixtures, and the printer failure path.
#include <unistd.h>

#include "framework/runtime/errors.h"
#include "objection_worksheet/tests/worksheet_bench.h"

namespace objection_worksheet::testing {
namespace {

namespace fs = std::filesystem;

const char* const kOneObjection = "Too expensive &1{Enter}{Enter}Show the savings{Enter}{Enter}sk{Enter}n";

// A printer file of its own for each test.
fs::path PrinterFile(const std::string& name) {
  return fs::temp_directory_path() / ("worksheet-" + std::to_string(::getpid()) + "-" + name + ".prn");
}

struct PrintRun {
  explicit PrintRun(const std::string& keys, const std::string& name) : bench(keys), file(PrinterFile(name)) {
    bench.h.state.VariantChoice[10] = 2;
    fs::remove(file);
    bench.h.pc().printer().SetSink(rt::FileSink(file));
  }
  ~PrintRun() { fs::remove(file); }
  std::string Printed() {
    bench.h.pc().printer().Close();
    return ReadFile(file);
  }
  Bench bench;
  fs::path file;
};

TEST(PrintOut, OneObjectionWithProductAndOneTableLine) {
  PrintRun run(kOneObjection, "one");
  run.bench.h.state.LastRecord = kFirst + 66;
  ASSERT_EQ(run.bench.Run().next, "next_program");
  EXPECT_EQ(run.Printed(), ReadFile(Fixture("one_objection.prn")));
  EXPECT_EQ(run.bench.h.Row(24), std::string(80, ' '));  // "You will now receive a print-out." is gone
  EXPECT_EQ(run.bench.h.Row(19), std::string(80, ' '));
}

TEST(PrintOut, FourObjectionsWithServiceAndAnEmptyCoverText) {
  const std::string keys =
      "It costs more than the old one{Enter}We are happy with our supplier now{Enter}"
      "12345678901234567890123456789012345{Enter}Let me think about it{Enter}"
      "Show the cost over five years{Enter}and the cost of a breakdown{Enter}"
      "Ask what a better result is worth{Enter}{Enter}"
      "abcdefghijabcdefghijabcdefghijabcde{Enter}x{Enter}"
      "Agree and set a date{Enter}for a call{Enter}"
      "di{Enter}n" "in{Enter}n" "mi{Enter}n" "de{Enter}y" "Ask what is holding them back{Enter}{Enter}";
  PrintRun run(keys, "four");
  course::CourseState& s = run.bench.h.state;
  s.Substitution[1] = "service";
  s.ProductName = "Cleaning";
  s.CoverText = "";
  s.LastRecord = kFirst + 70;  // the last pair takes its second record from LastRecord
  ASSERT_EQ(run.bench.Run().next, "next_program");
  EXPECT_EQ(run.Printed(), ReadFile(Fixture("four_objections.prn")));
}

TEST(PrintOut, OtherLabelEmptyCoverNamesLongCoverTextAndNoTableLine) {
  PrintRun run("Not now{Enter}{Enter}When would suit you{Enter}then{Enter}re{Enter}n", "other");
  course::CourseState& s = run.bench.h.state;
  s.Substitution[1] = "Product";  // the label is matched exactly
  s.CoverFirstName = "";
  s.CoverLastName = "";
  s.CoverText = "A cover text that is longer than the box is wide";
  s.LastRecord = kFirst + 65;
  ASSERT_EQ(run.bench.Run().next, "next_program");
  EXPECT_EQ(run.Printed(), ReadFile(Fixture("other_label.prn")));
}

void ExpectPrinterErrorMessage(course::testing::Harness& h) {
  EXPECT_EQ(h.Row(19), Pad("A printer error has been detected, and you will be unable to", 80));
  EXPECT_EQ(h.Row(20), Pad("receive a print-out.  Refer to Worksheet 15, Anticipating", 80));
  EXPECT_EQ(h.Row(21), Pad("Customer Obstacles, in the program guide to record these responses.", 80));
  EXPECT_EQ(h.Row(24), std::string(80, ' '));
  EXPECT_EQ(h.Attr(19, 1), Attr(15, 0));
  EXPECT_FALSE(h.pc().screen().cursor().visible);
}

struct FailureCase {
  rt::PrinterFailure failure;
  const char* event;
};

class PrinterFails : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PrinterFails, ShowsTheMessageAndHandsOn) {
  PrintRun run(kOneObjection, "fails");
  run.bench.h.pc().printer().SetFailure(GetParam().failure);
  const auto result = run.bench.Run();
  ASSERT_EQ(result.next, "next_program");
  EXPECT_EQ(result.error, "");
  ExpectPrinterErrorMessage(run.bench.h);
  EXPECT_EQ(run.bench.h.state.WaitMode, 3);
  EXPECT_EQ(run.Printed(), "");
  const auto& events = run.bench.h.events();
  EXPECT_NE(std::find(events.begin(), events.end(), GetParam().event), events.end());
}

INSTANTIATE_TEST_SUITE_P(Failures, PrinterFails,
                         ::testing::Values(FailureCase{rt::PrinterFailure::Offline, "printer-error Device timeout"},
                                           FailureCase{rt::PrinterFailure::OutOfPaper, "printer-error Out of paper"}));

TEST(PrinterFailure, ASinkThatCannotBeWritten) {
  Bench bench(kOneObjection);
  bench.h.state.VariantChoice[10] = 2;
  bench.h.pc().printer().SetSink(rt::FileSink("/nonexistent-folder/printer.prn"));
  ASSERT_EQ(bench.Run().next, "next_program");
  ExpectPrinterErrorMessage(bench.h);
}

// Takes `room` bytes, then fails: what was sent before stays sent.
class FillingSink : public rt::PrinterSink {
 public:
  FillingSink(std::string& out, size_t room) : out_(out), room_(room) {}
  void Write(std::string_view bytes) override {
    if (out_.size() + bytes.size() > room_) throw rt::PrinterError(rt::msg::kDeviceFault);
    out_ += bytes;
  }

 private:
  std::string& out_;
  size_t room_;
};

TEST(PrinterFailure, MidwayDropsTheRest) {
  Bench bench(kOneObjection);
  bench.h.state.VariantChoice[10] = 2;
  bench.h.state.LastRecord = kFirst + 66;
  std::string sent;
  bench.h.pc().printer().SetSink(std::make_unique<FillingSink>(sent, 1000));
  ASSERT_EQ(bench.Run().next, "next_program");
  ExpectPrinterErrorMessage(bench.h);
  const std::string all = ReadFile(Fixture("one_objection.prn"));
  ASSERT_LT(sent.size(), 1000u);
  EXPECT_GT(sent.size(), 0u);
  EXPECT_EQ(sent, all.substr(0, sent.size()));
}

TEST(PrinterFailure, ARecordThatCannotBeReadEndsThePrintOutToo) {
  PrintRun run(kOneObjection, "records");
  run.bench.h.state.LastRecord = 200;  // the course text has 90 records
  ASSERT_EQ(run.bench.Run().next, "next_program");
  ExpectPrinterErrorMessage(run.bench.h);
  const std::string sent = run.Printed();
  const std::string all = ReadFile(Fixture("one_objection.prn"));
  // Everything up to the table went out.
  const size_t table = all.find("Disadvantage");
  ASSERT_NE(table, std::string::npos);
  EXPECT_EQ(sent.substr(0, table), all.substr(0, table));
  EXPECT_EQ(sent.find("\f", table), std::string::npos);
}

TEST(PrinterFailure, OutsideThePrintOutStopsTheProgram) {
  Bench bench(kOneObjection);
  bench.h.state.FirstRecord = 85;  // the instructions run on past the end of the course text
  bench.h.state.LastRecord = 200;
  const auto result = bench.Run();
  EXPECT_EQ(result.error, rt::msg::kInputPastEnd);
}

}  // namespace
}  // namespace objection_worksheet::testing
