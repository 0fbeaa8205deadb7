#include "cp437.h"

#include <array>

namespace rt::cp437 {
namespace {

// One character per byte value, 32 a line. Byte 0 shows as a blank.
constexpr char32_t kTable[] =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    U" !\"#$%&'()*+,-./0123456789:;<=>?"
    U"@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    U"`abcdefghijklmnopqrstuvwxyz{|}~⌂"
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(sizeof kTable / sizeof kTable[0] == 257, "one character per byte and the terminator");

// A character as UTF-8: one to four bytes.
struct Utf8Character {
  char bytes[4] = {};
  size_t size = 0;
};
constexpr Utf8Character EncodeUtf8(char32_t ch) {
  auto byte = [](char32_t value) { return static_cast<char>(value); };
  if (ch < 0x80) return {{byte(ch)}, 1};
  if (ch < 0x800) return {{byte(0xC0 | ch >> 6), byte(0x80 | (ch & 0x3F))}, 2};
  if (ch < 0x10000) return {{byte(0xE0 | ch >> 12), byte(0x80 | (ch >> 6 & 0x3F)), byte(0x80 | (ch & 0x3F))}, 3};
  return {{byte(0xF0 | ch >> 18), byte(0x80 | (ch >> 12 & 0x3F)), byte(0x80 | (ch >> 6 & 0x3F)),
           byte(0x80 | (ch & 0x3F))},
          4};
}

void AppendCharacter(std::string& out, char32_t ch) {
  const Utf8Character utf8 = EncodeUtf8(ch);
  out.append(utf8.bytes, utf8.size);
}

// Every byte's character already as UTF-8: a snapshot's text is made a cell at a time.
constexpr auto kUtf8 = [] {
  std::array<Utf8Character, 256> table{};
  for (int byte = 0; byte < 256; ++byte) table[byte] = EncodeUtf8(kTable[byte]);
  return table;
}();

// The next character of `text` from `pos`, advancing `pos`; nothing when the bytes
// there are not well-formed UTF-8 (overlong forms and surrogates included).
std::optional<char32_t> NextUtf8(std::string_view text, size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  int length;
  char32_t ch, smallest;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, ch = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, ch = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, ch = lead & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() - pos < static_cast<size_t>(length)) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (next & 0x3F);
  }
  if (ch < smallest || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
  pos += length;
  return ch;
}

}  // namespace

char32_t ToUnicode(unsigned char byte) { return kTable[byte]; }

size_t Utf8CharacterLength(std::string_view utf8, size_t pos) {
  size_t end = pos + 1;
  while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
  return end - pos;
}

void AppendUtf8(std::string& out, std::string_view bytes) {
  for (char byte : bytes) {
    const Utf8Character& utf8 = kUtf8[static_cast<unsigned char>(byte)];
    out.append(utf8.bytes, utf8.size);
  }
}

std::string ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendUtf8(out, bytes);
  return out;
}

std::string ToWritableUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char byte : bytes) AppendCharacter(out, ToWritable(static_cast<unsigned char>(byte)));
  return out;
}

char32_t ToWritable(unsigned char byte) { return byte == 0 ? kNullSymbol : ToUnicode(byte); }

bool IsUtf8(std::string_view bytes) {
  for (size_t pos = 0; pos < bytes.size();)
    if (!NextUtf8(bytes, pos)) return false;
  return true;
}

std::optional<unsigned char> FromUnicode(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<unsigned char>(ch);
  if (ch == kNullSymbol) return 0;
  // Byte 0 is skipped: its blank is the space of byte 32. No entry is a control
  // character or DEL, so those find no byte.
  for (int byte = 1; byte < 256; ++byte)
    if (kTable[byte] == ch) return static_cast<unsigned char>(byte);
  return std::nullopt;
}

// A character takes at least a byte of UTF-8, so `out` is made as long as the text
// once and cut to what was written: in the browser player every push_back would be a
// call through emscripten's exception wrapper.
std::optional<std::string> FromUtf8(std::string_view utf8, size_t* bad_column) {
  std::string out(utf8.size(), '\0');
  size_t pos = 0, written = 0;
  for (size_t column = 1; pos < utf8.size(); ++column) {
    const auto ch = NextUtf8(utf8, pos);
    const auto byte = ch ? FromUnicode(*ch) : std::nullopt;
    if (!byte) {
      if (bad_column) *bad_column = column;
      return std::nullopt;
    }
    out[written++] = static_cast<char>(*byte);
  }
  out.resize(written);
  return out;
}

std::string FromUtf8Lossy(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    const size_t start = pos;
    const auto ch = NextUtf8(utf8, pos);
    if (!ch) pos = start + 1;  // a byte that starts no character
    const auto byte = ch ? FromUnicode(*ch) : std::nullopt;
    out.push_back(byte ? static_cast<char>(*byte) : replacement);
  }
  return out;
}

}  // namespace rt::cp437
