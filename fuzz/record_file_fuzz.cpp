// The record file reader: any bytes give records of 40 bytes, and reading any record
// number gives the record or the run-time's message.
#include "framework/course_text.h"
#include "framework/runtime/machine.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const rt::RecordFile records = course::ParseRecordFile(std::string(fuzz::Bytes(data, size)));
  if (records.bytes().size() != records.size() * rt::kRecordLength) std::abort();
  const int count = records.count();
  fuzz::NoKeysHost host;
  rt::Machine pc(host);
  pc.OpenRecordFile(1, records);
  for (int n : {-1, 0, 1, count / 2, count, count + 1, 32767, 32768}) {
    try {
      if (pc.ReadRecord(1, n).size() != rt::kRecordLength) std::abort();
    } catch (const rt::RuntimeError&) {
    }
  }
  return 0;
}
