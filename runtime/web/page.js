// The page's side of the browser host: builds the screens as elements,
// shows every change the program reports, and hands the mouse, the keyboard,
// the timers and the boxes' OK back to the program (zornex.wasm).
"use strict";

var ZPage = (function () {
  const desktop = () => document.getElementById("desktop");
  const forms = new Map();     // id -> {el, client, design, controls: Map}
  const controls = new Map();  // id -> {el, design, form}
  const timers = new Map();    // id -> {interval, next, handle}
  const boxes = [];            // open boxes, first opened first: {id, el, owner}
  let active = 0;              // the screen that takes the keyboard
  let z = 10;
  let ended = false;
  let inProgram = 0;
  const queue = [];
  let pressedForm = 0;

  // ---- calls into the program, never re-entered from a call out of it ----
  function call(fn) {
    queue.push(fn);
    if (inProgram) return;
    while (queue.length) {
      const f = queue.shift();
      inProgram++;
      try { if (!ended) f(); } finally { inProgram--; }
    }
  }
  function withString(s, fn) {
    const n = Module.lengthBytesUTF8(s) + 1, p = Module._malloc(n);
    Module.stringToUTF8(s, p, n);
    try { fn(p); } finally { Module._free(p); }
  }

  // ---- fonts ----
  const bitmapSizes = [11, 13, 16];
  function px(points) { return Math.max(1, Math.round((points > 0 ? points : 8.25) * 4 / 3)); }
  function applyFont(el, font) {
    const size = px(font.size);
    let family;
    if (font.name === "MS Sans Serif" && bitmapSizes.includes(size)) {
      family = `"MS Sans Serif ${size}px", "Tahoma Web", sans-serif`;
    } else {
      family = `"Tahoma Web", sans-serif`;
      // The emboldened face keeps the regular advances; the real bold is
      // about a twelfth wider.
      if (font.bold) el.style.letterSpacing = Math.max(1, Math.floor(size / 12)) + "px";
    }
    el.style.fontFamily = family;
    el.style.fontSize = size + "px";
    el.style.fontWeight = font.bold ? "700" : "400";
  }
  // A caption breaks at blanks only, not after a hyphen.
  function unbreakable(text) { return text.replace(/-/g, "-\u2060"); }

  // ---- pictures ----
  function picture(name) {
    const img = document.createElement("img");
    img.src = ZLoad.url("assets/" + name);
    img.alt = "";
    img.draggable = false;
    return img;
  }
  const svgNS = "http://www.w3.org/2000/svg";
  function svg(w, h, inner) {
    const s = document.createElementNS(svgNS, "svg");
    s.setAttribute("width", w);
    s.setAttribute("height", h);
    s.setAttribute("viewBox", `0 0 ${w} ${h}`);
    s.setAttribute("aria-hidden", "true");
    s.innerHTML = inner;
    return s;
  }
  // The classic option mark, pixel for pixel: a grey and black upper-left
  // arc, a white and light-grey lower-right one, a white well, a black dot.
  function optionMark(selected, enabled) {
    const px = (x, y, w, h, c) => `<rect x="${x}" y="${y}" width="${w}" height="${h}" fill="${c}"/>`;
    let s = "";
    s += px(4, 0, 4, 1, "#808080") + px(2, 1, 2, 1, "#808080") + px(8, 1, 2, 1, "#808080");
    s += px(1, 2, 1, 2, "#808080") + px(0, 4, 1, 4, "#808080") + px(1, 8, 1, 2, "#808080");
    s += px(4, 1, 4, 1, "#000") + px(2, 2, 2, 1, "#000") + px(8, 2, 2, 1, "#000");
    s += px(2, 3, 1, 1, "#000") + px(1, 4, 1, 4, "#000") + px(2, 8, 1, 1, "#000");
    s += px(10, 2, 1, 2, "#fff") + px(11, 4, 1, 4, "#fff") + px(10, 8, 1, 2, "#fff");
    s += px(8, 10, 2, 1, "#fff") + px(4, 11, 4, 1, "#fff") + px(2, 10, 2, 1, "#fff");
    s += px(9, 3, 1, 1, "#dfdfdf") + px(10, 4, 1, 4, "#dfdfdf") + px(9, 8, 1, 1, "#dfdfdf");
    s += px(8, 9, 1, 1, "#dfdfdf") + px(4, 10, 4, 1, "#dfdfdf") + px(3, 9, 1, 1, "#dfdfdf");
    const well = enabled ? "#fff" : "#c0c0c0";
    s += px(4, 2, 4, 1, well) + px(3, 3, 6, 1, well) + px(2, 4, 8, 4, well) + px(3, 8, 6, 1, well) + px(4, 9, 4, 1, well);
    if (selected) {
      const dot = enabled ? "#000" : "#808080";
      s += px(5, 4, 2, 1, dot) + px(4, 5, 4, 2, dot) + px(5, 7, 2, 1, dot);
    }
    return s;
  }
  const icons = {
    16: `<circle cx="16" cy="16" r="14.5" fill="#f00" stroke="#800000"/><path d="M10 10 22 22M22 10 10 22" stroke="#fff" stroke-width="4"/>`,
    32: `<circle cx="16" cy="15" r="13.5" fill="#fff" stroke="#000"/><path d="M9 26 7 31 14 27.5" fill="#fff" stroke="#000"/><text x="16" y="22" text-anchor="middle" font-family="Tahoma Web, sans-serif" font-weight="bold" font-size="20" fill="#00f">?</text>`,
    48: `<path d="M16 1.5 31 29.5H1Z" fill="#ff0" stroke="#000" stroke-linejoin="round"/><rect x="14" y="9" width="4" height="12" fill="#000"/><rect x="14" y="23" width="4" height="4" fill="#000"/>`,
    64: `<circle cx="16" cy="15" r="13.5" fill="#fff" stroke="#000"/><path d="M9 26 7 31 14 27.5" fill="#fff" stroke="#000"/><rect x="14" y="12" width="4" height="11" fill="#00f"/><rect x="14" y="6" width="4" height="4" fill="#00f"/>`,
  };
  const closeGlyph = `<path d="M0 0h2v1h1v1h1v1h2v-1h1v-1h1v-1h2v1h-1v1h-1v1h-1v1h-1v1h1v1h1v1h1v1h1v1h-2v-1h-1v-1h-1v-1h-2v1h-1v1h-1v1h-2v-1h1v-1h1v-1h1v-1h1v-1h-1v-1h-1v-1h-1v-1h-1z" fill="#000"/>`;

  // ---- screens ----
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
    if (d.picture) client.style.backgroundImage = `url("${ZLoad.url("assets/" + d.picture)}")`;
    applyFont(client, d.font);
    win.appendChild(client);
    const f = { id: d.id, el: win, client: client, design: d, controls: new Map() };
    forms.set(d.id, f);

    // Table order is front to back: an earlier control lies on top.
    const n = d.controls.length;
    d.controls.forEach((c, i) => {
      const el = createControl(c, f);
      if (!el) return;
      el.style.zIndex = String(n - i);
      const parent = c.container ? controls.get(c.container).el : client;
      parent.appendChild(el);
    });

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
      const btn = e.target.closest(".btn");
      if (btn && !btn.classList.contains("disabled") && boxes.length === 0) btn.classList.add("down");
      call(() => Module._zx_down(d.id, p.x, p.y));
    });
    win.addEventListener("mousedown", () => activate(d.id));
    desktop().appendChild(win);
  }

  function clientPoint(f, e) {
    const r = f.client.getBoundingClientRect();
    return { x: e.clientX - r.left, y: e.clientY - r.top };
  }

  // The forms layer's names of the kinds.
  const kinds = {
    "push button": "PushButton", "label": "Label", "text box": "TextBox", "frame": "Frame",
    "option button": "OptionButton", "shape": "Shape", "line": "Line", "image": "Image",
    "picture box": "PictureBox", "timer": "Timer", "progress bar": "ProgressBar",
  };
  function createControl(c, f) {
    c.kind = kinds[c.kind] || c.kind;
    if (c.kind === "Timer") return null;
    let el;
    const rect = (e) => {
      e.style.left = c.left + "px";
      e.style.top = c.top + "px";
      e.style.width = c.width + "px";
      e.style.height = c.height + "px";
    };
    switch (c.kind) {
      case "PushButton":
        el = document.createElement("button");
        el.className = "ctl btn";
        el.tabIndex = -1;
        break;
      case "Label":
        el = document.createElement("div");
        el.className = "ctl label" + (c.border ? " bordered" : "");
        el.setAttribute("role", "note");
        el.style.textAlign = ["left", "right", "center"][c.align];
        break;
      case "TextBox":
        el = document.createElement("textarea");
        el.className = "ctl textbox" + (c.multiLine ? "" : " single");
        el.readOnly = c.locked;
        el.spellcheck = false;
        el.tabIndex = -1;
        if (c.maxLength > 0) el.maxLength = c.maxLength;
        el.style.textAlign = ["left", "right", "center"][c.align];
        el.style.overflowX = c.scrollBars === 1 || c.scrollBars === 3 ? "scroll" : "hidden";
        el.style.overflowY = c.scrollBars === 2 || c.scrollBars === 3 ? "scroll" : "hidden";
        el.setAttribute("aria-label", c.key);
        el.addEventListener("input", () => {
          const v = el.value;
          call(() => withString(v, (p) => Module._zx_text(c.id, p)));
        });
        break;
      case "Frame": {
        el = document.createElement("div");
        el.className = "ctl frame";
        el.setAttribute("role", "group");
        const edge = document.createElement("div");
        edge.className = "edge";
        const cap = document.createElement("span");
        cap.className = "fcaption";
        el.append(edge, cap);
        break;
      }
      case "OptionButton": {
        el = document.createElement("div");
        el.className = "ctl option";
        el.setAttribute("role", "radio");
        el.tabIndex = -1;
        const mark = svg(12, 12, "");
        mark.classList.add("mark");
        const text = document.createElement("span");
        text.className = "text";
        el.append(mark, text);
        break;
      }
      case "ProgressBar": {
        el = document.createElement("div");
        el.className = "ctl progress";
        el.setAttribute("role", "progressbar");
        el.setAttribute("aria-label", c.key);
        el.setAttribute("aria-valuemin", String(c.min));
        el.setAttribute("aria-valuemax", String(c.max));
        const fill = document.createElement("div");
        fill.className = "fill";
        fill.style.setProperty("--block", Math.max(2, Math.round((c.height - 4) * 2 / 3)) + "px");
        el.appendChild(fill);
        break;
      }
      case "Image":
      case "PictureBox":
        el = document.createElement("div");
        el.className = "ctl " + (c.kind === "Image" ? "image" : "picture") + (c.stretch ? " stretch" : "");
        el.setAttribute("role", "img");
        el.setAttribute("aria-label", c.picture || c.key);
        if (c.picture) el.appendChild(picture(c.picture));
        break;
      case "Shape":
      case "Line":
        el = document.createElement("div");
        el.className = "ctl graphic";
        el.setAttribute("role", "img");
        el.setAttribute("aria-label", c.key);
        break;
      default:
        return null;
    }
    el.dataset.control = c.key;
    const entry = { id: c.id, el: el, design: c, form: f, state: Object.assign({}, c) };
    controls.set(c.id, entry);
    f.controls.set(c.id, entry);
    if (c.kind === "Line") {
      // Ends in the container's coordinates; the element spans the container.
      el.style.left = "0px";
      el.style.top = "0px";
      el.style.width = "0px";
      el.style.height = "0px";
      const w = Math.max(1, c.borderWidth);
      el.appendChild(svg(1, 1, ""));
      const s = el.firstChild;
      s.removeAttribute("viewBox");
      s.setAttribute("width", Math.max(c.x1, c.x2) + w + 1);
      s.setAttribute("height", Math.max(c.y1, c.y2) + w + 1);
      s.innerHTML = `<line x1="${c.x1 + 0.5}" y1="${c.y1 + 0.5}" x2="${c.x2 + 0.5}" y2="${c.y2 + 0.5}" stroke="${c.line}" stroke-width="${w}" shape-rendering="crispEdges"/>`;
    } else {
      rect(el);
    }
    if (c.kind === "Shape") {
      const w = Math.max(1, c.borderWidth), fill = c.solid ? c.fill : "none";
      let inner;
      if (c.circle) {
        const r = Math.min(c.width, c.height) / 2 - w / 2;
        inner = `<circle cx="${c.width / 2}" cy="${c.height / 2}" r="${r}" fill="${fill}" stroke="${c.line}" stroke-width="${w}"/>`;
      } else {
        inner = `<rect x="${w / 2}" y="${w / 2}" width="${c.width - w}" height="${c.height - w}" fill="${fill}" stroke="${c.line}" stroke-width="${w}" shape-rendering="crispEdges"/>`;
      }
      el.appendChild(svg(c.width, c.height, inner));
    }
    applyFont(el, c.font);
    if (c.kind !== "Line" && c.kind !== "Shape" && c.kind !== "Image" && c.kind !== "PictureBox") {
      if (c.kind === "TextBox") el.style.background = c.back;
      else if (!(c.kind === "Label" && c.transparent)) el.style.backgroundColor = c.back;
      el.style.color = c.fore;
    }
    for (const p of ["caption", "visible", "enabled", "selected", "value"]) show(entry, p, c[p]);
    return el;
  }

  function show(entry, prop, value) {
    const el = entry.el, d = entry.design;
    entry.state[prop] = value;
    switch (prop) {
      case "caption":
        if (d.kind === "PushButton" || d.kind === "Label") {
          el.textContent = unbreakable(value);
          el.setAttribute("aria-label", value);
        } else if (d.kind === "Frame") {
          el.querySelector(".fcaption").textContent = value;
          el.setAttribute("aria-label", value);
          // The etched edge runs through the middle of the caption's line.
          const line = parseFloat(getComputedStyle(el).fontSize) * 1.2 || 13;
          el.querySelector(".edge").style.top = Math.floor(line / 2) - 1 + "px";
          el.querySelector(".fcaption").style.display = value ? "" : "none";
        } else if (d.kind === "OptionButton") {
          el.querySelector(".text").textContent = unbreakable(value);
          el.setAttribute("aria-label", value);
        } else if (d.kind === "TextBox") {
          if (el.value !== value) el.value = value;
        }
        break;
      case "left":
        if (d.kind !== "Line") el.style.left = value + "px";
        break;
      case "top":
        if (d.kind !== "Line") el.style.top = value + "px";
        break;
      case "visible":
        el.classList.toggle("hidden", !value);
        break;
      case "enabled":
        el.classList.toggle("disabled", !value);
        if (d.kind === "PushButton") el.setAttribute("aria-disabled", value ? "false" : "true");
        if (d.kind === "OptionButton") show(entry, "selected", entry.state.selected);
        break;
      case "fore":
        el.style.color = value;
        break;
      case "selected":
        if (d.kind === "OptionButton") {
          el.setAttribute("aria-checked", value ? "true" : "false");
          el.querySelector(".mark").innerHTML = optionMark(!!value, !!entry.state.enabled);
        }
        break;
      case "value":
        if (d.kind === "ProgressBar") {
          const span = d.max - d.min, part = span > 0 ? Math.min(1, Math.max(0, (value - d.min) / span)) : 0;
          el.firstChild.style.width = part * 100 + "%";
          el.setAttribute("aria-valuenow", String(value));
        }
        break;
    }
  }

  function setProp(id, prop, value) {
    const entry = controls.get(id);
    if (entry) show(entry, prop, value);
  }

  // The page's size, kept: read while a new screen waits to be laid out, it
  // would force the layout there and then (at start, before the first frame).
  const viewport = { width: window.innerWidth, height: window.innerHeight };
  window.addEventListener("resize", () => {
    viewport.width = window.innerWidth;
    viewport.height = window.innerHeight;
  });

  function showForm(id) {
    const f = forms.get(id);
    if (!f) return;
    const d = f.design, win = f.el;
    win.hidden = false;
    // The client area's corner at the design's place, or the client area
    // centred on the page.
    const frame = d.border === 0 ? 0 : 3, title = d.border === 0 ? 0 : 19;
    let x, y;
    if (d.manual) {
      x = d.left - frame;
      y = d.top - frame - title;
    } else {
      x = Math.round((viewport.width - d.width) / 2) - frame;
      y = Math.round((viewport.height - d.height) / 2) - frame - title;
    }
    win.style.left = x + "px";
    win.style.top = y + "px";
    activate(id);
  }

  function activate(id) {
    const f = forms.get(id);
    if (!f || f.el.hidden) return;
    active = id;
    f.el.style.zIndex = String(++z);
    for (const g of forms.values()) g.el.classList.toggle("inactive", g.id !== id || boxes.length > 0);
    for (const b of boxes) b.el.style.zIndex = String(++z);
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
      if (boxes.length === 0) focusAfterPaint(e.el);
    }
    f.focus = id;
  }

  // ---- timers: deadline after deadline, each tick a call of its own ----
  function startTimer(id, interval) {
    stopTimer(id);
    const t = { interval: interval, next: performance.now() + interval, handle: 0 };
    const step = () => {
      if (timers.get(id) !== t) return;
      const now = performance.now();
      // Deadlines, not delays; a page that slept past some of them skips
      // those instead of ticking them all at once.
      t.next += interval;
      if (t.next <= now) t.next += Math.ceil((now - t.next) / interval + 1e-9) * interval;
      t.handle = setTimeout(step, Math.max(0, t.next - now));
      call(() => Module._zx_tick(id));
    };
    t.handle = setTimeout(step, interval);
    timers.set(id, t);
  }
  function stopTimer(id) {
    const t = timers.get(id);
    if (t) clearTimeout(t.handle);
    timers.delete(id);
  }

  // ---- message boxes ----
  function showBox(id, owner, text, style, title) {
    const win = document.createElement("div");
    win.className = "window box";
    win.setAttribute("role", "alertdialog");
    win.setAttribute("aria-modal", "true");
    win.setAttribute("aria-label", title);
    win.dataset.box = String(id);
    const bar = document.createElement("div");
    bar.className = "titlebar";
    const cap = document.createElement("span");
    cap.className = "caption";
    cap.textContent = title;
    const close = document.createElement("button");
    close.className = "close";
    close.tabIndex = -1;
    close.setAttribute("aria-label", "Закрыть окно");
    close.appendChild(svg(8, 7, closeGlyph));
    close.addEventListener("click", () => dismiss(id));
    bar.append(cap, close);
    const body = document.createElement("div");
    body.className = "body";
    if (icons[style]) body.appendChild(svg(32, 32, icons[style]));
    const t = document.createElement("div");
    t.className = "text";
    t.textContent = text;
    body.appendChild(t);
    const buttons = document.createElement("div");
    buttons.className = "buttons";
    const ok = document.createElement("button");
    ok.className = "btn focus";
    ok.textContent = "OK";
    ok.tabIndex = -1;
    ok.addEventListener("mousedown", (e) => { e.preventDefault(); ok.classList.add("down"); });
    ok.addEventListener("click", () => dismiss(id));
    buttons.appendChild(ok);
    win.append(bar, body, buttons);
    applyFont(win, { name: "MS Sans Serif", size: 8.25, bold: false });
    win.style.visibility = "hidden";
    desktop().appendChild(win);
    // Centred on its screen; a box opened above others steps down and right
    // so that each one can be reached.
    const f = forms.get(owner);
    const r = f && !f.el.hidden ? f.el.getBoundingClientRect() : { left: 0, top: 0, width: innerWidth, height: innerHeight };
    const step = (boxes.length % 12) * 20;
    win.style.left = Math.round(r.left + (r.width - win.offsetWidth) / 2) + step + "px";
    win.style.top = Math.max(0, Math.round(r.top + (r.height - win.offsetHeight) / 2)) + step + "px";
    win.style.visibility = "";
    boxes.push({ id: id, el: win, owner: owner });
    // In front of everything; the screens' title bars go inactive.
    win.style.zIndex = String(++z);
    if (boxes.length === 1) for (const g of forms.values()) g.el.classList.add("inactive");
    ok.focus({ preventScroll: true });
  }
  function hideBox(id) {
    const i = boxes.findIndex((b) => b.id === id);
    if (i < 0) return;
    boxes[i].el.remove();
    boxes.splice(i, 1);
    if (boxes.length) boxes[boxes.length - 1].el.querySelector(".btn").focus({ preventScroll: true });
    else {
      activate(active);
      const f = forms.get(active);
      if (f && f.focus) setFocus(active, f.focus);
    }
  }
  function dismiss(id) { call(() => Module._zx_dismiss(id)); }

  // ---- sound: allowed only after the first gesture ----
  let audio = null, soundFree = 0;
  function unlockAudio() {
    if (audio) return;
    const A = window.AudioContext || window.webkitAudioContext;
    if (A) audio = new A();
  }
  function beep() {
    ZPage.beeps++;
    if (!audio || audio.state !== "running") return;
    const start = Math.max(audio.currentTime, soundFree), length = 0.12;
    const osc = audio.createOscillator(), gain = audio.createGain();
    osc.type = "square";
    osc.frequency.value = 800;
    gain.gain.value = 0.06;
    osc.connect(gain).connect(audio.destination);
    osc.start(start);
    ZPage.tones++;
    osc.stop(start + length);
    // Several in a row are spaced so that each is heard.
    soundFree = start + length + 0.05;
  }

  function quit() {
    ended = true;
    for (const id of [...timers.keys()]) stopTimer(id);
    for (const b of boxes.splice(0)) b.el.remove();
    for (const id of [...forms.keys()]) destroyForm(id);
    document.getElementById("ended").hidden = false;
    document.title = "Zornex: программа завершена";
  }

  // ---- input that is not a screen's own ----
  document.addEventListener("mouseup", (e) => {
    if (e.button !== 0) return;
    for (const b of document.querySelectorAll(".btn.down")) b.classList.remove("down");
    const id = pressedForm;
    pressedForm = 0;
    const f = forms.get(id);
    if (!f) return;
    let p = clientPoint(f, e);
    const r = f.client.getBoundingClientRect();
    if (p.x < 0 || p.y < 0 || p.x >= r.width || p.y >= r.height) p = { x: -1e6, y: -1e6 };
    call(() => Module._zx_up(id, p.x, p.y));
  });
  document.addEventListener("keydown", (e) => {
    if (ended) return;
    const k = e.key;
    if (boxes.length) {
      if (k === "Enter" || k === " " || k === "Escape") {
        e.preventDefault();
        if (!e.repeat) dismiss(boxes[boxes.length - 1].id);
      } else if (k === "Tab") {
        e.preventDefault();
      }
      return;
    }
    if (!["Tab", " ", "Enter", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight"].includes(k)) return;
    const t = document.activeElement;
    if (t && t.classList && t.classList.contains("textbox") && !t.readOnly && k !== "Tab") return;
    e.preventDefault();
    if (e.repeat && (k === " " || k === "Enter")) return;
    const id = active;
    withKey(k, (p) => Module._zx_key(id, p, e.shiftKey ? 1 : 0));
  });
  function withKey(k, fn) { call(() => withString(k, fn)); }
  for (const ev of ["pointerdown", "keydown"]) document.addEventListener(ev, unlockAudio, { capture: true });

  // A focus before the first frame would force a layout of its own: the
  // first screen's control takes it once the screen is painted.
  let painted = false, focusLater = null;
  function focusAfterPaint(el) {
    if (painted) el.focus({ preventScroll: true });
    else focusLater = el;
  }
  // Called by the loader (load.js) once the program and the splash's face are in.
  function start() {
    call(() => Module._zx_start());
    requestAnimationFrame(() => {
      ZPage.started = performance.now();
      setTimeout(() => {
        painted = true;
        const el = focusLater;
        focusLater = null;
        if (el && el.isConnected && boxes.length === 0) el.focus({ preventScroll: true });
      });
    });
  }

  return {
    createForm, showForm, destroyForm, setProp, setFocus, startTimer, stopTimer, showBox, hideBox, beep, quit,
    start, beeps: 0, started: 0,
    // "none" until the first gesture lets the page make a sound.
    audio: () => (audio ? audio.state : "none"),
    tones: 0,
    fibers: () => Module._zx_fibers(),
    designs: () => {
      const p = Module._zx_designs();
      try { return JSON.parse(Module.UTF8ToString(p)); } finally { Module._free(p); }
    },
    openBoxes: () => boxes.map((b) => b.id),
  };
})();
