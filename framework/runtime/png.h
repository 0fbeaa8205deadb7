// PNG files through libpng.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "render.h"

namespace rt {

// Writes an 8-bit RGBA picture; throws std::runtime_error naming the file on failure.
void WritePng(const std::filesystem::path& path, const Picture& picture);

// Any PNG read as RGB through libpng's expansions; an indexed PNG gives its palette
// indices and its palette as well.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgba;        // 0xRRGGBB each (alpha dropped), row by row
  std::vector<uint8_t> indices;      // indexed PNGs only
  std::vector<uint32_t> palette;     // indexed PNGs only: 0xRRGGBB entries
};
// Throws std::runtime_error naming the file when it cannot be read, is no PNG, is
// damaged or is larger than 4096 pixels a side.
PngImage ReadPng(const std::filesystem::path& path);

}  // namespace rt
