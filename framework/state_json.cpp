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
  ForEachField(state, [&](const char* name, ConstFieldRef ref) {
    out << (first ? "  \"" : ",\n  \"") << name << "\": ";
    first = false;
    auto text = [&](const Text& t) { WriteString(out, t); };
    auto number = [&](float v) { WriteNumber(out, v); };
    auto byte = [&](uint8_t b) { out << static_cast<int>(b); };
    std::visit(
        [&](const auto* field) {
          constexpr FieldKind kind = KindOfField<std::remove_pointer_t<decltype(field)>>();
          if constexpr (kind == FieldKind::kNumber) number(*field);
          else if constexpr (kind == FieldKind::kText) text(*field);
          else if constexpr (kind == FieldKind::kNumberList) WriteList(out, *field, number);
          else if constexpr (kind == FieldKind::kTextList) WriteList(out, *field, text);
          else WriteList(out, *field, byte);
        },
        ref);
  });
  out << "\n}\n";
  return out.str();
}

}  // namespace course
