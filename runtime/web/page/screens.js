// Screens: each a window-like element with its title bar and client area,
// shown where the program placed it, the one in front taking the keyboard,
// and the focus the program gives; the room the page has for them; and the
// input that goes to a screen: the pointer on its client area, its release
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

    client.addEventListener("mousemove", (e) => {
      const p = clientPoint(f, e);
      call(() => Module._zx_move(d.id, p.x, p.y));
    });
    client.addEventListener("mousedown", (e) => {
      if (e.button !== 0) return;
      activate(d.id);
      const target = e.target.closest(".ctl");
      const editable = target && target.classList.contains("textbox") && !target.readOnly;
      if (!editable) e.preventDefault();
      const p = clientPoint(f, e);
      pressedForm = d.id;
      call(() => Module._zx_down(d.id, p.x, p.y));
    });
    win.addEventListener("mousedown", () => activate(d.id));
    desktop().appendChild(win);
  }

  function clientPoint(f, e) {
    const r = f.client.getBoundingClientRect();
    return { x: e.clientX - r.left, y: e.clientY - r.top };
  }

  // The page's room for screens, in pixels: the window's size, kept up to
  // date as it changes. Read from the layout while the program lays a new
  // screen out, it would force a layout there and then (at start, before
  // the first frame).
  const room = { width: window.innerWidth, height: window.innerHeight };
  window.addEventListener("resize", () => {
    room.width = window.innerWidth;
    room.height = window.innerHeight;
  });
  function pageSize() { return { width: room.width, height: room.height }; }

  // Shows a screen with its client area's corner at (x, y), where the
  // program placed it.
  function showForm(id, x, y) {
    const f = forms.get(id);
    if (!f) return;
    const d = f.design, win = f.el;
    win.hidden = false;
    // The page scrolled to a wider screen before goes back to its corner.
    // Nothing can have scrolled it before the first frame, and there the
    // scroll would force a layout of its own.
    if (ZRun.painted()) desktop().scrollTo(0, 0);
    const frame = d.border === 0 ? 0 : 3, title = d.border === 0 ? 0 : 19;
    win.style.left = x - frame + "px";
    win.style.top = y - frame - title + "px";
    activate(id);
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

  // The release goes to the screen the press was on, wherever it is.
  document.addEventListener("mouseup", (e) => {
    if (e.button !== 0) return;
    for (const b of document.querySelectorAll(".box .btn.down")) b.classList.remove("down");
    const id = pressedForm;
    pressedForm = 0;
    const f = forms.get(id);
    if (!f) return;
    const p = clientPoint(f, e);
    call(() => Module._zx_up(id, p.x, p.y));
  });
  // Keys go to the program as they are; it says which it took. A box is
  // the page's own and takes them while it is open (boxes.js).
  function key(e, down) {
    if (ZBridge.ended()) return;
    if (ZBoxes.open.length) return ZBoxes.boxKey(e, down);
    const id = active;
    if (!forms.has(id)) return;
    const taken = call(() => {
      withString(e.key, (p) => Module._zx_key(id, p, down ? 1 : 0, e.shiftKey ? 1 : 0, e.repeat ? 1 : 0));
      return Module._zx_key_taken();
    });
    if (taken !== 0) e.preventDefault();
  }
  document.addEventListener("keydown", (e) => key(e, true));
  document.addEventListener("keyup", (e) => key(e, false));

  return {
    desktop, forms, front, active: () => active,
    createForm, pageSize, showForm, activate, destroyForm, setFocus,
  };
})();
