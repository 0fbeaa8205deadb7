// The course's screen on the canvas. The player keeps the 640x400 picture up to date
// and hands over the area of it that changed (a typed character or a blink: a cell or
// two); the page copies that area into its own copy of the picture and draws it
// enlarged. The page blinks by itself: at each change of blink phase its timer asks
// the player to draw that phase (page_rules.h), so that a waiting page wakes only for
// a blink; a steady screen (prefers-reduced-motion, or the learner's "Steady cursor")
// has the player show the cursor and blinking characters in their visible phase, and
// never blinks. The canvas takes the 4:3 frame the player lays out on the stage, a canvas
// pixel to each device pixel, and the picture is scaled into it as the window scales
// it: enlarged by whole multiples with nearest neighbour to the sharp stage, then
// smoothed (bilinear) to the frame where the frame is no whole multiple. The browser
// resamples nothing after that.
// Its focus mark and a beep's flash are drawn along the inside of its edges
// (player.css), where they show on any stage.

const WIDTH = 640, HEIGHT = 400;
const FLASH_MS = 150;       // a beep's flash, as long as its tone
const FLASH_GAP_MS = 350;   // at most three flashes a second

export class Screen {
  constructor(canvas, stage) {
    this.canvas = canvas;
    this.stage = stage;
    this.context = canvas.getContext('2d');
    this.player = null;  // whose rules lay out and blink the screen
    this.picture = document.createElement('canvas');  // the picture at its own size
    this.picture.width = WIDTH;
    this.picture.height = HEIGHT;
    this.pictureContext = this.picture.getContext('2d');
    this.image = new ImageData(WIDTH, HEIGHT);  // the picture's pixels, as the player last handed them over
    this.sharp = document.createElement('canvas');  // the sharp stage, where the frame is larger
    this.sharpContext = this.sharp.getContext('2d');
    this.timer = 0;
    this.shown = false;  // whether the player has handed over a picture yet
    this.steady = false;
    this.lastFlash = -Infinity;
    new ResizeObserver(() => this.layout()).observe(stage);
  }

  // The player, once it is there: the screen is laid out from then on.
  attach(player) {
    this.player = player;
    this.setSteady(this.steady);
    this.layout();
  }

  // A change of the picture: `rgba` is all of it (in the player's memory, valid for
  // this call only), `area` the part drawn again; the next blink comes in `nextMs`.
  // The area's rows are copied into the page's own ImageData, made once. A timer's
  // delay is whole milliseconds, a fraction cut off, so the blink's is rounded up: a
  // timer that fired a fraction early would find the phase unchanged and wake again.
  show(rgba, area, nextMs) {
    if (area.w > 0) {
      const { data } = this.image;
      for (let y = area.y; y < area.y + area.h; ++y) {
        const from = (y * WIDTH + area.x) * 4;
        data.set(rgba.subarray(from, from + area.w * 4), from);
      }
      this.pictureContext.putImageData(this.image, 0, 0, area.x, area.y, area.w, area.h);
      this.shown = true;
      this.draw(area);
    }
    clearTimeout(this.timer);
    if (nextMs >= 0) this.timer = setTimeout(() => this.player._player_blink(), Math.max(1, Math.ceil(nextMs)));
  }

  // Steady or blinking, from now on (and once the player is there).
  setSteady(steady) {
    this.steady = steady;
    if (this.player) this.player._player_steady(steady ? 1 : 0);
  }

  // The frame around the picture lights up for a moment, so that a beep is seen.
  flash() {
    const now = performance.now();
    if (now - this.lastFlash < FLASH_GAP_MS) return;
    this.lastFlash = now;
    this.stage.classList.add('beep');
    setTimeout(() => this.stage.classList.remove('beep'), FLASH_MS);
  }

  // Draws the picture's `area` again: into the sharp stage, and from there into the
  // frame. Bilinear, a frame pixel mixes the stage pixels on either side of its centre
  // (a stage pixel is a picture pixel at most), so what the area changed in the frame
  // lies within a picture pixel around it, rounded out to whole frame pixels; that much
  // is drawn, from far enough around that every pixel it mixes is one drawn now and the
  // edges of what is drawn lie outside it.
  draw(area) {
    const { canvas, context, sharp } = this;
    const exact = sharp.width === canvas.width && sharp.height === canvas.height;
    copyScaled(exact ? context : this.sharpContext, this.picture, area, false);
    if (exact) return;
    const fx = canvas.width / WIDTH, fy = canvas.height / HEIGHT;
    const shown = grown(area, 1), reach = 2 + Math.ceil(1 / Math.min(fx, fy));
    const left = Math.floor(shown.x * fx), top = Math.floor(shown.y * fy);
    context.save();
    context.beginPath();
    context.rect(left, top, Math.ceil((shown.x + shown.w) * fx) - left, Math.ceil((shown.y + shown.h) * fy) - top);
    context.clip();
    copyScaled(context, sharp, grown(area, reach), true);
    context.restore();
  }

  layout() {
    if (!this.player) return;
    const ratio = window.devicePixelRatio || 1;
    const at = this.player._player_frame(Math.floor(this.stage.clientWidth * ratio),
                                         Math.floor(this.stage.clientHeight * ratio));
    const [x, y, w, h, sharpW, sharpH] = this.player.HEAP32.subarray(at >> 2, (at >> 2) + 6);
    resize(this.canvas, w, h);
    resize(this.sharp, sharpW, sharpH);
    Object.assign(this.canvas.style, { left: `${x / ratio}px`, top: `${y / ratio}px`,
      width: `${w / ratio}px`, height: `${h / ratio}px` });
    // Before the first picture there is nothing to draw (the player is laid out before
    // it starts, and draws the whole of its first picture itself).
    if (this.shown) this.draw({ x: 0, y: 0, w: WIDTH, h: HEIGHT });
  }

  // The screen last shown, all parts on, as RGBA bytes; and as the snapshot's text.
  rgba() {
    const at = this.player && this.player._player_picture();
    return at ? this.player.HEAPU8.slice(at, at + WIDTH * HEIGHT * 4) : null;
  }

  text() {
    return this.player ? this.player.UTF8ToString(this.player._player_text()) : '';
  }
}

function resize(canvas, width, height) {
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
}

// The area of the picture grown by `by` pixels each way, within the picture.
function grown({ x, y, w, h }, by) {
  const left = Math.max(0, x - by), top = Math.max(0, y - by);
  return { x: left, y: top, w: Math.min(WIDTH, x + w + by) - left, h: Math.min(HEIGHT, y + h + by) - top };
}

// Copies the picture's `area` from the canvas `from` to the context `to`, each holding
// the whole picture at its own size; smoothed (bilinear) or with nearest neighbour.
function copyScaled(to, from, area, smooth) {
  const ax = from.width / WIDTH, ay = from.height / HEIGHT;
  const bx = to.canvas.width / WIDTH, by = to.canvas.height / HEIGHT;
  Object.assign(to, { imageSmoothingEnabled: smooth, imageSmoothingQuality: 'low' });
  to.drawImage(from, area.x * ax, area.y * ay, area.w * ax, area.h * ay, area.x * bx, area.y * by, area.w * bx,
               area.h * by);
}
