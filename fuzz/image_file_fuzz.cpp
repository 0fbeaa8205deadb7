// The image file loader and PutImage: any file loads into a data area or stops with
// the run-time's message, and the area put on the 320x200 screen at any point draws
// or stops the same way.
#include <array>

#include "framework/runtime/files.h"
#include "framework/runtime/machine.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::MemoryFile file;
  std::array<uint8_t, 16384> area{};  // as large as the screen memory
  size_t length = 0;
  try {
    length = rt::LoadImageFile(file.Hold(fuzz::Bytes(data, size)), area);
  } catch (const rt::RuntimeError&) {
    return 0;
  }
  fuzz::NoKeysHost host;
  rt::Machine pc(host);
  pc.SetScreenMode(1);
  for (const rt::Point at : {rt::At(0, 0), rt::At(100, 60), rt::At(319, 199), rt::At(-1, 0), rt::Step(-160, -100)}) {
    for (const size_t bytes : {length, area.size()}) {
      try {
        pc.PutImage(at, std::span(area.data(), bytes));
      } catch (const rt::RuntimeError&) {
      }
    }
  }
  return 0;
}
