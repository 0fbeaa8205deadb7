// The beep: an 800 Hz square wave for 150 ms, faded in and out over 5 ms so that it
// does not click. Browsers allow sound only after the learner has used the page, so
// the audio starts at the first key; a beep before it is silent.
let audio = null;

export function allowSound() {
  if (!audio && window.AudioContext) audio = new AudioContext();
  if (audio && audio.state === 'suspended') audio.resume();
}

export function beep() {
  if (!audio || audio.state !== 'running') return;
  const start = audio.currentTime, fade = 0.005, length = 0.15;
  const tone = new OscillatorNode(audio, { type: 'square', frequency: 800 });
  const level = new GainNode(audio, { gain: 0 });
  level.gain.setValueAtTime(0, start);
  level.gain.linearRampToValueAtTime(0.2, start + fade);
  level.gain.setValueAtTime(0.2, start + length - fade);
  level.gain.linearRampToValueAtTime(0, start + length);
  tone.connect(level).connect(audio.destination);
  tone.start(start);
  tone.stop(start + length);
}
