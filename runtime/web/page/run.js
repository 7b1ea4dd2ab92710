// The program's run on the page: its start (called by the loader, load.js,
// which does the loading), the first paint, and its end.
"use strict";

var ZRun = (function () {
  const { call } = ZBridge;
  let started = 0;

  // A focus before the first frame would force a layout of its own: the
  // first screen's control takes it once the screen is painted.
  let painted = false, focusLater = null;
  function focusAfterPaint(el) {
    if (painted) el.focus({ preventScroll: true });
    else focusLater = el;
  }
  function markPainted() {
    if (painted) return;
    painted = true;
    const el = focusLater;
    focusLater = null;
    if (el && el.isConnected && ZBoxes.open.length === 0) el.focus({ preventScroll: true });
  }
  // A person's first key or press comes after the first frame whatever the
  // timers say (they may be held, as a test's clock holds them): the focus
  // must be where the program put it before that input is handled.
  for (const type of ["keydown", "pointerdown"]) document.addEventListener(type, markPainted, true);
  // Called by the loader (load.js) once the program and the splash's face
  // are in, with what was pressed and keyed on the first screen before: that
  // goes to the program once every face is in (the next screen's captions
  // are measured in them).
  function start(early = []) {
    // The layer's palette and option mark, before the first screen is drawn.
    const p = Module._zx_look();
    try { ZPage.look = JSON.parse(Module.UTF8ToString(p)); } finally { Module._free(p); }
    const root = document.documentElement.style;
    for (const k of ["face", "light", "light3d", "dark", "shadow"]) root.setProperty("--" + k, ZPage.look[k]);
    call(() => Module._zx_start());
    // From now on the program places the windows when the page's room changes.
    ZDesktop.onChange(ZScreens.refit);
    requestAnimationFrame(() => {
      started = performance.now();
      setTimeout(markPainted);
    });
    if (early.length) document.fonts.ready.then(() => ZScreens.replay(early));
  }

  function quit() {
    ZBridge.end();
    ZTimers.disarmAll();
    for (const b of ZBoxes.open.splice(0)) b.el.remove();
    for (const id of [...ZScreens.forms.keys()]) ZScreens.destroyForm(id);
    const note = document.getElementById("ended");
    note.hidden = false;
    // The way back: the page afresh, which starts the program again.
    if (!note.querySelector("a")) {
      const again = document.createElement("a");
      again.className = "again";
      again.href = location.pathname + location.search;
      again.textContent = "Запустить снова";
      note.append(" ", again);
    }
    document.title = "Zornex: программа завершена";
  }

  return { painted: () => painted, focusAfterPaint, start, started: () => started, quit };
})();
