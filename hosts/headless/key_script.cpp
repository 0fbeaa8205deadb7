#include "hosts/headless/key_script.h"

#include <map>

#include "framework/runtime/cp437.h"
#include "framework/runtime/keyboard.h"

namespace headless {
namespace {

const std::map<std::string, std::string>& NamedKeys() {
  static const std::map<std::string, std::string> keys = [] {
    std::map<std::string, std::string> k = {
        {"Enter", {rt::ascii::kEnter}}, {"Esc", {rt::ascii::kEsc}}, {"Tab", {rt::ascii::kTab}},
        {"Bksp", {rt::ascii::kBackspace}}, {"Space", " "},
        {"Up", rt::ExtendedKey(rt::scan::kUp)},     {"Down", rt::ExtendedKey(rt::scan::kDown)},
        {"Left", rt::ExtendedKey(rt::scan::kLeft)}, {"Right", rt::ExtendedKey(rt::scan::kRight)},
        {"PgUp", rt::ExtendedKey(rt::scan::kPgUp)}, {"PgDn", rt::ExtendedKey(rt::scan::kPgDn)},
        {"Home", rt::ExtendedKey(rt::scan::kHome)}, {"End", rt::ExtendedKey(rt::scan::kEnd)},
        {"Ins", rt::ExtendedKey(rt::scan::kIns)},   {"Del", rt::ExtendedKey(rt::scan::kDel)},
    };
    for (int i = 1; i <= 10; ++i)
      k["F" + std::to_string(i)] = rt::ExtendedKey(static_cast<uint8_t>(rt::scan::kF1 + i - 1));
    for (char c = 'A'; c <= 'Z'; ++c) k[std::string("Ctrl+") + c] = std::string(1, static_cast<char>(c - 'A' + 1));
    return k;
  }();
  return keys;
}

// At most 40 characters of what the script wrote, for a message.
std::string Quoted(const std::string& body) {
  constexpr size_t kLongest = 40;
  return body.size() <= kLongest ? body : body.substr(0, kLongest) + "...";
}

struct Parser {
  Parser(const std::string& t, const std::string& f) : text(t), file(f) {}
  const std::string& text;
  const std::string& file;
  int line = 1;
  size_t line_start = 0;
  std::vector<ScriptItem> items;
  bool ahead = false;

  [[noreturn]] void Fail(size_t at, const std::string& what) const {
    throw KeyScriptError(file + ":" + std::to_string(line) + ":" +
                         std::to_string(at - line_start + 1) + ": " + what);
  }

  void AddKey(ScriptItem item) {
    item.ahead = ahead;
    ahead = false;
    items.push_back(std::move(item));
  }

  void Directive(size_t at, const std::string& body) {
    if (body == "ahead") {
      ahead = true;
      return;
    }
    if (body.rfind("wait ", 0) == 0) {
      const std::string ms = body.substr(5);
      if (ms.empty() || ms.find_first_not_of("0123456789") != std::string::npos || ms.size() > 9)
        Fail(at, "{wait MS} takes a whole number of milliseconds");
      items.push_back({ScriptItem::Wait, {}, false, false, false, std::stoll(ms), {}});
      return;
    }
    if (body.rfind("snap ", 0) == 0) {
      const std::string name = body.substr(5);
      if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") != std::string::npos)
        Fail(at, "{snap NAME} takes a name of letters, digits, '-' and '_'");
      items.push_back({ScriptItem::Snap, {}, false, false, false, 0, name});
      return;
    }
    if (body.size() == 3 && body.rfind("KP", 0) == 0 &&
        ((body[2] >= '0' && body[2] <= '9') || body[2] == '.')) {
      AddKey({ScriptItem::Key, std::string(1, body[2]), true, false, false, 0, {}});
      return;
    }
    if (body == "NumLock") {
      AddKey({ScriptItem::Key, {}, false, true, false, 0, {}});
      return;
    }
    auto it = NamedKeys().find(body);
    if (it == NamedKeys().end()) Fail(at, "unknown key {" + Quoted(body) + "}");
    AddKey({ScriptItem::Key, it->second, false, false, false, 0, {}});
  }

  void Run() {
    size_t i = 0;
    while (i < text.size()) {
      if (i == line_start && text[i] == '#') {  // a comment line
        while (i < text.size() && text[i] != '\n') ++i;
        continue;
      }
      const char c = text[i];
      if (c == '\n') {
        ++line;
        line_start = ++i;
        continue;
      }
      if (c == '\r') {
        ++i;
        continue;
      }
      if (c == '{' && i + 1 < text.size() && text[i + 1] == '{') {
        AddKey({ScriptItem::Key, "{", false, false, false, 0, {}});
        i += 2;
        continue;
      }
      if (c == '{') {
        // The closing brace is looked for on this line only, so that a long line of
        // keys is read in one pass.
        const size_t close = text.find_first_of("}\n", i + 1);
        if (close == std::string::npos || text[close] != '}') Fail(i, "'{' without '}'");
        Directive(i, text.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
      const size_t length = rt::cp437::Utf8CharacterLength(text, i);
      auto byte = rt::cp437::FromUtf8(text.substr(i, length));
      if (!byte || byte->size() != 1) Fail(i, "a character code page 437 does not have");
      AddKey({ScriptItem::Key, *byte, false, false, false, 0, {}});
      i += length;
    }
    if (ahead) Fail(i, "{ahead} must be followed by a key");
  }
};

}  // namespace

std::vector<ScriptItem> ParseKeyScript(const std::string& utf8, const std::string& file_name) {
  Parser parser(utf8, file_name);
  parser.Run();
  return std::move(parser.items);
}

}  // namespace headless
