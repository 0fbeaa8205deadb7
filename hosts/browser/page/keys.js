// The keys of the page as the course's keys: the same table as the window's. A key
// the course takes is queued as its kind and bytes (page_calls.h's KeyKind) and the
// browser's own use of it (Backspace going back, F5 reloading, Tab leaving the
// screen, Space scrolling) is suppressed. Printable characters come as the layout
// types them (event.key); positional keys by event.code.

const BYTES = 0x62, TEXT = 0x74, KEYPAD = 0x6b, NUMLOCK = 0x6e;  // 'b' 't' 'k' 'n'
const SCAN = { Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77,
               End: 79, ArrowDown: 80, PageDown: 81, Insert: 82, Delete: 83 };
const CONTROL = { Enter: 13, NumpadEnter: 13, Backspace: 8, Tab: 9, Escape: 27 };

const key = (kind, ...bytes) => Uint8Array.of(kind, ...bytes);

// What a key-down event means: { fullscreen: true }, { key: Uint8Array }, or null
// for a key the course does not take (modifiers alone, F11, F12, dead keys).
export function translate(event) {
  const { code, ctrlKey: ctrl, altKey: alt, metaKey: meta } = event;
  if (alt && (code === 'Enter' || code === 'NumpadEnter')) return { fullscreen: true };
  if (ctrl && !alt && /^[a-zA-Z]$/.test(event.key))
    return { key: key(BYTES, event.key.toLowerCase().charCodeAt(0) - 96) };
  if (code in CONTROL) return { key: key(BYTES, CONTROL[code]) };
  if (code in SCAN) return { key: key(BYTES, 0, SCAN[code]) };
  const f = /^F(\d+)$/.exec(code);
  if (f && f[1] >= 1 && f[1] <= 10) return { key: key(BYTES, 0, 58 + Number(f[1])) };
  const pad = /^Numpad(\d)$/.exec(code);
  if (pad) return { key: key(KEYPAD, pad[1].charCodeAt(0)) };
  if (code === 'NumpadDecimal') return { key: key(KEYPAD, 0x2e) };
  if (code === 'NumLock') return { key: key(NUMLOCK) };
  // A printable character: one code point; with Ctrl and Alt together it is AltGr.
  if ([...event.key].length === 1 && !meta && (!ctrl || alt) && !event.isComposing)
    return { key: Uint8Array.of(TEXT, ...new TextEncoder().encode(event.key)) };
  return null;
}
