#include "machine_state.h"

#include "byte_io.h"
#include "lowmem.h"
#include "machine.h"

namespace rt {
namespace {

static_assert(kKeptLowMemory[0] == kKeyboardFlags && kKeptLowMemory[1] == kGraphicsTextColourCell);

constexpr size_t kCells = kRows * kMaxColumns;
constexpr size_t kPixels = kPixelWidth * kPixelHeight;

void EncodeScreen(const ScreenContents& s, ByteWriter& out) {
  for (int v : {s.mode, s.width, s.foreground, s.text_background, s.border, s.background, s.palette}) out.U8(v);
  const Cursor& c = s.cursor;
  for (int v : {c.row, c.col, c.visible ? 1 : 0, c.first_line, c.last_line}) out.U8(v);
  out.U8((s.wrap_pending ? 1 : 0) | (s.just_wrapped ? 2 : 0));
  // Characters and attributes apart: runs of one attribute pack well. In mode 1 the
  // cells are not seen (the screen shows its pixels, and a switch back to text clears
  // them), so they are kept as blanks, which pack to almost nothing.
  const bool text = s.mode == 0;
  for (const Cell& cell : s.cells) out.U8(text ? cell.ch : ' ');
  for (const Cell& cell : s.cells) out.U8(text ? cell.attr : 0x07);
  for (size_t i = 0; i < kPixels; i += 4)
    out.U8(s.pixels[i] << 6 | s.pixels[i + 1] << 4 | s.pixels[i + 2] << 2 | s.pixels[i + 3]);
}

bool Within(int v, int low, int high) { return v >= low && v <= high; }

std::optional<ScreenContents> DecodeScreen(ByteReader& in) {
  ScreenContents s;
  s.mode = in.U8();
  s.width = in.U8();
  s.foreground = in.U8();
  s.text_background = in.U8();
  s.border = in.U8();
  s.background = in.U8();
  s.palette = in.U8();
  Cursor& c = s.cursor;
  c.row = in.U8();
  c.col = in.U8();
  const int visible = in.U8();
  c.visible = visible == 1;
  c.first_line = in.U8();
  c.last_line = in.U8();
  const int wrap = in.U8();
  s.wrap_pending = wrap & 1;
  s.just_wrapped = wrap & 2;
  const std::string_view chars = in.Bytes(kCells), attrs = in.Bytes(kCells), pixels = in.Bytes(kPixels / 4);
  const int columns = s.mode == 1 ? 40 : s.width;
  if (!in.ok() || !Within(s.mode, 0, 1) || (s.width != 40 && s.width != 80) || !Within(s.foreground, 0, 31) ||
      !Within(s.text_background, 0, 15) || !Within(s.border, 0, 15) || !Within(s.background, 0, 15) ||
      !Within(s.palette, 0, 1) || !Within(c.row, 1, kRows) || !Within(c.col, 1, columns) || !Within(visible, 0, 1) ||
      !Within(c.first_line, 0, 31) || !Within(c.last_line, 0, 31) || !Within(wrap, 0, 3))
    return std::nullopt;
  s.cells.resize(kCells);
  for (size_t i = 0; i < kCells; ++i)
    s.cells[i] = Cell{static_cast<uint8_t>(chars[i]), static_cast<uint8_t>(attrs[i])};
  s.pixels.resize(kPixels);
  for (size_t i = 0; i < kPixels; ++i)
    s.pixels[i] = (static_cast<uint8_t>(pixels[i / 4]) >> (6 - 2 * (i % 4))) & 3;
  return s;
}

}  // namespace

MachineState MachineState::Capture(const Machine& machine) {
  MachineState state;
  state.screen = machine.screen().Contents();
  state.last_point = machine.graphics().last_point();
  for (size_t i = 0; i < kKeptLowMemory.size(); ++i) state.low_memory[i] = machine.Peek(kKeptLowMemory[i]);
  return state;
}

void MachineState::Apply(Machine& machine) const {
  machine.screen().SetContents(screen);
  machine.graphics().set_last_point(last_point);
  for (size_t i = 0; i < kKeptLowMemory.size(); ++i) machine.Poke(kKeptLowMemory[i], low_memory[i]);
}

std::string MachineState::Encode() const {
  ByteWriter out;
  EncodeScreen(screen, out);
  out.U16(static_cast<uint16_t>(last_point.x));
  out.U16(static_cast<uint16_t>(last_point.y));
  out.U8(kKeptLowMemory.size());
  for (size_t i = 0; i < kKeptLowMemory.size(); ++i) {
    out.U16(kKeptLowMemory[i]);
    out.U8(low_memory[i]);
  }
  return out.Take();
}

std::optional<MachineState> MachineState::Decode(std::string_view bytes) {
  ByteReader in(bytes);
  std::optional<ScreenContents> screen = DecodeScreen(in);
  if (!screen) return std::nullopt;
  MachineState state;
  state.screen = std::move(*screen);
  // The last point is a 16-bit coordinate pair, as the graphics keep it.
  state.last_point = {static_cast<int16_t>(in.U16()), static_cast<int16_t>(in.U16()), false};
  if (in.U8() != kKeptLowMemory.size()) return std::nullopt;
  for (size_t i = 0; i < kKeptLowMemory.size(); ++i) {
    if (in.U16() != kKeptLowMemory[i]) return std::nullopt;
    state.low_memory[i] = in.U8();
  }
  if (!in.ok() || !in.at_end()) return std::nullopt;
  return state;
}

}  // namespace rt
