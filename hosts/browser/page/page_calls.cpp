// The page calls, each handed to the same-named method of the page object the page
// gives the player (Module.page, player.js).
#include "hosts/browser/page/page_calls.h"

#include <emscripten.h>

// An async import is declared for its own file only; the other files call it here.
EM_ASYNC_JS(int, page_wait_async, (double ms, int until_key, int waits_for_key), {
  return await Module.page.wait(ms, until_key != 0, waits_for_key != 0);
});

int page_wait(double ms, int until_key, int waits_for_key) { return page_wait_async(ms, until_key, waits_for_key); }

EM_JS(int, page_next_key, (char* out, int capacity), {
  const key = Module.page.nextKey();
  if (!key || key.length > capacity) return -1;
  HEAPU8.set(key, out);
  return key.length;
});

EM_JS(void, page_show, (const uint8_t* rgba, int x, int y, int w, int h, double next_blink_ms), {
  Module.page.show(HEAPU8.subarray(rgba, rgba + 640 * 400 * 4), { x, y, w, h }, next_blink_ms);
});

EM_JS(void, page_words, (const char* words), { Module.page.words(UTF8ToString(words)); });

EM_JS(void, page_beep, (double frequency_hz, double duration_ms, double fade_ms, double level), {
  Module.page.beep({ frequency: frequency_hz, duration: duration_ms / 1000, fade: fade_ms / 1000, level });
});

EM_JS(void, page_announce, (const char* words), { Module.page.announce(UTF8ToString(words)); });

EM_JS(void, page_print, (const char* bytes, int length, const char* view), {
  Module.page.print(HEAPU8.slice(bytes, bytes + length), UTF8ToString(view));
});

EM_JS(void, page_log, (const char* line), { Module.page.log(UTF8ToString(line)); });

EM_JS(void, page_interaction,
      (const char* id, const char* type, const char* question, const char* response, const char* correct,
       const char* result), {
  const checked = UTF8ToString(result);
  Module.page.interaction({ id: UTF8ToString(id), type: UTF8ToString(type), question: UTF8ToString(question),
                            response: UTF8ToString(response),
                            correct: checked ? UTF8ToString(correct) : null, result: checked || null });
});

EM_JS(void, page_course_end, (const char* how), { Module.page.courseEnd(UTF8ToString(how)); });

EM_JS(void, page_title, (const char* utf8), { Module.page.title(UTF8ToString(utf8)); });

EM_JS(void, page_load_failed, (const char* message), { Module.page.loadFailed(UTF8ToString(message)); });

EM_JS(void, page_failed, (const char* message), { Module.page.failed(UTF8ToString(message)); });

EM_JS(int, page_progress_load, (const char* course, const char* first_name, const char* last_name, int* unreadable), {
  const kept = Module.page.progressLoad({ course: UTF8ToString(course), first: UTF8ToString(first_name),
                                          last: UTF8ToString(last_name) });
  HEAP32[unreadable >> 2] = kept && kept.unreadable ? 1 : 0;
  return kept ? kept.length : -1;
});

EM_JS(void, page_progress_read, (char* out, int size), { HEAPU8.set(Module.page.progressBytes().subarray(0, size), out); });

EM_JS(void, page_progress_save,
      (const char* bytes, int size, const char* without_screen, int without_screen_size, int page, int pages,
       bool finished), {
  Module.page.progressSave({ bytes: HEAPU8.slice(bytes, bytes + size),
                             withoutScreen: HEAPU8.slice(without_screen, without_screen + without_screen_size),
                             page, pages, finished: !!finished });
});

EM_JS(void, page_progress_refuse, (const char* why), { Module.page.progressRefuse(UTF8ToString(why)); });

EM_JS(void, page_progress_kept, (), { Module.page.progressKept(); });
