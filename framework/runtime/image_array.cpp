#include "image_array.h"

#include <cstdio>
#include <string>

#include "screen.h"

namespace rt {
namespace {

constexpr size_t kHeaderBytes = 4;
constexpr int kBitsPerPixel = 2;

size_t RowBytes(int width) { return (static_cast<size_t>(width) * kBitsPerPixel + 7) / 8; }

std::string Hex(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFF);
  return text;
}

std::string Place(int x, int y) { return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// The colour number whose palette colour is `rgb`, or -1.
int ColourNumber(uint32_t rgb, int palette) {
  for (int colour = 0; colour < 4; ++colour)
    if (PaletteColour(palette, colour) == rgb) return colour;
  return -1;
}

std::string PaletteList(int palette) {
  std::string list;
  for (int colour = 1; colour < 4; ++colour) list += (colour > 1 ? ", " : "") + Hex(PaletteColour(palette, colour));
  return "black " + Hex(0) + " or a colour of palette " + std::to_string(palette) + " (" + list + ")";
}

ColourImage FromIndices(const PngImage& png) {
  ColourImage image{png.width, png.height, {}};
  image.colours.reserve(png.indices.size());
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x) {
      const uint8_t index = png.indices[static_cast<size_t>(y) * png.width + x];
      if (index >= png.palette.size())
        throw ImageError(Place(x, y) + " has index " + std::to_string(index) + ", beyond the " +
                         std::to_string(png.palette.size()) + " entries of the PNG's palette");
      image.colours.push_back(index);
    }
  return image;
}

ColourImage FromRgb(const PngImage& png, int palette) {
  ColourImage image{png.width, png.height, {}};
  image.colours.reserve(png.rgba.size());
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x) {
      const uint32_t rgb = png.rgba[static_cast<size_t>(y) * png.width + x] & 0xFFFFFF;
      const int colour = ColourNumber(rgb, palette);
      if (colour < 0) throw ImageError(Place(x, y) + " is " + Hex(rgb) + ", which is not " + PaletteList(palette));
      image.colours.push_back(static_cast<uint8_t>(colour));
    }
  return image;
}

}  // namespace

size_t ImageArrayBytes(int width, int height) { return kHeaderBytes + RowBytes(width) * height; }

std::vector<uint8_t> EncodeImageArray(const ColourImage& image) {
  if (image.width < 0 || image.height < 0 || image.colours.size() != static_cast<size_t>(image.width) * image.height)
    throw ImageError("the image's size does not match its pixels");
  if (image.width > kPixelWidth || image.height > kPixelHeight)
    throw ImageError("the image is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                     " pixels, larger than the 320 x 200 screen");
  const int width_bits = image.width * kBitsPerPixel;
  std::vector<uint8_t> bytes{static_cast<uint8_t>(width_bits), static_cast<uint8_t>(width_bits >> 8),
                             static_cast<uint8_t>(image.height), static_cast<uint8_t>(image.height >> 8)};
  bytes.resize(ImageArrayBytes(image.width, image.height));
  uint8_t* row = bytes.data() + kHeaderBytes;
  for (int y = 0; y < image.height; ++y, row += RowBytes(image.width))
    for (int x = 0; x < image.width; ++x) {
      const uint8_t colour = image.colours[static_cast<size_t>(y) * image.width + x] & 3;
      row[x / 4] |= static_cast<uint8_t>(colour << (6 - 2 * (x % 4)));
    }
  return bytes;
}

ColourImage DecodeImageArray(std::span<const uint8_t> bytes) {
  if (bytes.size() < kHeaderBytes)
    throw ImageError("no image array: " + std::to_string(bytes.size()) + " bytes, fewer than its 4-byte header");
  const int width = (bytes[0] | bytes[1] << 8) / kBitsPerPixel;
  const int height = bytes[2] | bytes[3] << 8;
  const size_t needed = ImageArrayBytes(width, height);
  if (bytes.size() < needed)
    throw ImageError("no image array: its header asks for " + std::to_string(width) + " x " +
                     std::to_string(height) + " pixels in " + std::to_string(needed) + " bytes, but there are " +
                     std::to_string(bytes.size()));
  ColourImage image{width, height, {}};
  image.colours.reserve(static_cast<size_t>(width) * height);
  const uint8_t* row = bytes.data() + kHeaderBytes;
  for (int y = 0; y < height; ++y, row += RowBytes(width))
    for (int x = 0; x < width; ++x) image.colours.push_back((row[x / 4] >> (6 - 2 * (x % 4))) & 3);
  return image;
}

uint32_t PaletteColour(int palette, int colour) {
  colour &= 3;
  if (colour == 0) return kColours[0];
  return kColours[kGraphicsPalette[palette & 1][colour - 1]];
}

ColourImage ColoursFromPng(const PngImage& png, int palette) {
  const bool indexed = !png.indices.empty() && png.palette.size() <= 4;
  return indexed ? FromIndices(png) : FromRgb(png, palette);
}

Picture PictureFromColours(const ColourImage& image, int palette) {
  Picture picture{image.width, image.height, {}};
  picture.pixels.reserve(image.colours.size());
  for (const uint8_t colour : image.colours) picture.pixels.push_back(0xFF000000u | PaletteColour(palette, colour));
  return picture;
}

}  // namespace rt
