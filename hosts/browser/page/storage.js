// Where the learner's progress is kept, and where the course reports what happens.
// The player calls only these four; another delivery (an LMS package) gives the
// player its own object with the same calls instead of this one, as
// window.courseStorage before player.js runs:
//   load(key)          the bytes kept under key, or null
//   save(key, bytes, page)
//                      keeps the bytes (a Uint8Array) under key; page tells where
//                      the learner is ({number, count, finished}) and gives the same value
//                      without the screen (withoutScreen), for a storage with little
//                      room
//   remove(key)        keeps nothing under key any more
//   report(event)      one event line of the run ("start text_page", "end course")
// A key names the course and the learner (the course's title and the learner's
// names, a line each).
// This one keeps the progress in the browser's local storage, one entry a course and
// learner, and reports nothing.
const PREFIX = 'course-progress:';

export const localProgress = {
  load(key) {
    const text = localStorage.getItem(PREFIX + key);
    if (text === null) return null;
    return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  },
  save(key, bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    try {
      localStorage.setItem(PREFIX + key, btoa(text));
    } catch (e) {
      console.warn(`the progress could not be kept: ${e.message}`);
    }
  },
  remove(key) { localStorage.removeItem(PREFIX + key); },
  report() {},
};
