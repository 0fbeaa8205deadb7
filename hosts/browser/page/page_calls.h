// The calls from the course player into its page (player.js's `page` object), and the
// kinds of keys the page queues. Every call returns at once except page_wait, which
// hands control to the browser (ASYNCIFY) until its time is up or a key comes.
#pragma once
#include <cstdint>

namespace browser {

// The first byte of a queued key: what the rest of it is.
enum class KeyKind : char {
  Named = 'k',  // a key of the course's key table, by its name (key_names.h)
  Text = 't',   // a character typed, in UTF-8 (mapped to code page 437 here)
};

}  // namespace browser

extern "C" {
// Hands control to the page for `ms` milliseconds (< 0: until a key comes); a key
// ends it early when `until_key`. `waits_for_key` tells the page the program is
// waiting for a key (coursePlayer.idle()). Returns 1 when a key came.
int page_wait(double ms, int until_key, int waits_for_key);
// The next queued key into `out` (its kind, then its bytes); its length, or -1
// when none is queued.
int page_next_key(char* out, int capacity);
// The screen: the 640x400 picture as RGBA bytes, of which the area at x, y of w x h
// pixels changed since the last call (none when w is 0); the next change of blink
// phase comes in `next_blink_ms` (< 0: nothing blinks), when the page calls
// player_blink (page_rules.h).
void page_show(const uint8_t* rgba, int x, int y, int w, int h, double next_blink_ms);
// The screen's words for those who read it with assistive technology, each time it
// changes (screen_text.h's ReadingText, a line each).
void page_words(const char* words);
// What is new on the screen, for the page's live region (announcer.h), a line each.
void page_announce(const char* words);
// The beep, as rt::Tone gives it: a square wave of `frequency_hz` for `duration_ms`,
// faded in and out over `fade_ms`, at `level` of full scale.
void page_beep(double frequency_hz, double duration_ms, double fade_ms, double level);
void page_print(const char* bytes, int length, const char* view);
// One event line of the run, as `course run --log` writes it: for the page's log only.
void page_log(const char* line);
// The learner's record, for the page's delivery: an answer (its id; its type, "short"
// or "free-text"; what the screen asked; the response; for an entry with a right answer that answer and the
// result, "correct" or "incorrect", else both empty; texts UTF-8), and the course's
// end ("finished", or "left" before its end).
void page_interaction(const char* id, const char* type, const char* question, const char* response,
                      const char* correct, const char* result);
void page_course_end(const char* how);
void page_title(const char* utf8);
// The course cannot start (its script cannot be read), or a run-time error ended it.
void page_load_failed(const char* message);
void page_failed(const char* message);
// The learner's progress in the page's delivery, for the course (its title) and the
// learner (the names; all three UTF-8): the size of what is kept (-1 when nothing is),
// then its bytes: the value's, or, when `*unreadable` is set, the reason in one line
// (UTF-8) why the value kept cannot be read; a new value, with the same value without
// the screen and the page reached (the page it was made at, the script's pages,
// whether the course is finished); and the kept value refused, for the reason given
// (set aside).
int page_progress_load(const char* course, const char* first_name, const char* last_name, int* unreadable);
void page_progress_read(char* out, int size);
void page_progress_save(const char* bytes, int size, const char* without_screen, int without_screen_size, int page,
                        int pages, bool finished);
void page_progress_refuse(const char* why);
// A progress is kept that is not yet a value: the page has the player make it
// (player_deliver, page_rules.h) once the screen of now is on show.
void page_progress_kept();
}
