// Where the learner's progress is kept, and where the course reports what happens.
// The player calls only these three; another delivery (an LMS package) gives the
// player its own object with the same calls instead of this one:
//   load(key)          the bytes kept under key, or null
//   save(key, bytes)   keeps the bytes (a Uint8Array) under key
//   report(event)      one event line of the run ("start text_page", "end course")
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
  report() {},
};
