// The page's side of the browser host: builds the screens as elements,
// shows every change the program reports, measures text for it, and hands
// the pointer, the keys, the delays it armed and the boxes' OK back to the
// program (zornex.wasm). It is loaded and started by load.js (the section
// at the end is what the loader calls).
"use strict";

var ZPage = (function () {
  const desktop = () => document.getElementById("desktop");
  const forms = new Map();     // id -> {el, client, design, controls: Map}
  const controls = new Map();  // id -> {el, design, form}
  const timers = new Map();    // timer id -> its armed delay
  const boxes = [];            // open boxes, first opened first: {id, el, owner}
  let active = 0;              // the screen that takes the keyboard
  let z = 10;
  let ended = false;
  let inProgram = 0;
  const queue = [];
  let pressedForm = 0;

  // ---- calls into the program, never re-entered from a call out of it ----
  // Returns what fn returned when it ran at once (undefined when queued
  // behind a call under way).
  function call(fn) {
    let result;
    const first = queue.length === 0 && !inProgram;
    queue.push(first ? () => { result = fn(); } : fn);
    if (inProgram) return undefined;
    while (queue.length) {
      const f = queue.shift();
      inProgram++;
      try { if (!ended) f(); } finally { inProgram--; }
    }
    return result;
  }
  function withString(s, fn) {
    const n = Module.lengthBytesUTF8(s) + 1, p = Module._malloc(n);
    Module.stringToUTF8(s, p, n);
    try { fn(p); } finally { Module._free(p); }
  }

  // ---- fonts: drawn as the program's font plan says (face, pixel size,
  // bold of its own or emboldened, spacing) ----
  // The CSS of a plan: {family, size, weight, spacing}.
  function fontOf(plan) {
    let family;
    if (plan.face === "SansSerifStrike") family = `"MS Sans Serif ${plan.size}px", "Tahoma Web", sans-serif`;
    else if (plan.face === "Tahoma" || plan.face === "TahomaAsStrike") family = `"Tahoma Web", sans-serif`;
    else family = `"${plan.family}", sans-serif`;
    // Only the regular Tahoma is loaded: weight 700 on it is the browser's
    // emboldening of the regular face.
    const weight = plan.boldFace || plan.embolden ? "700" : "400";
    return { family, size: plan.size, weight, spacing: plan.spacing || 0 };
  }
  function applyFont(el, plan) {
    const f = fontOf(plan);
    el.style.fontFamily = f.family;
    el.style.fontSize = f.size + "px";
    el.style.fontWeight = f.weight;
    el.style.letterSpacing = f.spacing ? f.spacing + "px" : "";
    return f;
  }

  // ---- text: the program breaks captions into lines; the page measures
  // (for it) and places each line on a whole pixel, as the desktop draws
  // it (a centred line of odd width would otherwise sit half a pixel off and
  // every glyph pixel come out grey) ----
  // Measured on a canvas in the same font, which lays nothing out: an
  // element's size read back while the program builds a screen would force
  // a layout there and then (at start, before the first frame).
  let meter = null;
  const widths = new Map();
  function meterFor(f) {
    if (!meter) meter = document.createElement("canvas").getContext("2d");
    meter.font = `${f.weight} ${f.size}px ${f.family}`;
    meter.letterSpacing = f.spacing + "px";
    return meter;
  }
  function keyOf(f) { return `${f.weight} ${f.size} ${f.spacing} ${f.family}`; }
  function textWidth(f, text) {
    const key = keyOf(f) + "\u0000" + text;
    let w = widths.get(key);
    if (w === undefined) {
      // Rounded up to the 64th of a pixel, as the page's own line of the
      // same text is laid out.
      w = Math.ceil(meterFor(f).measureText(text).width * 64) / 64;
      widths.set(key, w);
    }
    return w;
  }
  // The height of a line of the font's first face that is in: its ascent
  // and descent (no face of the page has a line gap), whatever the text.
  function lineHeight(f) {
    const key = keyOf(f) + "\u0000\u0001";
    let h = widths.get(key);
    if (h === undefined) {
      const m = meterFor(f).measureText("x");
      h = Math.round(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
      widths.set(key, h);
    }
    return h;
  }
  // Places the lines in box (an element of its own inside the control):
  // align 0 left, 1 right, 2 centre; middle centres the block vertically.
  function placeText(box, lines, f, { left = 0, top = 0, width, height = 0, align = 0, middle = false }) {
    const lh = lineHeight(f);
    let y = top + (middle ? Math.trunc((height - lines.length * lh) / 2) : 0);
    box.replaceChildren();
    for (const line of lines) {
      const w = Math.ceil(textWidth(f, line) - 0.01);
      let x = left;
      if (align === 1) x = left + width - w;
      else if (align === 2) x = left + Math.trunc((width - w) / 2);
      const span = document.createElement("span");
      span.className = "line";
      span.style.left = x + "px";
      span.style.top = y + "px";
      span.textContent = line;
      box.appendChild(span);
      y += lh;
    }
  }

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

  // ---- controls: how each kind is made and shown, keyed by the forms
  // layer's own names of the kinds (as the program sends them). make builds
  // the element; show holds what a kind shows its own way, the rest is
  // common to all. A kind without an entry (the timer) has no element. ----
  const common = {
    // The layer says when a button looks pressed (the pointer's and Space's rules).
    pressed(e, v) { e.el.classList.toggle("down", !!v); },
    left(e, v) { e.el.style.left = v + "px"; },
    top(e, v) { e.el.style.top = v + "px"; },
    visible(e, v) { e.el.classList.toggle("hidden", !v); },
    enabled(e, v) { e.el.classList.toggle("disabled", !v); },
    fore(e, v) { e.el.style.color = v; },
  };
  const aligns = ["left", "right", "center"];
  const lines = (el) => {
    const box = document.createElement("span");
    box.className = "lines";
    el.appendChild(box);
    return box;
  };
  const kinds = {
    "push button": {
      make(c, e) {
        const el = document.createElement("button");
        el.className = "ctl btn";
        el.tabIndex = -1;
        e.lines = lines(el);
        return el;
      },
      show: {
        caption(e, v) { e.el.setAttribute("aria-label", v); },
        // Centred both ways, as the desktop's button draws its caption.
        lines(e, v) {
          const d = e.design;
          placeText(e.lines, linesIn(v), e.font, { width: d.width, height: d.height, align: 2, middle: true });
        },
        enabled(e, v) {
          common.enabled(e, v);
          e.el.setAttribute("aria-disabled", v ? "false" : "true");
        },
      },
    },
    "label": {
      make(c, e) {
        const el = document.createElement("div");
        el.className = "ctl label" + (c.border ? " bordered" : "");
        el.setAttribute("role", "note");
        if (!c.transparent) el.style.backgroundColor = c.back;
        el.style.color = c.fore;
        e.lines = lines(el);
        return el;
      },
      show: {
        caption(e, v) { e.el.setAttribute("aria-label", v); },
        lines(e, v) {
          const d = e.design, inset = d.border ? 2 : 0;
          placeText(e.lines, linesIn(v), e.font, { left: inset, top: inset, width: d.width - 2 * inset, align: d.align });
        },
      },
    },
    "text box": {
      make(c, e) {
        const el = document.createElement("textarea");
        el.className = "ctl textbox" + (c.multiLine ? "" : " single");
        el.readOnly = c.locked;
        el.spellcheck = false;
        el.tabIndex = -1;
        if (c.maxLength > 0) el.maxLength = c.maxLength;
        el.style.textAlign = aligns[c.align];
        el.style.overflowX = c.scrollBars === 1 || c.scrollBars === 3 ? "scroll" : "hidden";
        el.style.overflowY = c.scrollBars === 2 || c.scrollBars === 3 ? "scroll" : "hidden";
        el.style.background = c.back;
        el.style.color = c.fore;
        el.setAttribute("aria-label", c.access);
        el.addEventListener("input", () => {
          const v = el.value;
          call(() => withString(v, (p) => Module._zx_text(c.id, p)));
        });
        return el;
      },
      show: {
        caption(e, v) { if (e.el.value !== v) e.el.value = v; },
      },
    },
    "frame": {
      make(c, e) {
        const el = document.createElement("div");
        el.className = "ctl frame";
        el.setAttribute("role", "group");
        el.style.backgroundColor = c.back;
        el.style.color = c.fore;
        const edge = document.createElement("div");
        edge.className = "edge";
        // The etched edge runs through the middle of the caption's line.
        edge.style.top = Math.trunc(lineHeight(e.font) / 2) - 1 + "px";
        const cap = document.createElement("span");
        cap.className = "fcaption";
        el.append(edge, cap);
        return el;
      },
      show: {
        caption(e, v) {
          const cap = e.el.querySelector(".fcaption");
          cap.textContent = v;
          cap.style.display = v ? "" : "none";
          e.el.setAttribute("aria-label", v);
        },
      },
    },
    "option button": {
      make(c, e) {
        const el = document.createElement("div");
        el.className = "ctl option";
        el.setAttribute("role", "radio");
        el.tabIndex = -1;
        el.style.backgroundColor = c.back;
        el.style.color = c.fore;
        const mark = svg(12, 12, "");
        mark.classList.add("mark");
        mark.style.top = Math.trunc((c.height - 12) / 2) + "px";
        e.lines = lines(el);
        e.lines.classList.add("text");
        el.append(mark);
        return el;
      },
      show: {
        caption(e, v) { e.el.setAttribute("aria-label", v); },
        lines(e, v) {
          const d = e.design;
          placeText(e.lines, linesIn(v), e.font, { left: 17, width: d.width - 17, height: d.height, middle: true });
        },
        enabled(e, v) {
          common.enabled(e, v);
          kinds["option button"].show.selected(e, e.state.selected);
        },
        selected(e, v) {
          e.el.setAttribute("aria-checked", v ? "true" : "false");
          e.el.querySelector(".mark").innerHTML = optionMark(!!v, !!e.state.enabled && !e.state.pressed);
        },
        // Pressed, the mark's well goes grey, as on the desktop.
        pressed(e, v) { kinds["option button"].show.selected(e, e.state.selected); },
      },
    },
    "progress bar": {
      make(c, e) {
        const el = document.createElement("div");
        el.className = "ctl progress";
        el.setAttribute("role", "progressbar");
        el.setAttribute("aria-label", c.access);
        el.setAttribute("aria-valuemin", String(c.min));
        el.setAttribute("aria-valuemax", String(c.max));
        const fill = document.createElement("div");
        fill.className = "fill";
        fill.style.setProperty("--block", Math.max(2, Math.round((c.height - 4) * 2 / 3)) + "px");
        el.appendChild(fill);
        return el;
      },
      show: {
        value(e, v) {
          const d = e.design, span = d.max - d.min, part = span > 0 ? Math.min(1, Math.max(0, (v - d.min) / span)) : 0;
          // A whole number of pixels, so that the fill's edge is sharp.
          e.el.firstChild.style.width = Math.round(part * (d.width - 4)) + "px";
          e.el.setAttribute("aria-valuenow", String(v));
        },
      },
    },
    "image": { make: (c, e) => pictureControl(c, e, "image") },
    "picture box": { make: (c, e) => pictureControl(c, e, "picture") },
    "shape": {
      make(c) {
        const el = document.createElement("div");
        el.className = "ctl graphic";
        el.setAttribute("aria-hidden", "true");
        // Hard-edged, as the desktop draws them: the edge on whole pixels
        // and no smoothing.
        const w = Math.max(1, c.borderWidth), fill = c.solid ? c.fill : "none";
        let inner;
        if (c.circle) {
          const size = Math.min(c.width, c.height), x = Math.trunc((c.width - size) / 2), y = Math.trunc((c.height - size) / 2);
          inner = `<ellipse cx="${x + size / 2}" cy="${y + size / 2}" rx="${(size - w) / 2}" ry="${(size - w) / 2}" fill="${fill}" stroke="${c.line}" stroke-width="${w}" shape-rendering="crispEdges"/>`;
        } else {
          inner = `<rect x="${w / 2}" y="${w / 2}" width="${c.width - w}" height="${c.height - w}" fill="${fill}" stroke="${c.line}" stroke-width="${w}" shape-rendering="crispEdges"/>`;
        }
        el.appendChild(svg(c.width, c.height, inner));
        return el;
      },
    },
    "line": {
      make(c) {
        const el = document.createElement("div");
        el.className = "ctl graphic line";
        el.setAttribute("aria-hidden", "true");
        const w = Math.max(1, c.borderWidth);
        const s = svg(1, 1, "");
        s.removeAttribute("viewBox");
        s.setAttribute("width", Math.max(c.x1, c.x2) + w + 1);
        s.setAttribute("height", Math.max(c.y1, c.y2) + w + 1);
        // Pixel centres, so that a one-pixel line covers whole pixels.
        const at = (v) => Math.round(v) + 0.5;
        s.innerHTML = `<line x1="${at(c.x1)}" y1="${at(c.y1)}" x2="${at(c.x2)}" y2="${at(c.y2)}" stroke="${c.line}" stroke-width="${w}" shape-rendering="crispEdges"/>`;
        el.appendChild(s);
        return el;
      },
      // Its ends are in the container's coordinates: it spans the container.
      place: false,
    },
  };
  // Lines as the program sends them: an array, or its JSON.
  function linesIn(v) { return typeof v === "string" ? JSON.parse(v) : v || []; }
  function pictureControl(c, e, cls) {
    const el = document.createElement("div");
    el.className = "ctl " + cls + (c.stretch ? " stretch" : "");
    // Named by what it shows; a picture with no words for it is left out.
    if (c.access) {
      el.setAttribute("role", "img");
      el.setAttribute("aria-label", c.access);
    } else {
      el.setAttribute("aria-hidden", "true");
    }
    if (c.picture) el.appendChild(picture(c.picture));
    return el;
  }

  function createControl(c, f) {
    const kind = kinds[c.kind];
    if (!kind) return null;
    const entry = { id: c.id, design: c, form: f, kind, font: fontOf(c.font), state: Object.assign({}, c) };
    const el = kind.make(c, entry);
    entry.el = el;
    el.dataset.control = c.key;
    applyFont(el, c.font);
    if (kind.place === false) {
      el.style.left = el.style.top = "0px";
      el.style.width = el.style.height = "0px";
    } else {
      el.style.left = c.left + "px";
      el.style.top = c.top + "px";
      el.style.width = c.width + "px";
      el.style.height = c.height + "px";
    }
    controls.set(c.id, entry);
    f.controls.set(c.id, entry);
    for (const p of ["caption", "lines", "visible", "enabled", "selected", "value"]) if (p in c) show(entry, p, c[p]);
    return el;
  }

  function show(entry, prop, value) {
    entry.state[prop] = value;
    const own = entry.kind.show && entry.kind.show[prop];
    if (own) own(entry, value);
    else if (common[prop] && !(entry.kind.place === false && (prop === "left" || prop === "top"))) common[prop](entry, value);
  }

  function setProp(id, prop, value) {
    const entry = controls.get(id);
    if (entry) show(entry, prop, value);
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
    if (painted) desktop().scrollTo(0, 0);
    const frame = d.border === 0 ? 0 : 3, title = d.border === 0 ? 0 : 19;
    win.style.left = x - frame + "px";
    win.style.top = y - frame - title + "px";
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

  // ---- timers: the program keeps each timer's deadlines; the page only
  // arms the one-shot delay it asks for and says when it has run out ----
  function arm(id, delay) {
    disarm(id);
    timers.set(id, setTimeout(() => {
      timers.delete(id);
      call(() => Module._zx_delay(id));
    }, delay));
  }
  function disarm(id) {
    if (timers.has(id)) clearTimeout(timers.get(id));
    timers.delete(id);
  }

  // ---- message boxes ----
  let okLines = null;  // the OK button's caption, placed once
  // A box laid out by the program's rule: its client area's size, the
  // icon's, the text's and the button's places, and the text's lines.
  function showBox(id, owner, b) {
    const win = document.createElement("div");
    win.className = "window box";
    win.setAttribute("role", "alertdialog");
    win.setAttribute("aria-modal", "true");
    win.setAttribute("aria-label", b.title);
    win.dataset.box = String(id);
    win.dataset.style = String(b.style);
    const bar = document.createElement("div");
    bar.className = "titlebar";
    const cap = document.createElement("span");
    cap.className = "caption";
    cap.textContent = b.title;
    const close = document.createElement("button");
    close.className = "close";
    close.tabIndex = -1;
    close.setAttribute("aria-label", "Закрыть окно");
    close.appendChild(svg(8, 7, closeGlyph));
    close.addEventListener("click", () => dismiss(id));
    bar.append(cap, close);
    const body = document.createElement("div");
    body.className = "body";
    body.style.width = b.width + "px";
    body.style.height = b.height + "px";
    const at = (el, r) => {
      el.style.left = r.x + "px";
      el.style.top = r.y + "px";
      el.style.width = r.width + "px";
      el.style.height = r.height + "px";
    };
    if (icons[b.style] && b.icon.width) {
      const icon = svg(32, 32, icons[b.style]);
      icon.classList.add("icon");
      at(icon, b.icon);
      body.appendChild(icon);
    }
    const f = fontOf(b.font);
    const t = document.createElement("div");
    t.className = "text";
    at(t, b.text);
    placeText(lines(t), b.lines, f, { width: b.text.width });
    body.appendChild(t);
    const ok = document.createElement("button");
    ok.className = "btn focus";
    at(ok, b.button);
    if (!okLines) {
      okLines = lines(document.createElement("div"));
      placeText(okLines, ["OK"], f, { width: b.button.width, height: b.button.height, align: 2, middle: true });
    }
    ok.appendChild(okLines.cloneNode(true));
    ok.setAttribute("aria-label", "OK");
    ok.tabIndex = -1;
    ok.addEventListener("mousedown", (e) => { e.preventDefault(); ok.classList.add("down"); });
    ok.addEventListener("click", () => dismiss(id));
    body.appendChild(ok);
    win.append(bar, body);
    applyFont(win, b.font);
    desktop().appendChild(win);
    // Centred on its screen; a box opened above others steps down and right
    // so that each one can be reached. (Its border is 3 pixels, its title
    // bar 19.)
    const w = b.width + 6, h = b.height + 3 + 19 + 3;
    const owned = forms.get(owner);
    const r = owned && !owned.el.hidden ? owned.el.getBoundingClientRect() : { left: 0, top: 0, width: innerWidth, height: innerHeight };
    const step = (boxes.length % 12) * 20;
    win.style.left = Math.round(r.left + (r.width - w) / 2) + step + "px";
    win.style.top = Math.max(0, Math.round(r.top + (r.height - h) / 2)) + step + "px";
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
    ZPage.beeps++;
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
    ZPage.tones++;
    osc.stop(start + length);
    // Several in a row are spaced as the program says, so that each is heard.
    soundFree = start + Math.max(length, spacing);
  }

  function quit() {
    ended = true;
    for (const id of [...timers.keys()]) disarm(id);
    for (const b of boxes.splice(0)) b.el.remove();
    for (const id of [...forms.keys()]) destroyForm(id);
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

  // ---- input that is not a screen's own ----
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
  // the page's own: Enter and Escape close it at once, Space on release,
  // as its OK button takes them.
  function boxKey(e, down) {
    const k = e.key, ok = boxes[boxes.length - 1].el.querySelector(".btn");
    if (k === "Tab" || k === " " || k === "Enter" || k === "Escape") e.preventDefault();
    if (e.repeat) return;
    if (down && (k === "Enter" || k === "Escape")) dismiss(boxes[boxes.length - 1].id);
    else if (down && k === " ") ok.classList.add("down");
    else if (!down && k === " " && ok.classList.contains("down")) dismiss(boxes[boxes.length - 1].id);
  }
  function key(e, down) {
    if (ended) return;
    if (boxes.length) return boxKey(e, down);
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
  for (const ev of ["pointerdown", "keydown"]) document.addEventListener(ev, unlockAudio, { capture: true });

  // ---- start-up (the loading is load.js's) ----
  // A focus before the first frame would force a layout of its own: the
  // first screen's control takes it once the screen is painted.
  let painted = false, focusLater = null;
  function focusAfterPaint(el) {
    if (painted) el.focus({ preventScroll: true });
    else focusLater = el;
  }
  // Called by the loader (load.js) once the program and the splash's face are in.
  function markPainted() {
    if (painted) return;
    painted = true;
    const el = focusLater;
    focusLater = null;
    if (el && el.isConnected && boxes.length === 0) el.focus({ preventScroll: true });
  }
  // A person's first key or press comes after the first frame whatever the
  // timers say (they may be held, as a test's clock holds them): the focus
  // must be where the program put it before that input is handled.
  for (const type of ["keydown", "mousedown"]) document.addEventListener(type, markPainted, true);
  function start() {
    call(() => Module._zx_start());
    requestAnimationFrame(() => {
      ZPage.started = performance.now();
      setTimeout(markPainted);
    });
  }

  return {
    createForm, showForm, pageSize, destroyForm, setProp, setFocus, arm, disarm, showBox, hideBox, beep, quit,
    start, beeps: 0, started: 0,
    // For the program: measures in a font plan's face.
    textWidth: (plan, text) => textWidth(fontOf(plan), text),
    lineHeight: (plan) => lineHeight(fontOf(plan)),
    // "none" until the first gesture lets the page make a sound.
    audio: () => (audio ? audio.state : audioTried ? "refused" : "none"),
    tones: 0,
    fibers: () => Module._zx_fibers(),
    designs: () => {
      const p = Module._zx_designs();
      try { return JSON.parse(Module.UTF8ToString(p)); } finally { Module._free(p); }
    },
    openBoxes: () => boxes.map((b) => b.id),
  };
})();
