// Sound: the beep as a short square-wave tone (Web Audio), allowed only
// after the first gesture, several in a row spaced as the program says.
"use strict";

var ZSound = (function () {
  let beeps = 0, tones = 0;
  // Made once, on the first gesture; a browser that refuses Web Audio
  // (no constructor, or one that throws) leaves the page silent for good.
  let audio = null, soundFree = 0, audioTried = false;
  function unlockAudio() {
    if (audioTried) return;
    audioTried = true;
    for (const ev of ["pointerdown", "keydown"]) document.removeEventListener(ev, unlockAudio, { capture: true });
    const A = window.AudioContext || window.webkitAudioContext;
    try {
      if (A) audio = new A();
    } catch (e) {
      audio = null;
    }
  }
  let spacing = 0.18;
  function beep(spacingMs) {
    beeps++;
    spacing = spacingMs / 1000;
    if (!audio || audio.state !== "running") return;
    try { tone(); } catch (e) { /* a sound that cannot play is no fault of the program */ }
  }
  function tone() {
    const start = Math.max(audio.currentTime, soundFree), length = 0.12;
    const osc = audio.createOscillator(), gain = audio.createGain();
    osc.type = "square";
    osc.frequency.value = 800;
    gain.gain.value = 0.06;
    osc.connect(gain).connect(audio.destination);
    osc.start(start);
    tones++;
    osc.stop(start + length);
    // Several in a row are spaced as the program says, so that each is heard.
    soundFree = start + Math.max(length, spacing);
  }
  for (const ev of ["pointerdown", "keydown"]) document.addEventListener(ev, unlockAudio, { capture: true });

  return {
    beep,
    // "none" until the first gesture lets the page make a sound.
    state: () => (audio ? audio.state : audioTried ? "refused" : "none"),
    beeps: () => beeps,
    tones: () => tones,
  };
})();
