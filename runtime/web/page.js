// The page's side of the browser host, as the program (web_host.cpp's EM_JS
// calls) and the tests see it. The page builds the screens as elements,
// shows every change the program reports, measures text for it, and hands
// the pointer, the keys, the delays it armed and the boxes' OK back to the
// program (zornex.wasm). Its rooms, loaded before this file in this order:
//   page/bridge.js   calls into the program
//   page/text.js     fonts, measuring, line placement
//   page/art.js      what the page draws: option marks, icons, shapes, lines
//   page/kinds.js    the control kinds and the controls made
//   page/screens.js  screens, their focus, the pointer and the keys on them
//   page/boxes.js    message boxes and their keys
//   page/sound.js    the beep
//   page/timers.js   the delays the program arms
//   page/run.js      the start, the first paint and the end
// The loader (load.js) starts it.
"use strict";

var ZPage = {
  createForm: ZScreens.createForm,
  showForm: ZScreens.showForm,
  pageSize: ZScreens.pageSize,
  fit: ZScreens.fit,
  placeForm: ZScreens.placeForm,
  placeBox: ZBoxes.placeBox,
  destroyForm: ZScreens.destroyForm,
  setProp: ZKinds.setProp,
  setFocus: ZScreens.setFocus,
  arm: ZTimers.arm,
  disarm: ZTimers.disarm,
  showBox: ZBoxes.showBox,
  hideBox: ZBoxes.hideBox,
  beep: ZSound.beep,
  quit: ZRun.quit,
  start: ZRun.start,
  // The layer's palette and option mark (run.js reads them at the start).
  look: null,
  // For the program: measures in a font plan's face.
  textWidth: (plan, text) => ZText.textWidth(ZText.fontOf(plan), text),
  lineHeight: (plan) => ZText.lineHeight(ZText.fontOf(plan)),

  // For the tests and the benchmarks.
  get beeps() { return ZSound.beeps(); },
  get tones() { return ZSound.tones(); },
  // When the first frame after the start was drawn (0 before).
  get started() { return ZRun.started(); },
  // "none" until the first gesture lets the page make a sound.
  audio: ZSound.state,
  fibers: () => Module._zx_fibers(),
  designs: () => {
    const p = Module._zx_designs();
    try { return JSON.parse(Module.UTF8ToString(p)); } finally { Module._free(p); }
  },
  openBoxes: () => ZBoxes.open.map((b) => b.id),
};
