// The control kinds: how each kind is made and shown, keyed by the forms
// layer's own names of the kinds (as the program sends them). make builds
// the element; show holds what a kind shows its own way, the rest is common
// to all. A kind without an entry (the timer) has no element. Also every
// control made, by its id, and the program's changes to them (setProp).
"use strict";

var ZKinds = (function () {
  const { call, withString } = ZBridge;
  const { fontOf, applyFont, lineHeight, lines, placeText } = ZText;
  const { picture, svg, optionMark, focusRing } = ZArt;
  const controls = new Map();  // id -> {el, design, form}

  const common = {
    // The layer says when a button looks pressed (the pointer's and Space's rules).
    pressed(e, v) { e.el.classList.toggle("down", !!v); },
    left(e, v) { e.el.style.left = v + "px"; },
    top(e, v) { e.el.style.top = v + "px"; },
    visible(e, v) { e.el.classList.toggle("hidden", !v); },
    enabled(e, v) { e.el.classList.toggle("disabled", !v); },
    fore(e, v) { e.el.style.color = v; },
    // The focus rectangle's dots, as the program placed them.
    focusPath(e, v) { if (e.ring) e.ring.firstChild.setAttribute("d", v); },
  };
  // The focus rectangle of a control that shows one, hidden until it has the focus.
  function ring(c, e, el) {
    e.ring = focusRing(c.width, c.height, c.focusPath || "", c.focusColour || "#000");
    el.appendChild(e.ring);
  }
  const aligns = ["left", "right", "center"];
  const kinds = {
    "push button": {
      make(c, e) {
        const el = document.createElement("button");
        el.className = "ctl btn";
        el.tabIndex = -1;
        e.lines = lines(el);
        ring(c, e, el);
        return el;
      },
      show: {
        caption(e, v) { e.el.setAttribute("aria-label", v); },
        // Centred both ways, as the desktop's button draws its caption.
        lines(e, v) { placeText(e.lines, linesIn(v)); },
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
        lines(e, v) { placeText(e.lines, linesIn(v)); },
      },
    },
    "text box": {
      make(c, e) {
        // A locked box takes no typing: the program's lines in a scrolling box.
        if (c.locked) return lockedText(c, e);
        const el = document.createElement("textarea");
        el.className = "ctl textbox scrolls" + (c.multiLine ? "" : " single");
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
        caption(e, v) {
          if (e.design.locked) e.el.setAttribute("aria-label", e.design.access);
          else if (e.el.value !== v) e.el.value = v;
        },
        lines(e, v) {
          if (!e.lines) return;
          const placed = linesIn(v);
          placeText(e.lines, placed);
          // As tall as its lines, for the scroll bar.
          const last = placed[placed.length - 1];
          e.lines.style.height = (last ? last.y + lineHeight(e.font) : 0) + "px";
        },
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
          // A frame without a caption is named as the program names it.
          e.el.setAttribute("aria-label", v || e.design.access);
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
        mark.style.top = c.markTop + "px";
        e.lines = lines(el);
        e.lines.classList.add("text");
        el.append(mark);
        ring(c, e, el);
        return el;
      },
      show: {
        caption(e, v) { e.el.setAttribute("aria-label", v); },
        lines(e, v) { placeText(e.lines, linesIn(v)); },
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
        return el;
      },
      show: {
        value(e, v) { e.el.setAttribute("aria-valuenow", String(v)); },
        // The blocks where the program's look puts them: [[x, width]...].
        blocks(e, v) {
          const h = e.design.height - 4;
          e.el.replaceChildren();
          for (const [x, w] of linesIn(v)) {
            const b = document.createElement("div");
            b.className = "block";
            b.style.left = x + "px";
            b.style.width = w + "px";
            b.style.height = h + "px";
            e.el.appendChild(b);
          }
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
        el.appendChild(ZArt.shape(c));
        return el;
      },
    },
    "line": {
      make(c) {
        const el = document.createElement("div");
        el.className = "ctl graphic line";
        el.setAttribute("aria-hidden", "true");
        el.appendChild(ZArt.line(c));
        return el;
      },
      // Its ends are in the container's coordinates: it spans the container.
      place: false,
    },
  };
  // Lines (or blocks) as the program sends them: an array, or its JSON.
  function linesIn(v) { return typeof v === "string" ? JSON.parse(v) : v || []; }
  // A locked text box: a box with the classic edge that scrolls its lines.
  function lockedText(c, e) {
    const el = document.createElement("div");
    el.className = "ctl textbox locked" + (c.multiLine ? "" : " single");
    el.setAttribute("role", "textbox");
    el.setAttribute("aria-readonly", "true");
    el.setAttribute("aria-multiline", c.multiLine ? "true" : "false");
    el.setAttribute("aria-label", c.access);
    el.style.background = c.back;
    el.style.color = c.fore;
    // What scrolls lies inside the edge, its scroll bar too.
    const port = document.createElement("div");
    port.className = "port scrolls";
    port.style.overflowY = c.scrollBars === 2 || c.scrollBars === 3 ? "scroll" : "hidden";
    el.appendChild(port);
    e.lines = lines(port);
    return el;
  }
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
    if (c.picture && cls === "picture") {
      const inner = document.createElement("div");
      inner.className = "inner";
      inner.appendChild(picture(c.picture));
      el.appendChild(inner);
    } else if (c.picture) {
      el.appendChild(picture(c.picture));
    }
    // A picture box can hold the focus: the page's goes where the program's is.
    if (c.kind === "picture box") el.tabIndex = -1;
    return el;
  }

  // The element of a screen's control c (null for a kind that has none).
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
    for (const p of ["caption", "lines", "visible", "enabled", "selected", "value", "blocks"]) if (p in c) show(entry, p, c[p]);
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

  return { controls, createControl, setProp };
})();
