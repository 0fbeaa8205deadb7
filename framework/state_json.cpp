#include <cmath>
#include <sstream>

#include "framework/course_state.h"
#include "framework/runtime/cp437.h"

namespace course {
namespace {

void WriteString(std::ostringstream& out, const Text& text) {
  out << '"';
  for (char c : rt::cp437::ToUtf8(text)) {
    switch (c) {
      case '"': out << "\\\""; break;
      case '\\': out << "\\\\"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static const char* hex = "0123456789abcdef";
          out << "\\u00" << hex[(c >> 4) & 15] << hex[c & 15];
        } else {
          out << c;
        }
    }
  }
  out << '"';
}

void WriteNumber(std::ostringstream& out, float value) {
  if (!std::isfinite(value)) {
    out << "null";
    return;
  }
  std::ostringstream number;
  number.precision(9);
  number << value;
  out << number.str();
}

template <class List, class Write>
void WriteList(std::ostringstream& out, const List& list, Write write) {
  out << '[';
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out << ',';
    write(list[i]);
  }
  out << ']';
}

}  // namespace

std::string StateToJson(const CourseState& state) {
  std::ostringstream out;
  out << "{\n";
  bool first = true;
  ForEachField(const_cast<CourseState&>(state), [&](const char* name, FieldRef ref) {
    out << (first ? "  \"" : ",\n  \"") << name << "\": ";
    first = false;
    auto text = [&](const Text& t) { WriteString(out, t); };
    auto number = [&](float v) { WriteNumber(out, v); };
    std::visit(
        [&](auto* field) {
          using T = std::remove_pointer_t<decltype(field)>;
          if constexpr (std::is_same_v<T, float>) number(*field);
          else if constexpr (std::is_same_v<T, Text>) text(*field);
          else if constexpr (std::is_same_v<typename T::value_type, float>) WriteList(out, *field, number);
          else if constexpr (std::is_same_v<typename T::value_type, Text>) WriteList(out, *field, text);
          else WriteList(out, *field, [&](uint8_t b) { out << static_cast<int>(b); });
        },
        ref);
  });
  out << "\n}\n";
  return out.str();
}

}  // namespace course
