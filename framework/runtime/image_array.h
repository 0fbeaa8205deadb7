// Image arrays as PutImage draws them, and their conversion from and to pictures in
// the four colours of a graphics palette. The image tool builds on these; the machine
// itself only ever copies the bytes.
#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "png.h"
#include "render.h"

namespace rt {

// A picture that cannot become an image array, or bytes that are none.
class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An image as colour numbers 0-3, one a pixel, row by row.
struct ColourImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> colours;
};

// The bytes of an image array: 16-bit little-endian width in bits (2 a pixel), 16-bit
// height, then the rows, leftmost pixel in the high bits, each row padded to whole
// bytes. An image larger than the 320x200 screen could never be drawn and is refused.
std::vector<uint8_t> EncodeImageArray(const ColourImage& image);
// The pixels of an image array; bytes shorter than their header asks for are refused.
// Bytes after the last row (the rest of a data area) are ignored.
ColourImage DecodeImageArray(std::span<const uint8_t> bytes);
// The size in bytes of the image array of a width x height image.
size_t ImageArrayBytes(int width, int height);

// The colour a pixel of colour number 0-3 shows in a palette (0 or 1): 0 is the black
// background, 1-3 the palette's colours. 0xRRGGBB.
uint32_t PaletteColour(int palette, int colour);

// The colour numbers of a PNG. An indexed PNG with at most four entries gives its
// indices; any other PNG must hold only black and the three colours of the palette.
// Otherwise the message names the first bad pixel, its place and its colour.
ColourImage ColoursFromPng(const PngImage& png, int palette);
// The image at one picture pixel a pixel, in the palette's colours.
Picture PictureFromColours(const ColourImage& image, int palette);

}  // namespace rt
