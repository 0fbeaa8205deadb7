// The display: mode 0 (text, 25 rows of 40 or 80 cells, a character and an attribute
// each) and mode 1 (320x200, a colour index 0-3 a pixel, 40 text columns drawn with
// the 8x8 font). The screen owns the cursor and the text-writing rules; graphics
// primitives live in graphics.h and draw into pixels(). Every change calls Touch(),
// with the part of the screen it changed, so that a host redraws only that part.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class LowMemory;

inline constexpr int kRows = 25;
inline constexpr int kMaxColumns = 80;
inline constexpr int kPixelWidth = 320;
inline constexpr int kPixelHeight = 200;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;  // bit 7 blink, bits 4-6 background, bits 0-3 foreground
};

// A rectangle of the screen, its edges included, in the units of the mode it was
// changed in: text cells (columns and rows from 0) in mode 0, pixels in mode 1.
struct ScreenArea {
  int left = 0, top = 0, right = -1, bottom = -1;

  bool empty() const { return right < left || bottom < top; }
  // Grows to cover `other` as well.
  void Add(const ScreenArea& other);
  // The part inside `bounds`; empty when there is none.
  ScreenArea Within(const ScreenArea& bounds) const;
  bool operator==(const ScreenArea&) const = default;
};

struct Cursor {
  int row = 1;           // 1..25
  int col = 1;           // 1..width
  bool visible = false;
  int first_line = 6;    // cursor shape: first and last scan line of the 8-line cell
  int last_line = 7;
};

// Everything the screen holds, so that it can be saved and put back exactly: the
// mode, the colours, the cursor with its pending wrap, every cell and every pixel.
struct ScreenContents {
  int mode = 0;
  int width = 80;  // the text width, kept while in mode 1
  int foreground = 7, text_background = 0, border = 0;
  int background = 0, palette = 1;
  Cursor cursor;
  bool wrap_pending = false, just_wrapped = false;
  std::vector<Cell> cells;       // kRows x kMaxColumns, row by row
  std::vector<uint8_t> pixels;   // kPixelWidth x kPixelHeight, colour indexes 0-3
};

class Screen {
 public:
  // The graphics text colour is read from its cell in low memory whenever text is
  // drawn in mode 1, so that SetGraphicsTextColour really is a poke.
  explicit Screen(LowMemory& memory);

  // SetScreenMode: a change of mode clears the screen, puts the cursor at (1, 1) and
  // leaves, in mode 1, background 0 and palette 1 (the graphics text colour stays in
  // its cell of low memory as the programs set it; it starts as 3); in mode 0, light
  // grey (7) on black, border 0 and the last text width.
  // The same mode changes nothing. A mode other than 0 or 1 is an
  // "Illegal function call".
  void SetMode(int mode);
  // SetWidth: 40 or 80 columns in mode 0 (clears the screen, even at the same width);
  // mode 1 allows only 40, which changes nothing. Any other width, or 80 in mode 1,
  // is an "Illegal function call".
  void SetWidth(int columns);
  // Mode 0: foreground 0-31 (16-31 blink), background 0-15 (shown modulo 8: the
  // attribute has three background bits), border 0-15.
  // Mode 1: background 0-255 taken modulo 16, palette 0-255 (even 0, odd 1); a third
  // argument 0-255 is accepted and ignored, since the border of the 320x200 mode
  // shows the background colour. Out-of-range values are an "Illegal function call"
  // and change nothing. An omitted argument keeps its setting.
  void SetColours(std::optional<int> a, std::optional<int> b, std::optional<int> c);
  // ClearScreen: mode 0 blanks every cell in the current attribute, mode 1 sets every
  // pixel to 0 (the background); the cursor goes to (1, 1).
  void Clear();

  // Cursor. A position off the screen, a visibility other than 0 or 1, or a scan
  // line outside 0-31 is an "Illegal function call". Omitted values stay. Moving the
  // cursor cancels a wrap that is waiting on row 25.
  void MoveCursor(std::optional<int> row, std::optional<int> col);
  void SetCursorShape(std::optional<int> visible, std::optional<int> first_line,
                      std::optional<int> last_line);
  const Cursor& cursor() const { return cursor_; }

  // Writes at the cursor in the current colours. After the last column the cursor
  // goes to column 1 of the next row at once; on row 25 that wrap waits until another
  // character or a line end comes, and only then the screen scrolls. A line end right
  // after an automatic wrap does not move the cursor again, and a line end on row 25
  // scrolls the screen up one row (blank in the current attribute in mode 0, colour
  // 0 in mode 1). Code 28 moves right without writing, with the same wrap rules;
  // every other byte is drawn as its glyph. While a wrap waits, the cursor column
  // stays at the last column.
  void Print(std::string_view text, bool line_end);

  // Moves the cells of the rectangle (rows and columns from 0) up (lines > 0) or down
  // (lines < 0); vacated lines are blanks in `attr`; moving by the height or more
  // blanks the whole rectangle. Nothing outside the rectangle changes. The bottom and
  // right edges are clipped to the screen; a rectangle that starts off the screen or
  // whose edges are the wrong way round, or any call in mode 1, is an
  // "Illegal function call".
  void ScrollRect(int top, int left, int bottom, int right, int lines, uint8_t attr);

  int mode() const { return mode_; }
  int width() const { return mode_ == 1 ? 40 : width_; }
  int background() const { return background_; }   // mode 1 background colour 0-15
  int palette() const { return palette_; }         // mode 1 palette 0 or 1
  // In mode 1 the border shows the background colour.
  int border() const { return mode_ == 1 ? background_ : border_; }
  int foreground() const { return fg_; }           // mode 0 text colours
  int text_background() const { return bg_; }
  int graphics_text_colour() const;                // mode 1, from low memory

  const Cell& cell(int row, int col) const { return cells_[(row - 1) * kMaxColumns + (col - 1)]; }
  Cell& cell(int row, int col) { return cells_[(row - 1) * kMaxColumns + (col - 1)]; }
  uint8_t pixel(int x, int y) const { return pixels_[y * kPixelWidth + x]; }
  uint8_t* pixels() { return pixels_.data(); }
  const uint8_t* pixels() const { return pixels_.data(); }

  // What the screen holds, and putting it back. SetContents takes a value that
  // Contents gave or that has been checked as strictly (machine_state.h checks what
  // it decodes); it counts as a change.
  ScreenContents Contents() const;
  void SetContents(const ScreenContents& contents);

  // Counts every change, so that a host presents only a screen that has changed.
  uint64_t revision() const { return revision_; }
  // Counts the clears (ClearScreen, a change of mode or width, contents put back), so
  // that a reader can tell a new page from a changed one.
  uint64_t clears() const { return clears_; }
  // A change of `area`, or (without one) of the whole screen.
  void Touch(const ScreenArea& area) {
    ++revision_;
    changed_.Add(area);
    if (words_pending_) TakeWords();
  }
  void Touch() { Touch(Whole()); }
  // Words that say what the screen shows, for those who cannot see it: a page's alt
  // text, in UTF-8, never drawn. A page gives them (or none) when it begins; since its
  // start may still wait for a key on the page before, they apply from the page's
  // first change of the screen on, and stay until a later page clears the screen or
  // gives words of its own.
  void Describe(std::string words);
  const std::string& description() const { return description_; }

  // What changed since the last call, within the current mode's grid; a change of
  // mode touches the whole screen, so the units of an area taken are always the
  // current mode's. The cursor's cell counts as changed when the cursor moves or
  // changes shape, since text mode draws it.
  ScreenArea TakeChanged();
  // The whole screen and the one cell, in the current mode's units.
  ScreenArea Whole() const;
  ScreenArea CellArea(int row, int col) const;

 private:
  size_t PutRun(std::string_view text);
  void Advance();
  void DrawGlyphs(int row, int col, std::string_view run);
  void DrawGlyph(int row, int col, uint8_t ch);
  void NewLine();
  void ScrollUp();
  ScreenArea CursorArea() const;
  void ShiftCells(int top, int left, int bottom, int right, int lines, uint8_t attr);
  uint8_t attribute() const;
  void TakeWords();
  void Cleared();

  LowMemory& memory_;
  int mode_ = 0;
  int width_ = 80;
  int fg_ = 7, bg_ = 0, border_ = 0;
  int background_ = 0, palette_ = 1;
  Cursor cursor_;
  bool wrap_pending_ = false;   // the last column of row 25 was written
  bool just_wrapped_ = false;   // the last character wrapped (or waits to wrap)
  std::array<Cell, kRows * kMaxColumns> cells_{};
  std::array<uint8_t, kPixelWidth * kPixelHeight> pixels_{};
  uint64_t revision_ = 0;
  uint64_t clears_ = 0;
  ScreenArea changed_;
  // The description, the page that gave it, and the words of the page begun last,
  // waiting for its first change of the screen.
  std::string description_, pending_words_;
  bool words_pending_ = false;
  uint64_t pages_ = 0, described_page_ = 0;
};

}  // namespace rt
