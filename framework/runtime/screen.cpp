#include "screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "errors.h"
#include "font.h"
#include "lowmem.h"

namespace rt {
namespace {

constexpr int kCellPixels = 8;  // a mode 1 text cell is 8x8 pixels
constexpr uint8_t kSkipRight = 28;

void Require(bool condition) {
  if (!condition) throw RuntimeError(msg::kIllegalFunctionCall);
}

bool InRange(std::optional<int> value, int low, int high) {
  return !value || (*value >= low && *value <= high);
}

}  // namespace

void ScreenArea::Add(const ScreenArea& other) {
  if (other.empty()) return;
  if (empty()) {
    *this = other;
    return;
  }
  left = std::min(left, other.left);
  top = std::min(top, other.top);
  right = std::max(right, other.right);
  bottom = std::max(bottom, other.bottom);
}

ScreenArea ScreenArea::Within(const ScreenArea& bounds) const {
  const ScreenArea part{std::max(left, bounds.left), std::max(top, bounds.top), std::min(right, bounds.right),
                        std::min(bottom, bounds.bottom)};
  return part.empty() ? ScreenArea{} : part;
}

Screen::Screen(LowMemory& memory) : memory_(memory) {}

// What changed.

ScreenArea Screen::Whole() const {
  if (mode_ == 1) return {0, 0, kPixelWidth - 1, kPixelHeight - 1};
  return {0, 0, width() - 1, kRows - 1};
}

ScreenArea Screen::CellArea(int row, int col) const {
  if (mode_ == 1) return {(col - 1) * kCellPixels, (row - 1) * kCellPixels, col * kCellPixels - 1, row * kCellPixels - 1};
  return {col - 1, row - 1, col - 1, row - 1};
}

ScreenArea Screen::TakeChanged() {
  const ScreenArea taken = changed_.Within(Whole());
  changed_ = {};
  return taken;
}

// Only text mode draws the cursor.
ScreenArea Screen::CursorArea() const { return mode_ == 0 ? CellArea(cursor_.row, cursor_.col) : ScreenArea{}; }

// Modes and colours.

void Screen::SetMode(int mode) {
  Require(mode == 0 || mode == 1);
  if (mode == mode_) return;
  mode_ = mode;
  // The graphics text colour lives in low memory and is left as the programs set it,
  // so a colour set just before a switch to graphics holds for the new screen.
  if (mode_ == 1) {
    background_ = 0;
    palette_ = 1;
  } else {
    fg_ = 7;
    bg_ = 0;
    border_ = 0;
  }
  // Both stores start empty, so nothing of the old mode shows when it comes back.
  std::fill(pixels_.begin(), pixels_.end(), 0);
  Clear();
}

void Screen::SetWidth(int columns) {
  Require(columns == 40 || columns == 80);
  if (mode_ == 1) {
    Require(columns == 40);
    return;
  }
  width_ = columns;
  Clear();
}

void Screen::SetColours(std::optional<int> a, std::optional<int> b, std::optional<int> c) {
  if (mode_ == 1) {
    // Background, palette and an ignored third value, each a byte.
    Require(InRange(a, 0, 255) && InRange(b, 0, 255) && InRange(c, 0, 255));
    if (a) background_ = *a % 16;
    if (b) palette_ = *b % 2;
    Touch();  // every pixel shows in the new colours
  } else {
    // Only what is written from now on takes the new colours.
    Require(InRange(a, 0, 31) && InRange(b, 0, 15) && InRange(c, 0, 15));
    if (a) fg_ = *a;
    if (b) bg_ = *b;
    if (c) border_ = *c;
    Touch(ScreenArea{});
  }
}

int Screen::graphics_text_colour() const { return memory_.Peek(kGraphicsTextColourCell) & 3; }

uint8_t Screen::attribute() const {
  return static_cast<uint8_t>((fg_ & 16 ? 0x80 : 0) | ((bg_ & 7) << 4) | (fg_ & 15));
}

void Screen::Clear() {
  if (mode_ == 1)
    std::fill(pixels_.begin(), pixels_.end(), 0);
  else
    std::fill(cells_.begin(), cells_.end(), Cell{' ', attribute()});
  cursor_.row = 1;
  cursor_.col = 1;
  wrap_pending_ = just_wrapped_ = false;
  Touch();
  Cleared();
}

// A clear by a page that did not describe the screen takes the old words away.
void Screen::Cleared() {
  ++clears_;
  if (described_page_ != pages_) description_.clear();
}

void Screen::Describe(std::string words) {
  ++pages_;
  pending_words_ = std::move(words);
  words_pending_ = true;
}

void Screen::TakeWords() {
  words_pending_ = false;
  if (pending_words_.empty()) return;
  description_ = std::move(pending_words_);
  pending_words_.clear();
  described_page_ = pages_;
}

ScreenContents Screen::Contents() const {
  return {mode_, width_, fg_, bg_, border_, background_, palette_, cursor_, wrap_pending_, just_wrapped_,
          std::vector<Cell>(cells_.begin(), cells_.end()), std::vector<uint8_t>(pixels_.begin(), pixels_.end())};
}

void Screen::SetContents(const ScreenContents& c) {
  mode_ = c.mode;
  width_ = c.width;
  fg_ = c.foreground;
  bg_ = c.text_background;
  border_ = c.border;
  background_ = c.background;
  palette_ = c.palette;
  cursor_ = c.cursor;
  wrap_pending_ = c.wrap_pending;
  just_wrapped_ = c.just_wrapped;
  std::copy_n(c.cells.begin(), std::min(c.cells.size(), cells_.size()), cells_.begin());
  std::copy_n(c.pixels.begin(), std::min(c.pixels.size(), pixels_.size()), pixels_.begin());
  Touch();
  Cleared();
}

// Cursor.

void Screen::MoveCursor(std::optional<int> row, std::optional<int> col) {
  Require(InRange(row, 1, kRows) && InRange(col, 1, width()));
  if (!row && !col) return;
  changed_.Add(CursorArea());
  if (row) cursor_.row = *row;
  if (col) cursor_.col = *col;
  wrap_pending_ = just_wrapped_ = false;
  Touch(CursorArea());
}

void Screen::SetCursorShape(std::optional<int> visible, std::optional<int> first_line,
                            std::optional<int> last_line) {
  Require(InRange(visible, 0, 1) && InRange(first_line, 0, 31) && InRange(last_line, 0, 31));
  if (visible) cursor_.visible = *visible == 1;
  if (first_line) cursor_.first_line = *first_line;
  if (last_line) cursor_.last_line = *last_line;
  Touch(CursorArea());
}

// Text.

void Screen::Print(std::string_view text, bool line_end) {
  if (text.empty() && !line_end) return;
  changed_.Add(CursorArea());
  while (!text.empty()) text.remove_prefix(PutRun(text));
  if (line_end) NewLine();
  Touch(CursorArea());
}

// The characters of `text` that go on the cursor's row, as many as its cells from the
// cursor on hold, each as a character printed alone would go; returns how many.
size_t Screen::PutRun(std::string_view text) {
  if (wrap_pending_) {
    ScrollUp();
    cursor_.col = 1;
    wrap_pending_ = false;
  }
  just_wrapped_ = false;
  const auto run = std::min(text.size(), static_cast<size_t>(std::max(1, width() - cursor_.col + 1)));
  DrawGlyphs(cursor_.row, cursor_.col, text.substr(0, run));
  cursor_.col += static_cast<int>(run) - 1;  // within the row: the last step may wrap
  Advance();
  return run;
}

// One column right. Past the last column the cursor goes to the next row at once,
// except on the last row: there the wrap waits for the next character or line end,
// so that writing the bottom right cell does not scroll the screen.
void Screen::Advance() {
  if (cursor_.col < width()) {
    ++cursor_.col;
    return;
  }
  just_wrapped_ = true;
  if (cursor_.row < kRows) {
    ++cursor_.row;
    cursor_.col = 1;
  } else {
    wrap_pending_ = true;
  }
}

// Characters from (row, col) on along the row, each replacing its cell; a kSkipRight
// leaves its cell as it is. The change covers the run's cells at once.
void Screen::DrawGlyphs(int row, int col, std::string_view run) {
  const uint8_t attr = attribute();
  int first = 0, last = 0;
  for (size_t i = 0; i < run.size(); ++i) {
    const auto ch = static_cast<uint8_t>(run[i]);
    if (ch == kSkipRight) continue;
    last = col + static_cast<int>(i);
    if (first == 0) first = last;
    if (mode_ == 0) cell(row, last) = Cell{ch, attr};
    else DrawGlyph(row, last, ch);
  }
  if (first == 0) return;
  changed_.Add(CellArea(row, first));
  changed_.Add(CellArea(row, last));
}

// A line end that follows an automatic wrap has already been given its new row.
void Screen::NewLine() {
  if (wrap_pending_) {
    ScrollUp();
  } else if (!just_wrapped_) {
    if (cursor_.row < kRows)
      ++cursor_.row;
    else
      ScrollUp();
  }
  cursor_.col = 1;
  wrap_pending_ = just_wrapped_ = false;
}

// In graphics mode a character replaces its whole cell: ink in the text colour,
// everything else colour 0.
void Screen::DrawGlyph(int row, int col, uint8_t ch) {
  const uint8_t* glyph = font::Glyph8x8(ch);
  const auto ink = static_cast<uint8_t>(graphics_text_colour());
  uint8_t* out = &pixels_[(row - 1) * kCellPixels * kPixelWidth + (col - 1) * kCellPixels];
  for (int y = 0; y < kCellPixels; ++y, out += kPixelWidth)
    for (int x = 0; x < kCellPixels; ++x) out[x] = (glyph[y] & (0x80 >> x)) ? ink : 0;
}

// The whole screen up by one text row; the new bottom row is blank.
void Screen::ScrollUp() {
  changed_.Add(Whole());
  if (mode_ == 0) {
    ShiftCells(0, 0, kRows - 1, kMaxColumns - 1, 1, attribute());
    return;
  }
  constexpr int kRowBytes = kCellPixels * kPixelWidth;
  std::memmove(pixels_.data(), pixels_.data() + kRowBytes, pixels_.size() - kRowBytes);
  std::fill(pixels_.end() - kRowBytes, pixels_.end(), 0);
}

// Scrolling a rectangle of text cells.

void Screen::ScrollRect(int top, int left, int bottom, int right, int lines, uint8_t attr) {
  Require(mode_ == 0);
  // The far edges are clipped to the screen, as the display's own scroll does; a
  // rectangle that starts off the screen or is turned inside out is refused.
  bottom = std::min(bottom, kRows - 1);
  right = std::min(right, width() - 1);
  Require(top >= 0 && left >= 0 && top <= bottom && left <= right);
  ShiftCells(top, left, bottom, right, lines, attr);
  Touch({left, top, right, bottom});
}

void Screen::ShiftCells(int top, int left, int bottom, int right, int lines, uint8_t attr) {
  const int moved = std::min(std::abs(lines), bottom - top + 1);
  if (moved == 0) return;
  auto copy_row = [&](int from, int to) {
    std::copy_n(&cells_[from * kMaxColumns + left], right - left + 1, &cells_[to * kMaxColumns + left]);
  };
  auto blank_row = [&](int r) {
    std::fill_n(&cells_[r * kMaxColumns + left], right - left + 1, Cell{' ', attr});
  };
  if (lines > 0) {
    for (int r = top; r + moved <= bottom; ++r) copy_row(r + moved, r);
    for (int r = bottom - moved + 1; r <= bottom; ++r) blank_row(r);
  } else {
    for (int r = bottom; r - moved >= top; --r) copy_row(r - moved, r);
    for (int r = top; r < top + moved; ++r) blank_row(r);
  }
}

}  // namespace rt
