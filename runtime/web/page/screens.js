// Screens: each a window-like element with its title bar and client area,
// shown where the program placed it, the one in front taking the keyboard,
// and the focus the program gives; the room the page has for them (the
// desktop fitted to them, desktop.js); and the input that goes to a screen:
// the pointer on its client area (a mouse, a pen or a finger), its release
// wherever it is, the keys (a message box takes them first, boxes.js).
"use strict";

var ZScreens = (function () {
  const { call, withString } = ZBridge;
  const { applyFont } = ZText;
  const { svg, closeGlyph } = ZArt;
  const { controls, createControl } = ZKinds;
  const desktop = () => document.getElementById("desktop");
  const forms = new Map();     // id -> {el, client, design, controls: Map}
  let active = 0;              // the screen that takes the keyboard
  let z = 10;
  let pressedForm = 0;

  // The stacking order of the next window brought to the front.
  function front() { return String(++z); }

  function createForm(d) {
    const win = document.createElement("div");
    win.className = "window" + (d.border === 0 ? " borderless" : "");
    win.setAttribute("role", "dialog");
    win.setAttribute("aria-label", d.caption);
    win.dataset.screen = d.name;
    win.hidden = true;
    if (d.border !== 0) {
      const bar = document.createElement("div");
      bar.className = "titlebar";
      const cap = document.createElement("span");
      cap.className = "caption";
      cap.textContent = d.caption;
      bar.appendChild(cap);
      if (d.controlBox) {
        const close = document.createElement("button");
        close.className = "close";
        close.tabIndex = -1;
        close.setAttribute("aria-label", "Закрыть окно");
        close.appendChild(svg(8, 7, closeGlyph));
        close.addEventListener("click", (e) => {
          e.stopPropagation();
          call(() => Module._zx_close(d.id));
        });
        bar.appendChild(close);
      }
      win.appendChild(bar);
    }
    const client = document.createElement("div");
    client.className = "client";
    client.style.width = d.width + "px";
    client.style.height = d.height + "px";
    if (d.picture) {
      client.style.backgroundImage = `url("${ZLoad.url("assets/" + d.picture)}")`;
      // The picture is the screen's back; it is named where the reading starts.
      if (d.pictureName) {
        const named = document.createElement("div");
        named.className = "backdrop";
        named.setAttribute("role", "img");
        named.setAttribute("aria-label", d.pictureName);
        client.appendChild(named);
      }
    }
    applyFont(client, d.font);
    win.appendChild(client);
    const f = { id: d.id, el: win, client: client, design: d, controls: new Map() };
    forms.set(d.id, f);

    // Table order is front to back: an earlier control lies on top. The
    // elements follow the reading order instead (the tab order, then line by
    // line), for those who hear the page.
    const n = d.controls.length;
    const made = [];
    d.controls.forEach((c, i) => {
      const el = createControl(c, f);
      if (!el) return;
      el.style.zIndex = String(n - i);
      made.push(c);
    });
    made.sort((a, b) => a.reading - b.reading);
    for (const c of made) (c.container ? controls.get(c.container).el : client).appendChild(controls.get(c.id).el);

    // The pointer, whatever it is: the program is told which (a mouse, a
    // pen, a finger) and decides what a finger's press means.
    client.addEventListener("pointermove", (e) => {
      const p = clientPoint(f, e);
      call(() => Module._zx_move(d.id, p.x, p.y, kindOf(e)));
    });
    client.addEventListener("pointerdown", (e) => {
      if (e.button !== 0) return;
      const target = e.target.closest(".ctl");
      const editable = target && target.classList.contains("textbox") && !target.readOnly;
      if (!editable) e.preventDefault();
      press(d.id, clientPoint(f, e), kindOf(e));
    });
    win.addEventListener("pointerdown", () => activate(d.id));
    desktop().appendChild(win);
  }

  const kinds = { mouse: 0, pen: 1, touch: 2 };
  const kindOf = (e) => kinds[e.pointerType] || 0;
  // A place of a screen's client area in the program's pixels, the
  // desktop's scale undone.
  function clientPoint(f, e) {
    const r = f.client.getBoundingClientRect(), s = ZDesktop.scale;
    return { x: (e.clientX - r.left) / s, y: (e.clientY - r.top) / s };
  }
  function press(id, p, kind) {
    activate(id);
    pressedForm = id;
    call(() => Module._zx_down(id, p.x, p.y, kind));
  }
  function release(p) {
    const id = pressedForm;
    pressedForm = 0;
    if (forms.has(id)) call(() => Module._zx_up(id, p.x, p.y));
  }

  // The page's room for screens, in the program's pixels: the work area
  // that the desktop leaves once fitted to the open windows (desktop.js).
  function pageSize() { return ZDesktop.area; }
  // The outer size of a screen's window, its frame included (as wide on the
  // right and at the bottom as on the left).
  function outer(d) {
    return { width: d.width + 2 * d.frameLeft, height: d.height + d.frameTop + d.frameLeft };
  }
  // Fits the desktop to the shown windows, and the screen `id`
  // about to be shown; the program then reads the room (pageSize). Whether
  // the room changed.
  function fit(id) {
    const sizes = [];
    for (const f of forms.values()) if (!f.el.hidden || f.id === id) sizes.push(outer(f.design));
    return ZDesktop.fit(sizes);
  }
  // The visible part changed (a resize, a phone turned): the program puts
  // the windows where they go on the new room; and when a window has gone,
  // the desktop may grow again.
  function refit() { call(() => Module._zx_refit()); }

  // Shows a screen with its client area's corner at (x, y), where the
  // program placed it.
  function showForm(id, x, y) {
    const f = forms.get(id);
    if (!f) return;
    const d = f.design, win = f.el;
    win.hidden = false;
    // The first screen as the page showed it before the program had
    // arrived gives way to the program's own, drawn the same: hidden now,
    // gone after the frame (removed at once, the focus it holds would force
    // a style pass here and now).
    const first = ZDesktop.first();
    if (first && first.dataset.screen === d.name) {
      first.hidden = true;
      first.removeAttribute("data-screen");
      requestAnimationFrame(() => first.remove());
    }
    // The page scrolled to a wider screen before goes back to its corner.
    // Nothing can have scrolled it before the first frame, and there the
    // scroll would force a layout of its own.
    if (ZRun.painted()) desktop().scrollTo(0, 0);
    placeForm(id, x, y);
    activate(id);
  }
  // Puts a shown screen's client area's corner at (x, y), as the program
  // placed it anew on a changed room.
  function placeForm(id, x, y) {
    const f = forms.get(id);
    if (!f) return;
    // The window's frame as the program's layer has it.
    const d = f.design;
    f.el.style.left = x - d.frameLeft + "px";
    f.el.style.top = y - d.frameTop + "px";
  }

  function activate(id) {
    const f = forms.get(id);
    if (!f || f.el.hidden) return;
    active = id;
    f.el.style.zIndex = front();
    const boxes = ZBoxes.open;
    for (const g of forms.values()) g.el.classList.toggle("inactive", g.id !== id || boxes.length > 0);
    for (const b of boxes) b.el.style.zIndex = front();
  }

  function destroyForm(id) {
    const f = forms.get(id);
    if (!f) return;
    for (const cid of f.controls.keys()) controls.delete(cid);
    f.el.remove();
    forms.delete(id);
    if (!ZBridge.ended()) refit();
    if (active === id) {
      active = 0;
      let top = null;
      for (const g of forms.values()) if (!g.el.hidden && (!top || +g.el.style.zIndex > +top.el.style.zIndex)) top = g;
      if (top) activate(top.id);
    }
  }

  function setFocus(formId, id) {
    const f = forms.get(formId);
    if (!f) return;
    for (const e of f.controls.values()) e.el.classList.remove("focus");
    const e = controls.get(id);
    if (e) {
      e.el.classList.add("focus");
      if (ZBoxes.open.length === 0) ZRun.focusAfterPaint(e.el);
    }
    f.focus = id;
  }

  // The release goes to the screen the press was on, wherever it is; a
  // press the browser takes back (a finger that scrolled away) is let go
  // outside every screen.
  document.addEventListener("pointerup", (e) => {
    if (e.button !== 0) return;
    for (const b of document.querySelectorAll(".box .btn.down")) b.classList.remove("down");
    const f = forms.get(pressedForm);
    if (f) release(clientPoint(f, e));
  });
  document.addEventListener("pointercancel", () => {
    for (const b of document.querySelectorAll(".box .btn.down")) b.classList.remove("down");
    release({ x: -1, y: -1 });
  });
  // Keys go to the program as they are; it says which it took. A box is
  // the page's own and takes them while it is open (boxes.js).
  function key(e, down) {
    // Before the program has started, the loader keeps the keys for it.
    if (ZBridge.ended() || !ZLoad.started) return;
    if (ZBoxes.open.length) return ZBoxes.boxKey(e, down);
    const id = active;
    if (!forms.has(id)) return;
    const taken = call(() => {
      const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
      withString(e.key, (p) => Module._zx_key(id, p, down ? 1 : 0, mods, e.repeat ? 1 : 0));
      return Module._zx_key_taken();
    });
    if (taken !== 0 && e.preventDefault) e.preventDefault();
  }
  // What was pressed and keyed on the first screen before the program had
  // arrived (load.js kept it), handed over now as it happened.
  function replay(early) {
    const first = [...forms.values()][0];
    for (const e of early) {
      if (e.type === "pointerdown" && first) press(first.id, e, kinds[e.pointer] || 0);
      else if (e.type === "pointerup") release(e);
      else if (e.type === "keydown" || e.type === "keyup") key({ key: e.key, shiftKey: e.shift, repeat: e.repeat }, e.type === "keydown");
    }
  }
  document.addEventListener("keydown", (e) => key(e, true));
  document.addEventListener("keyup", (e) => key(e, false));

  return {
    desktop, forms, front, active: () => active,
    createForm, pageSize, fit, refit, showForm, placeForm, activate, destroyForm, setFocus, replay,
  };
})();
