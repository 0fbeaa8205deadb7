// PNG to image array, as `course image to-scr` does it: any file is read or refused
// with a message, and an image array made of it reads back as the same image.
#include <stdexcept>

#include "framework/runtime/image_array.h"
#include "framework/runtime/png.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::MemoryFile file;
  rt::PngImage png;
  try {
    png = rt::ReadPng(file.Hold(fuzz::Bytes(data, size)));
  } catch (const std::runtime_error&) {
    return 0;
  }
  for (int palette : {0, 1}) {
    try {
      const rt::ColourImage image = rt::ColoursFromPng(png, palette);
      const rt::ColourImage back = rt::DecodeImageArray(rt::EncodeImageArray(image));
      if (back.width != image.width || back.height != image.height || back.colours != image.colours) std::abort();
    } catch (const std::runtime_error&) {
    }
  }
  return 0;
}
