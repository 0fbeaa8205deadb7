// The course player's page: starts the player on the course bundle (loading.js), and
// is the `page` the player calls (page_calls.h): the screen and its words, the keys,
// the beep, the print-out, the log, and the learner's progress and record, which go to
// the delivery (storage.js); and the player's controls in the bar. Keys come from the
// keyboard, the key bar (keybar.js) and the typing field (typing.js), all through one
// queue in order. Query parameters:
// ?printer=offline|paper makes the printer fail, for trying the course's failure path.
//
// For tests, window.coursePlayer tells what the course shows; nothing in it types or
// changes the course (keys reach it only as real key events):
//   ready      a promise, resolved when the course first waits for a key
//   idle()     a promise, resolved when the course waits for a key with no key
//              pending and no pause running, and the progress kept is with the
//              delivery: at once if it waits now, else the next time it does
//   picture()  the current 640x400 picture, RGBA bytes (the headless PNG's pixels)
//   text()     the screen as the snapshot's text block
//   log()      the event lines of the run, as `course run --log` writes them
import { Controls } from './controls.js';
import { KeyBar, fromHardware } from './keybar.js';
import { isWayOut, queued, translate } from './keys.js';
import { startFailureText, startPlayer } from './loading.js';
import { Printout } from './printout.js';
import { Screen } from './screen.js';
import { allowSound, beep } from './sound.js';
import { localProgress } from './storage.js';
import { Typing } from './typing.js';
import { ScreenWords } from './words.js';

const $ = (id) => document.getElementById(id);
const screen = new Screen($('screen'), $('picture'));
const words = new ScreenWords($('words'), $('news'), $('beeps'));
const controls = new Controls({ course: $('typing'), bar: $('bar'), back: $('back'), hint: $('way-out'),
                                announce: (text) => words.announce(text) });
const printout = new Printout($('printout'), $('print'), $('save'));
let storage = localProgress;  // in an LMS, the LMS's (chooseStorage)
const lines = [];
const queue = [];      // keys the player has not taken yet, in order
let wake = null;       // ends the player's current wait early, when a key may do that
let waitingForKey = false;  // the course waits for a key, none pending, no pause running
let idleWaiters = [];
let learner = null;    // whose progress the driver asked for: { course, first, last }
let pendingProgress = null;
let player = null;     // the course player, once it runs
let progressKept = false;  // the player holds progress to make into values (deliverProgress)
let markReady;
const ready = new Promise((resolve) => { markReady = resolve; });

window.coursePlayer = Object.freeze({
  ready,
  idle: () => new Promise((resolve) => (waitingForKey && !progressKept ? resolve() : idleWaiters.push(resolve))),
  picture: () => screen.rgba(),
  text: () => screen.text(),
  log: () => lines.slice(),
});

function status(text) { $('status').textContent = text; }

// A line from the delivery for the learner (the LMS did not take their progress, say);
// null takes it away.
function notice(text) {
  $('notice').textContent = text || '';
  $('notice').hidden = !text;
}

// The course could not start (no player, no bundle, a bad script): the reason and what
// to do, in the page's alert over the stage.
function failed(message) {
  console.error(message);
  hideLoading();
  status('');
  const box = $('message');
  box.textContent = message;
  box.hidden = false;
}

// A run-time error: the screen keeps the run-time's message, as in the window; where
// the page and what failed go to the console and the bar.
function runFailed(message) {
  console.error(message);
  status(message);
}

function tellIdle() {
  if (!waitingForKey || progressKept) return;
  idleWaiters.forEach((resolve) => resolve());
  idleWaiters = [];
}

// The player waits: for `ms` (< 0: until a key), ended early by a key if `untilKey`.
function wait(ms, untilKey, waitsForKey) {
  if (untilKey && queue.length) return Promise.resolve(1);
  if (waitsForKey) {
    markReady();
    waitingForKey = true;
    tellIdle();
  }
  return new Promise((resolve) => {
    const done = (keyCame) => {
      clearTimeout(timer);
      wake = null;
      waitingForKey = false;
      resolve(keyCame);
    };
    const timer = ms >= 0 ? setTimeout(() => done(0), ms) : 0;
    wake = untilKey ? () => done(1) : null;
  });
}

// The progress the player keeps at a hand-off is made into its value after the next
// frame, which shows the screen the key led to: the learner sees it first. A page that
// is hidden draws no frames, so there it is made at once, within a fifth of a second
// where no frame comes (a frame the browser does not draw), and before the page goes
// away (this listener comes before an LMS delivery's, which then suspends).
function deliverProgress() {
  if (!progressKept) return;
  progressKept = false;
  player._player_deliver();
  tellIdle();
}

function keptProgress() {
  progressKept = true;
  if (document.hidden) setTimeout(deliverProgress);
  else requestAnimationFrame(() => setTimeout(deliverProgress));
  setTimeout(deliverProgress, 200);
}

addEventListener('pagehide', deliverProgress);
document.addEventListener('visibilitychange', () => { if (document.hidden) deliverProgress(); });

const page = {
  wait,
  nextKey: () => queue.shift() || null,
  show: (rgba, area, nextMs) => screen.show(rgba, area, nextMs),
  words: (screenWords) => words.show(screenWords),
  announce: (news) => words.announce(news),
  beep(tone) {
    beep(tone);
    screen.flash();
    words.beep();
  },
  print: (bytes, view) => printout.update(bytes, view),
  log(line) { lines.push(line); },
  // The learner's record (page_record.h).
  interaction: (answer) => storage.interaction(answer),
  courseEnd(how) {
    status(storage.endText || 'The course has ended.');
    storage.end(how);
  },
  title(text) { document.title = $('title').textContent = text; },
  failed: runFailed,
  loadFailed: failed,
  // The learner's progress (page_progress.h), kept by the delivery for the learner
  // the driver asked for.
  progressLoad(who) {
    learner = who;
    let kept = storage.load(learner);
    if (kept instanceof Uint8Array) kept = { bytes: kept };  // a delivery that gives the bytes alone
    if (!kept) return null;
    pendingProgress = kept.unreadable ? new TextEncoder().encode(kept.unreadable) : kept.bytes;
    return { length: pendingProgress.length, unreadable: !!kept.unreadable };
  },
  progressBytes: () => pendingProgress,
  progressSave: (value) => storage.save(learner, value),
  progressRefuse: (why) => storage.refuse(learner, why),
  progressKept: keptProgress,
};

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else $('player').requestFullscreen().catch(() => {});
}

// A key for the course (action: translate's { name } or { text }), from whichever source.
function press(action) {
  allowSound();
  queue.push(queued(action));
  waitingForKey = false;
  if (wake) wake();
}

const typing = new Typing($('typing'), (text) => {
  for (const character of text) if (character >= ' ') press({ text: character });
});
const keyBar = new KeyBar({ player: $('player'), keys: $('keys'), keyboard: $('keyboard'), toggle: $('show-keys') },
                          (name) => press({ name }), typing);

// Every key event comes here first, wherever the focus is; what the typing field
// composes (a dead key, an input method) is its own until the composition ends. A key
// on a control of the page (which a screen reader or a switch has given the focus)
// works that control: Enter or Space on the key bar's "Esc" sends Esc.
document.addEventListener('keydown', (event) => {
  if (isWayOut(event)) {  // from the course to the bar, or back, wherever the focus is
    event.preventDefault();
    if (!event.repeat) controls.toggle();
    return;
  }
  if (event.target instanceof Element && event.target.closest('button, a[href]')) return;
  if (fromHardware(event)) keyBar.hardwareKey();
  if (typing.composing || event.isComposing) return;
  const action = translate(event);
  if (!action || (controls.inBar() && !action.fullscreen)) return;
  event.preventDefault();
  if (action.fullscreen) {
    if (!event.repeat) toggleFullscreen();
    return;
  }
  press(action);
}, { capture: true });

// A click on the screen leaves the keys where they were going: in the typing field
// (the text view's words stay for selecting).
$('stage').addEventListener('mousedown', (event) => {
  if ($('words').contains(event.target)) return;
  event.preventDefault();
  if (!matchMedia('(pointer: coarse)').matches) typing.focus();
});

$('fullscreen').addEventListener('click', toggleFullscreen);

// A toggle button of the bar: its state in aria-pressed, `apply` told of each change.
function toggleButton(button, apply, pressed = false) {
  const set = (on) => {
    button.setAttribute('aria-pressed', String(on));
    apply(on);
  };
  button.addEventListener('click', () => set(button.getAttribute('aria-pressed') !== 'true'));
  set(pressed);
  return set;
}

toggleButton($('text-view'), (shown) => {
  $('dark-on-light').hidden = $('copy').hidden = !shown;
  $('stage').classList.toggle('with-words', shown);
  words.view(shown, $('dark-on-light').getAttribute('aria-pressed') === 'true');
});
toggleButton($('dark-on-light'), (dark) => words.view(!$('words').classList.contains('unseen'), dark));

$('copy').addEventListener('click', async () => {
  try {
    await navigator.clipboard.writeText(words.text());
    status('The screen\'s text is copied.');
  } catch (e) {
    getSelection().selectAllChildren($('words'));
    status('The screen\'s text is selected: Ctrl+C copies it.');
  }
});

// Steady under prefers-reduced-motion, until the learner chooses.
const reduceMotion = matchMedia('(prefers-reduced-motion: reduce)');
const setSteady = toggleButton($('steady'), (steady) => screen.setSteady(steady), reduceMotion.matches);
let steadyChosen = false;
$('steady').addEventListener('click', () => { steadyChosen = true; });
reduceMotion.addEventListener('change', () => { if (!steadyChosen) setSteady(reduceMotion.matches); });

// A package for an LMS says so in its page (<meta name="course-lms">, which `course
// package` writes), naming the standard whose API the player looks for; found, the LMS
// keeps the progress and hears the answers.
async function chooseStorage() {
  const standard = document.querySelector('meta[name="course-lms"]')?.content;
  if (!standard) return window.courseStorage || localProgress;
  const { connectLms } = await import('./scorm.js');
  return (await connectLms(window, standard, notice)) || localProgress;
}

function playerArguments() {
  const now = new Date();
  const clock = ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1e6;
  const args = ['--clock-us', String(clock)];
  const printer = new URLSearchParams(location.search).get('printer');
  if (printer === 'offline' || printer === 'paper') args.push('--printer-fail', printer);
  // The learner as the LMS knows them: the id the progress is kept by, and the names
  // (the sign-on asks only for the rest).
  if (storage.learnerId) args.push('--learner-id', storage.learnerId);
  if (storage.names?.first) args.push('--learner-first', storage.names.first);
  if (storage.names?.last) args.push('--learner-last', storage.names.last);
  return args;
}

// The loading bar: the wasm's bytes as they arrive. It shows where the player takes a
// while to come (a slow link); on a fast one the course is there first, and the start
// has not laid out its text.
const LOADING_SHOWN_AFTER_MS = 300;
let loadingTimer = 0;

function showLoaded(received, total) {
  const megabytes = (bytes) => (bytes / 1e6).toFixed(1);
  if (!loadingTimer) loadingTimer = setTimeout(() => { $('loading').hidden = false; }, LOADING_SHOWN_AFTER_MS);
  if (total) Object.assign($('loaded'), { max: total, value: Math.min(received, total) });
  $('loaded-bytes').textContent = total ? `${megabytes(received)} of ${megabytes(total)} MB`
                                        : `${megabytes(received)} MB`;
}

function hideLoading() {
  clearTimeout(loadingTimer);
  loadingTimer = -1;  // no bar from here on, whatever bytes are still counted
  $('loading').hidden = true;
}

async function start() {
  status('Loading the course...');
  const [stored, started] = await Promise.allSettled([
    chooseStorage(), startPlayer({ page, print: console.log, printErr: console.error }, showLoaded)]);
  if (started.status === 'rejected') {
    failed(startFailureText(started.reason));
    return;
  }
  storage = stored.status === 'fulfilled' ? stored.value : localProgress;
  player = started.value;
  screen.attach(player);
  hideLoading();
  status('');
  if (!matchMedia('(pointer: coarse)').matches) typing.focus();
  player.callMain(playerArguments());
}

start();
