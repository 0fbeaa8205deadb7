// The course's screen on the canvas. The player hands over the 640x400 picture for
// each blink phase that shows differently (all on, cursor off, blinking characters
// off, both off); the page blinks them on the machine's steady beat by itself, so
// that a waiting page wakes only for a blink. The canvas fills the largest 4:3
// rectangle of the stage: its pixels are the picture enlarged by whole multiples
// (nearest neighbour), and the browser smooths only that last step to the display.

const WIDTH = 640, HEIGHT = 400;

export class Screen {
  constructor(canvas, stage) {
    this.canvas = canvas;
    this.stage = stage;
    this.context = canvas.getContext('2d');
    this.phases = [null, null, null, null];  // a canvas of each phase's picture
    this.rgba = null;                        // the all-on picture, as the player gave it
    this.text = '';
    this.shown = -1;
    this.start = performance.now();
    this.timer = 0;
    new ResizeObserver(() => this.layout()).observe(stage);
    this.layout();
  }

  // The pictures of a new screen (Uint8Array RGBA or null each) and its text.
  show(pictures, text) {
    this.rgba = pictures[0];
    this.text = text;
    this.phases = pictures.map((rgba) => rgba && pictureCanvas(rgba));
    this.shown = -1;
    this.blink();
  }

  // Phases count 60 Hz frames: the cursor changes every 8, blinking characters every 16.
  blink() {
    clearTimeout(this.timer);
    const frame = Math.floor((performance.now() - this.start) * 60 / 1000);
    const cursor = this.phases[1] !== null, characters = this.phases[2] !== null;
    const cursorOn = !cursor || Math.floor(frame / 8) % 2 === 0;
    const blinkOn = !characters || Math.floor(frame / 16) % 2 === 0;
    this.draw((blinkOn ? 0 : 2) + (cursorOn ? 0 : 1));
    if (!cursor && !characters) return;
    const period = cursor ? 8 : 16;
    const next = (Math.floor(frame / period) + 1) * period * 1000 / 60 + this.start;
    this.timer = setTimeout(() => this.blink(), Math.max(1, next - performance.now()));
  }

  draw(phase) {
    if (phase === this.shown || !this.phases[phase]) return;
    this.shown = phase;
    this.context.imageSmoothingEnabled = false;
    this.context.drawImage(this.phases[phase], 0, 0, this.canvas.width, this.canvas.height);
  }

  layout() {
    const ratio = window.devicePixelRatio || 1;
    const frame = fitAspect(Math.floor(this.stage.clientWidth * ratio), Math.floor(this.stage.clientHeight * ratio));
    const sharp = sharpStage(frame);
    if (this.canvas.width !== sharp.w || this.canvas.height !== sharp.h) {
      this.canvas.width = sharp.w;
      this.canvas.height = sharp.h;
    }
    Object.assign(this.canvas.style, { left: `${frame.x / ratio}px`, top: `${frame.y / ratio}px`,
      width: `${frame.w / ratio}px`, height: `${frame.h / ratio}px` });
    this.shown = -1;
    this.blink();
  }
}

function pictureCanvas(rgba) {
  const canvas = document.createElement('canvas');
  canvas.width = WIDTH;
  canvas.height = HEIGHT;
  canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), WIDTH, HEIGHT), 0, 0);
  return canvas;
}

// The largest 4:3 rectangle in w x h, centred.
function fitAspect(w, h) {
  const frame = w * 3 <= h * 4 ? { w, h: Math.round(w * 3 / 4) } : { w: Math.round(h * 4 / 3), h };
  return { ...frame, x: Math.floor((w - frame.w) / 2), y: Math.floor((h - frame.h) / 2) };
}

// The whole multiples of the picture that the frame holds (at least one).
function sharpStage(frame) {
  return { w: Math.max(1, Math.floor(frame.w / WIDTH)) * WIDTH, h: Math.max(1, Math.floor(frame.h / HEIGHT)) * HEIGHT };
}
