#include "png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace rt {
namespace {

// Larger images than any screen or course picture are refused before memory is
// taken for them.
constexpr png_uint_32 kMaxSide = 4096;

std::runtime_error Failure(const std::filesystem::path& path, const std::string& what) {
  return std::runtime_error(path.string() + ": " + what);
}

// libpng reports a failure by a long jump back to the setjmp of the caller; the
// message is kept so that the caller can throw it once it is out of libpng's hands.
// No C++ object may live between the setjmp and the png_* calls for that reason.
void OnError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}  // library code prints nothing

bool WriteRows(FILE* file, const Picture& picture, png_bytepp rows, std::string& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// What the decoder fills in. It lives with the caller, outside the function that
// calls setjmp.
struct Decoded {
  PngImage image;
  bool indexed = false;
  int channels = 0;
  std::vector<uint8_t> bytes;
  std::vector<png_bytep> rows;
  std::string error;
};

// Reads the whole image: for an indexed PNG one palette index a byte (and the
// palette), for every other kind RGBA through libpng's expansions (grey to RGB, 16 to
// 8 bits, transparency to alpha, an opaque filler where there is no alpha).
bool Decode(FILE* file, Decoded& out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &out.error, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    out.error = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  out.indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
  if (out.indexed) {
    png_set_packing(png);  // indices of 1, 2 or 4 bits become one byte each
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &entries, &count);
    for (int i = 0; i < count; ++i)
      out.image.palette.push_back(uint32_t{entries[i].red} << 16 | uint32_t{entries[i].green} << 8 |
                                  entries[i].blue);
  } else {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  out.image.width = static_cast<int>(png_get_image_width(png, info));
  out.image.height = static_cast<int>(png_get_image_height(png, info));
  out.channels = png_get_channels(png, info);
  const size_t row_bytes = png_get_rowbytes(png, info);
  out.bytes.resize(row_bytes * out.image.height);
  out.rows.resize(out.image.height);
  for (int y = 0; y < out.image.height; ++y) out.rows[y] = out.bytes.data() + y * row_bytes;
  png_read_image(png, out.rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

void WritePng(const std::filesystem::path& path, const Picture& picture) {
  const size_t count = static_cast<size_t>(picture.width) * picture.height;
  if (picture.width <= 0 || picture.height <= 0 || picture.pixels.size() != count)
    throw Failure(path, "the picture's size does not match its pixels");
  std::vector<uint8_t> bytes(count * 4);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = picture.pixels[i];
    bytes[4 * i + 0] = static_cast<uint8_t>(p >> 16);  // red
    bytes[4 * i + 1] = static_cast<uint8_t>(p >> 8);   // green
    bytes[4 * i + 2] = static_cast<uint8_t>(p);        // blue
    bytes[4 * i + 3] = static_cast<uint8_t>(p >> 24);  // alpha
  }
  std::vector<png_bytep> rows(picture.height);
  for (int y = 0; y < picture.height; ++y) rows[y] = &bytes[static_cast<size_t>(y) * picture.width * 4];

  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw Failure(path, std::string("cannot create: ") + std::strerror(errno));
  std::string error;
  const bool written = WriteRows(file, picture, rows.data(), error);
  const bool closed = std::fclose(file) == 0;
  if (!written) throw Failure(path, error);
  if (!closed) throw Failure(path, "cannot write");
}

PngImage ReadPng(const std::filesystem::path& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw Failure(path, std::string("cannot open: ") + std::strerror(errno));
  Decoded decoded;
  const bool read = Decode(file, decoded);
  std::fclose(file);
  if (!read) throw Failure(path, decoded.error);

  PngImage& image = decoded.image;
  const size_t count = static_cast<size_t>(image.width) * image.height;
  image.rgba.resize(count);
  if (decoded.indexed) {
    image.indices = std::move(decoded.bytes);
    // An index beyond the palette shows as black.
    for (size_t i = 0; i < count; ++i)
      image.rgba[i] = image.indices[i] < image.palette.size() ? image.palette[image.indices[i]] : 0;
  } else {
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* p = &decoded.bytes[i * decoded.channels];
      image.rgba[i] = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
  }
  return std::move(image);
}

}  // namespace rt
