// What the page asks of the player, so that it holds no rule of its own for showing
// the screen: the blink phase its timer shows (blink.h; the player draws the cells it
// changes), where the picture goes on its stage (picture_fit.h), and, for whoever
// asks, the whole picture and the screen's text. The player exports these (web.cmake);
// screen.js and player.js call them at any time, also while the course waits in
// page_wait.
#pragma once
#include <cstdint>

extern "C" {
// The blink phase of now: the player draws the cells that change (page_show).
void player_blink();
// The cursor and blinking characters shown steadily in their visible phase (the
// learner's "Steady cursor", prefers-reduced-motion), or blinking again.
void player_steady(int steady);
// Where the 640x400 picture goes on a stage of `w` x `h` device pixels: the 4:3
// frame's x, y, width and height, then the whole multiple of the picture the canvas
// holds (its width and height), six numbers in memory the player keeps.
const int* player_frame(int w, int h);
// The screen last shown, all parts on, as 640x400 RGBA bytes (the headless PNG's
// pixels), in memory the player keeps until the next call; null before the first.
const uint8_t* player_picture();
// The screen last shown as the snapshot's text block (UTF-8), kept likewise.
const char* player_text();
// The progress kept since the last value was made goes to the page's delivery, each
// hand-off's value in order (page_progress.h); nothing when none is waiting.
void player_deliver();
}
