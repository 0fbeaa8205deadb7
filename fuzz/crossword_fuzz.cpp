// The crossword built from arbitrary page records: the input, cut into records of 40
// bytes, is the page; the program builds its puzzle and clue window from them and
// runs until it waits for a key, or stops with the run-time's message.
#include <fstream>

#include "crossword/register.h"
#include "fuzz/fuzz_support.h"
#include "testing/harness.h"

namespace {

namespace fs = std::filesystem;

// Drive A with the demo's scrolling routine file.
const fs::path& Disk() {
  static const fs::path disk = [] {
    const fs::path folder = fuzz::TempFolder() / "disk";
    fs::create_directories(folder);
    fs::copy_file(fs::path(COURSE_SOURCE_DIR) / "courses/demo/disk/scroll.bin", folder / "scroll.bin");
    return folder;
  }();
  return disk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const course::Registry programs = [] {
    course::Registry r;
    crossword::Register(r);
    return r;
  }();
  std::vector<std::string> records;
  for (size_t at = 0; at < size; at += rt::kRecordLength)
    records.emplace_back(fuzz::Bytes(data + at, std::min(rt::kRecordLength, size - at)));
  course::testing::Harness bench;
  bench.MapDrive('A', Disk());
  bench.pc().OpenRecordFile(1, rt::RecordFile(records));
  bench.state.FirstRecord = 1;
  bench.state.LastRecord = static_cast<float>(records.size());
  bench.Run(programs, "crossword");
  return 0;
}
