#include "hosts/window/key_map.h"

#include "framework/runtime/cp437.h"
#include "framework/runtime/keyboard.h"

namespace window {
namespace {

KeyAction Key(std::string key) { return {KeyAction::Key, std::move(key), 0}; }
KeyAction Extended(uint8_t scan_code) { return Key(rt::ExtendedKey(scan_code)); }
KeyAction Keypad(char key) { return {KeyAction::Keypad, {}, key}; }

// Keys that mean the same whatever the modifiers.
KeyAction PositionalKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key({rt::ascii::kEnter});
    case SDL_SCANCODE_BACKSPACE: return Key({rt::ascii::kBackspace});
    case SDL_SCANCODE_TAB: return Key({rt::ascii::kTab});
    case SDL_SCANCODE_ESCAPE: return Key({rt::ascii::kEsc});
    case SDL_SCANCODE_UP: return Extended(rt::scan::kUp);
    case SDL_SCANCODE_DOWN: return Extended(rt::scan::kDown);
    case SDL_SCANCODE_LEFT: return Extended(rt::scan::kLeft);
    case SDL_SCANCODE_RIGHT: return Extended(rt::scan::kRight);
    case SDL_SCANCODE_PAGEUP: return Extended(rt::scan::kPgUp);
    case SDL_SCANCODE_PAGEDOWN: return Extended(rt::scan::kPgDn);
    case SDL_SCANCODE_HOME: return Extended(rt::scan::kHome);
    case SDL_SCANCODE_END: return Extended(rt::scan::kEnd);
    case SDL_SCANCODE_INSERT: return Extended(rt::scan::kIns);
    case SDL_SCANCODE_DELETE: return Extended(rt::scan::kDel);
    case SDL_SCANCODE_KP_0: return Keypad('0');
    case SDL_SCANCODE_KP_PERIOD: return Keypad('.');
    case SDL_SCANCODE_NUMLOCKCLEAR: return {KeyAction::NumLock, {}, 0};
    case SDL_SCANCODE_F11: return {KeyAction::Fullscreen, {}, 0};
    case SDL_SCANCODE_F12: return {KeyAction::Screenshot, {}, 0};
    default: break;
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10)
    return Extended(static_cast<uint8_t>(rt::scan::kF1 + (scancode - SDL_SCANCODE_F1)));
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
    return Keypad(static_cast<char>('1' + (scancode - SDL_SCANCODE_KP_1)));
  return {};
}

}  // namespace

KeyAction TranslateKey(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers) {
  const bool alt = modifiers & KMOD_ALT;
  const bool ctrl = modifiers & KMOD_CTRL;
  if (alt && (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER))
    return {KeyAction::Fullscreen, {}, 0};
  // Ctrl+Shift+C copies the screen, as terminals do; Ctrl+C stays the course's.
  if (ctrl && !alt && (modifiers & KMOD_SHIFT) && keycode == SDLK_c) return {KeyAction::CopyText, {}, 0};
  // Ctrl with a letter is a control character, as on the PC; with Alt too it is
  // AltGr on some layouts, which types text instead.
  if (ctrl && !alt && keycode >= SDLK_a && keycode <= SDLK_z)
    return Key(std::string(1, static_cast<char>(keycode - SDLK_a + 1)));
  return PositionalKey(scancode);
}

std::vector<std::string> TextKeys(std::string_view utf8) {
  std::vector<std::string> keys;
  size_t start = 0;
  while (start < utf8.size()) {
    const size_t end = start + rt::cp437::Utf8CharacterLength(utf8, start);
    if (auto byte = rt::cp437::FromUtf8(utf8.substr(start, end - start)); byte && byte->size() == 1)
      keys.push_back(*byte);
    start = end;
  }
  return keys;
}

}  // namespace window
