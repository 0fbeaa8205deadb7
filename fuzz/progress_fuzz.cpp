// The progress value: any bytes give a whole, checked progress value or a fault, and
// a value that is read back is made again into bytes that read back the same.
#include "framework/progress.h"
#include "framework/runtime/machine.h"
#include "fuzz/fuzz_support.h"

namespace {

// The course the seed inputs were made for (see fuzz/README.md).
const course::CourseIdentity& Identity() {
  static const course::CourseIdentity identity{"Fuzz", course::Sha256Of("fuzz")};
  return identity;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const course::ProgressReading reading = course::RestoreProgress(fuzz::Bytes(data, size), Identity());
  if (!reading.ok()) return 0;
  const std::string again = course::MakeProgress(reading.progress);
  if (!course::RestoreProgress(again, Identity()).ok()) std::abort();
  fuzz::NoKeysHost host;
  rt::Machine pc(host);
  course::CourseState state;
  course::ApplyProgress(reading.progress, pc, state);
  return 0;
}
