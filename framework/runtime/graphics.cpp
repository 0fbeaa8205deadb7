#include "graphics.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "errors.h"
#include "screen.h"

namespace rt {
namespace {

// The programs name coordinates with 16-bit integers. Graphics refuses a point beyond
// that range and the painters ignore one, which keeps every sum and every loop small.
constexpr int kCoordinateMin = -32768;
constexpr int kCoordinateMax = 32767;
// The foreground colour that -1 stands for; in 320x200 it is always 3.
constexpr int kForeground = 3;
// How deep "X" may nest: far more than any drawing needs, far less than the stack holds.
constexpr int kMaxCommandNesting = 16;

[[noreturn]] void IllegalFunctionCall() { throw RuntimeError(msg::kIllegalFunctionCall); }

// A colour is a byte; the 320x200 mode keeps its low two bits, as the display's two
// bits a pixel do (15 draws as 3), so one colour setting serves text and graphics.
void RequireColour(int colour) {
  if (colour < 0 || colour > 255) IllegalFunctionCall();
}

bool InCoordinateRange(long long v) { return v >= kCoordinateMin && v <= kCoordinateMax; }

bool OnScreen(int x, int y) { return x >= 0 && x < kPixelWidth && y >= 0 && y < kPixelHeight; }

uint8_t* PixelAt(Screen& s, int x, int y) { return s.pixels() + y * kPixelWidth + x; }

// Pixels hold 0-3 whatever a caller passes, so the renderer can index its palette.
uint8_t PixelValue(int colour) { return static_cast<uint8_t>(colour & 3); }

void Plot(Screen& s, int x, int y, int colour) {
  if (OnScreen(x, y)) *PixelAt(s, x, y) = PixelValue(colour);
}

// The point (cx + dx, cy + dy) and its mirror images across both axes through the centre.
void PlotMirrored(Screen& s, int cx, int cy, int dx, int dy, int colour) {
  Plot(s, cx + dx, cy + dy, colour);
  Plot(s, cx - dx, cy + dy, colour);
  Plot(s, cx + dx, cy - dy, colour);
  Plot(s, cx - dx, cy - dy, colour);
}

// Row y from x0 to x1 (x0 <= x1), clipped.
void HorizontalSpan(Screen& s, int x0, int x1, int y, int colour) {
  if (y < 0 || y >= kPixelHeight) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, kPixelWidth - 1);
  if (x0 > x1) return;
  std::fill(PixelAt(s, x0, y), PixelAt(s, x1, y) + 1, PixelValue(colour));
}

// Column x from y0 to y1 (y0 <= y1), clipped.
void VerticalSpan(Screen& s, int x, int y0, int y1, int colour) {
  if (x < 0 || x >= kPixelWidth) return;
  for (int y = std::max(y0, 0); y <= std::min(y1, kPixelHeight - 1); ++y) *PixelAt(s, x, y) = PixelValue(colour);
}

// The pixels of one row of an image array: `count` 2-bit values, leftmost in the high bits.
void CopyImageRow(const uint8_t* bits, int count, uint8_t* out) {
  for (int i = 0; i < count; ++i) out[i] = (bits[i / 4] >> (6 - 2 * (i % 4))) & 3;
}

// Reads the tokens of one command string. Blanks are skipped before every token; any
// token that is not where the language wants it is an "Illegal function call".
class CommandReader {
 public:
  explicit CommandReader(std::string_view text) : text_(text) {}

  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }
  char Letter() {
    if (AtEnd()) IllegalFunctionCall();
    return text_[pos_++];
  }
  // Decimal digits, optionally after a "+", at most the largest coordinate.
  int Number() {
    SkipBlanks();
    if (Peek() == '+') {
      ++pos_;
      SkipBlanks();
    }
    if (!IsDigit(Peek())) IllegalFunctionCall();
    int value = 0;
    while (IsDigit(Peek())) {
      value = value * 10 + (text_[pos_++] - '0');
      if (value > kCoordinateMax) IllegalFunctionCall();
    }
    return value;
  }
  void Comma() {
    SkipBlanks();
    if (Peek() != ',') IllegalFunctionCall();
    ++pos_;
  }
  // Everything up to the next ";", without the blanks around it; the ";" is consumed.
  std::string_view Name() {
    const size_t end = text_.find(';', pos_);
    if (end == std::string_view::npos) IllegalFunctionCall();
    std::string_view name = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
  }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

struct Direction {
  char letter;
  int dx;
  int dy;
};
constexpr Direction kDirections[] = {
    {'U', 0, -1}, {'D', 0, 1}, {'L', -1, 0}, {'R', 1, 0}, {'E', 1, -1}, {'F', 1, 1}, {'H', -1, -1},
};

const Direction* FindDirection(char letter) {
  for (const Direction& d : kDirections) {
    if (d.letter == letter) return &d;
  }
  return nullptr;
}

bool IsMove(char letter) { return letter == 'M' || FindDirection(letter) != nullptr; }

}  // namespace

namespace paint {

// Bresenham's line: one pixel a step along the longer axis, the shorter axis following
// the accumulated error. Both end points are drawn.
void Line(Screen& s, int x0, int y0, int x1, int y1, int colour) {
  if (!InCoordinateRange(x0) || !InCoordinateRange(y0) || !InCoordinateRange(x1) || !InCoordinateRange(y1)) return;
  if (std::max(x0, x1) < 0 || std::min(x0, x1) >= kPixelWidth) return;
  if (std::max(y0, y1) < 0 || std::min(y0, y1) >= kPixelHeight) return;
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    Plot(s, x0, y0, colour);
    if (x0 == x1 && y0 == y1) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
  s.Touch();
}

void Box(Screen& s, int x0, int y0, int x1, int y1, int colour) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  HorizontalSpan(s, x0, x1, y0, colour);
  HorizontalSpan(s, x0, x1, y1, colour);
  VerticalSpan(s, x0, y0, y1, colour);
  VerticalSpan(s, x1, y0, y1, colour);
  s.Touch();
}

void FilledBox(Screen& s, int x0, int y0, int x1, int y1, int colour) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  for (int y = std::max(y0, 0); y <= std::min(y1, kPixelHeight - 1); ++y) HorizontalSpan(s, x0, x1, y, colour);
  s.Touch();
}

// The midpoint circle: one octant is walked from the rightmost point (r, 0) until the
// diagonal, and each of its points is mirrored into all eight octants.
// The result is an 8-connected closed ring, which a 4-connected fill cannot leak through.
void Circle(Screen& s, int cx, int cy, int radius, int colour) {
  if (radius < 0 || radius > kCoordinateMax || !InCoordinateRange(cx) || !InCoordinateRange(cy)) return;
  int x = radius, y = 0;
  int decision = 1 - radius;
  while (y <= x) {
    PlotMirrored(s, cx, cy, x, y, colour);
    PlotMirrored(s, cx, cy, y, x, colour);
    ++y;
    if (decision < 0) {
      decision += 2 * y + 1;
    } else {
      --x;
      decision += 2 * (y - x) + 1;
    }
  }
  s.Touch();
}

// A scanline fill. Each popped seed grows into the longest open run of its row, the run
// is painted, and the open runs touching it in the rows above and below are pushed as
// new seeds. A pixel is open until it is taken; border pixels are closed from the start.
// The mask, not the pixel colour, says what is taken, since a painted pixel keeps a
// colour the fill may take whenever the fill colour differs from the border colour.
void Fill(Screen& s, int x, int y, int fill, int border) {
  if (!OnScreen(x, y)) return;
  const uint8_t stop = PixelValue(border);
  std::vector<uint8_t> closed(kPixelWidth * kPixelHeight);
  std::transform(s.pixels(), s.pixels() + closed.size(), closed.begin(), [stop](uint8_t p) { return p == stop; });
  auto open = [&](int px, int py) { return !closed[py * kPixelWidth + px]; };

  std::vector<std::pair<int, int>> seeds{{x, y}};
  auto push_runs = [&](int left, int right, int row) {
    if (row < 0 || row >= kPixelHeight) return;
    bool in_run = false;
    for (int px = left; px <= right; ++px) {
      const bool is_open = open(px, row);
      if (is_open && !in_run) seeds.emplace_back(px, row);
      in_run = is_open;
    }
  };

  while (!seeds.empty()) {
    const auto [sx, sy] = seeds.back();
    seeds.pop_back();
    if (!open(sx, sy)) continue;
    int left = sx, right = sx;
    while (left > 0 && open(left - 1, sy)) --left;
    while (right < kPixelWidth - 1 && open(right + 1, sy)) ++right;
    std::fill(&closed[sy * kPixelWidth + left], &closed[sy * kPixelWidth + right] + 1, 1);
    HorizontalSpan(s, left, right, sy, fill);
    push_runs(left, right, sy - 1);
    push_runs(left, right, sy + 1);
  }
  s.Touch();
}

}  // namespace paint

Graphics::Graphics(Screen& screen) : screen_(screen) {}

void Graphics::RequireGraphicsMode() const {
  if (screen_.mode() != 1) IllegalFunctionCall();
}

// An absolute point as it is, a relative one added to `from`; the result is absolute
// and must lie in the coordinate range.
Point Graphics::Resolve(Point p, Point from) const {
  const long long x = p.relative ? static_cast<long long>(from.x) + p.x : p.x;
  const long long y = p.relative ? static_cast<long long>(from.y) + p.y : p.y;
  if (!InCoordinateRange(x) || !InCoordinateRange(y)) IllegalFunctionCall();
  return At(static_cast<int>(x), static_cast<int>(y));
}

void Graphics::DrawLine(std::optional<Point> first, Point second, int colour, LineKind kind) {
  RequireGraphicsMode();
  if (colour == -1) colour = kForeground;
  RequireColour(colour);
  const Point from = first ? Resolve(*first, last_) : last_;
  const Point to = Resolve(second, from);
  switch (kind) {
    case LineKind::Line: paint::Line(screen_, from.x, from.y, to.x, to.y, colour); break;
    case LineKind::Box: paint::Box(screen_, from.x, from.y, to.x, to.y, colour); break;
    case LineKind::FilledBox: paint::FilledBox(screen_, from.x, from.y, to.x, to.y, colour); break;
  }
  last_ = to;
}

void Graphics::DrawCircle(Point centre, int radius, int colour) {
  RequireGraphicsMode();
  RequireColour(colour);
  if (radius < 0 || radius > kCoordinateMax) IllegalFunctionCall();
  const Point c = Resolve(centre, last_);
  paint::Circle(screen_, c.x, c.y, radius, colour);
  last_ = c;
}

void Graphics::FillArea(Point point, int fill, int border) {
  RequireGraphicsMode();
  RequireColour(fill);
  if (border == -1) border = fill;
  RequireColour(border);
  const Point p = Resolve(point, last_);
  paint::Fill(screen_, p.x, p.y, fill, border);
  last_ = p;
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

  const Point p = Resolve(top_left, last_);
  if (!OnScreen(p.x, p.y) || p.x + width > kPixelWidth || p.y + height > kPixelHeight) IllegalFunctionCall();

  const uint8_t* row = image.data() + 4;
  for (int y = 0; y < height; ++y, row += row_bytes) CopyImageRow(row, width, PixelAt(screen_, p.x, p.y + y));
  screen_.Touch();
}

void Graphics::DrawCommands(std::string_view commands) {
  RequireGraphicsMode();
  RunCommands(commands, 0);
}

void Graphics::DefineCommandString(std::string_view name, std::string_view commands) {
  strings_.insert_or_assign(std::string(name), std::string(commands));
}

void Graphics::ResetRun() {
  strings_.clear();
  pen_colour_ = kForeground;
}

void Graphics::RunCommands(std::string_view commands, int depth) {
  if (depth > kMaxCommandNesting) IllegalFunctionCall();
  CommandReader in(commands);
  while (!in.AtEnd()) {
    char letter = in.Letter();
    const bool blind = letter == 'B';
    if (blind) {
      letter = in.Letter();
      if (!IsMove(letter)) IllegalFunctionCall();
    }
    if (letter == 'C') {
      const int colour = in.Number();
      RequireColour(colour);
      pen_colour_ = colour;
    } else if (letter == 'X') {
      const auto stored = strings_.find(in.Name());
      if (stored == strings_.end()) IllegalFunctionCall();
      RunCommands(stored->second, depth + 1);
    } else if (letter == 'M') {
      const int x = in.Number();
      in.Comma();
      MovePen(At(x, in.Number()), blind);
    } else if (const Direction* d = FindDirection(letter)) {
      const int n = in.Number();
      MovePen(Resolve(Step(d->dx * n, d->dy * n), last_), blind);
    } else {
      IllegalFunctionCall();
    }
  }
}

void Graphics::MovePen(Point to, bool blind) {
  if (!blind) paint::Line(screen_, last_.x, last_.y, to.x, to.y, pen_colour_);
  last_ = to;
}

}  // namespace rt
