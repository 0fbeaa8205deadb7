// The note a long command writes on stderr: silent while the command is quick, then what
// it is doing, each change once. The note's own thread writes, so each case reads what was
// written only after the note is gone (its thread joined).
#include "app/long_run_note.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// std::cerr sent to a string for as long as this lives.
class CapturedStderr {
 public:
  CapturedStderr() : saved_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~CapturedStderr() { std::cerr.rdbuf(saved_); }
  std::string Text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* saved_;
};

TEST(LongRunNote, SaysEachChangeOnceAfterTheQuietTime) {
  CapturedStderr err;
  {
    app::LongRunNote note("course check", 20ms);
    note.Now("reading course.toml");
    std::this_thread::sleep_for(400ms);
    note.Now("reading course.toml");  // the same again: nothing new to say
    std::this_thread::sleep_for(200ms);
    note.Now("checking page 12");
    std::this_thread::sleep_for(400ms);
  }
  EXPECT_EQ(err.Text(), "course check: reading course.toml\ncourse check: checking page 12\n");
}

TEST(LongRunNote, AQuickCommandSaysNothingAndEndsAtOnce) {
  CapturedStderr err;
  const auto start = std::chrono::steady_clock::now();
  {
    app::LongRunNote note("course check", 60s);
    note.Now("reading course.toml");
  }
  // The note's end wakes its thread; it does not sit out the quiet minute.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
  EXPECT_EQ(err.Text(), "");
}

TEST(LongRunNote, NothingToSayUntilTheWorkSaysWhat) {
  CapturedStderr err;
  { app::LongRunNote note("course text build", 10ms); std::this_thread::sleep_for(200ms); }
  EXPECT_EQ(err.Text(), "");
}

TEST(LongRunNote, MegabytesAreWholeAndGrouped) {
  constexpr unsigned long long kMB = 1 << 20;
  struct Case {
    unsigned long long done, size;
    const char* said;
  } cases[] = {
      {0, 0, "0 of 0 MB"},
      {0, 1, "0 of 1 MB"},                       // a part of a megabyte counts as one
      {312 * kMB + 5, 1024 * kMB, "312 of 1,024 MB"},
      {kMB - 1, 3 * kMB + 1, "0 of 4 MB"},
      {1234567 * kMB, 1234567 * kMB, "1,234,567 of 1,234,567 MB"},
  };
  for (const Case& c : cases) EXPECT_EQ(app::Megabytes(c.done, c.size), c.said) << c.done << " " << c.size;
}

}  // namespace
