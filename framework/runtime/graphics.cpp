#include "graphics.h"

#include <string>

#include "errors.h"
#include "painter.h"
#include "screen.h"

namespace rt {
namespace {

[[noreturn]] void IllegalFunctionCall() { throw RuntimeError(msg::kIllegalFunctionCall); }

// The pixels of one row of an image array: `count` 2-bit values, leftmost in the high bits.
void CopyImageRow(const uint8_t* bits, int count, uint8_t* out) {
  for (int i = 0; i < count; ++i) out[i] = (bits[i / 4] >> (6 - 2 * (i % 4))) & 3;
}

}  // namespace

Point Resolve(Point p, Point from) {
  const long long x = p.relative ? static_cast<long long>(from.x) + p.x : p.x;
  const long long y = p.relative ? static_cast<long long>(from.y) + p.y : p.y;
  if (!InCoordinateRange(x) || !InCoordinateRange(y)) IllegalFunctionCall();
  return At(static_cast<int>(x), static_cast<int>(y));
}

// A colour is a byte; the 320x200 mode keeps its low two bits (15 draws as 3), so one
// colour setting serves text and graphics.
void RequireColour(int colour) {
  if (colour < 0 || colour > 255) IllegalFunctionCall();
}

Graphics::Graphics(Screen& screen) : screen_(screen) {}

void Graphics::RequireGraphicsMode() const {
  if (screen_.mode() != 1) IllegalFunctionCall();
}

void Graphics::DrawLine(std::optional<Point> first, Point second, int colour, LineKind kind) {
  RequireGraphicsMode();
  if (colour == -1) colour = kForeground;
  RequireColour(colour);
  const Point from = first ? Resolve(*first, pen_.at) : pen_.at;
  const Point to = Resolve(second, from);
  switch (kind) {
    case LineKind::Line: paint::Line(screen_, from, to, colour); break;
    case LineKind::Box: paint::Box(screen_, from, to, colour); break;
    case LineKind::FilledBox: paint::FilledBox(screen_, from, to, colour); break;
  }
  pen_.at = to;
}

void Graphics::DrawCircle(Point centre, int radius, int colour) {
  RequireGraphicsMode();
  RequireColour(colour);
  if (radius < 0 || radius > kCoordinateMax) IllegalFunctionCall();
  const Point c = Resolve(centre, pen_.at);
  paint::Circle(screen_, c, radius, colour);
  pen_.at = c;
}

void Graphics::FillArea(Point point, int fill, int border) {
  RequireGraphicsMode();
  RequireColour(fill);
  if (border == -1) border = fill;
  RequireColour(border);
  const Point p = Resolve(point, pen_.at);
  paint::Fill(screen_, p, fill, border);
  pen_.at = p;
}

// The last point is not moved: only lines, fills, circles and command strings move it.
void Graphics::PutImage(Point top_left, std::span<const uint8_t> image) {
  RequireGraphicsMode();
  if (image.size() < 4) IllegalFunctionCall();
  const int width_bits = image[0] | (image[1] << 8);
  const int height = image[2] | (image[3] << 8);
  const int width = width_bits / 2;
  const size_t row_bytes = (static_cast<size_t>(width_bits) + 7) / 8;
  if (4 + row_bytes * height > image.size()) IllegalFunctionCall();

  const Point p = Resolve(top_left, pen_.at);
  const bool on_screen = p.x >= 0 && p.x < kPixelWidth && p.y >= 0 && p.y < kPixelHeight;
  if (!on_screen || p.x + width > kPixelWidth || p.y + height > kPixelHeight) IllegalFunctionCall();

  const uint8_t* row = image.data() + 4;
  for (int y = 0; y < height; ++y, row += row_bytes)
    CopyImageRow(row, width, screen_.pixels() + (p.y + y) * kPixelWidth + p.x);
  screen_.Touch({p.x, p.y, p.x + width - 1, p.y + height - 1});
}

void Graphics::DrawCommands(std::string_view commands) {
  RequireGraphicsMode();
  RunCommandString(screen_, commands, strings_, pen_);
}

void Graphics::DefineCommandString(std::string_view name, std::string_view commands) {
  strings_.insert_or_assign(std::string(name), std::string(commands));
}

void Graphics::ResetRun() {
  strings_.clear();
  pen_.colour = kForeground;
}

}  // namespace rt
