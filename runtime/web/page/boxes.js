// Message boxes: each laid out by the program's rule, in front of every
// screen, stepped down and right above the ones before it; dismissed by its
// OK button, its close button or its keys (Enter, Escape, Space), as the
// program's boxes take them.
"use strict";

var ZBoxes = (function () {
  const { call } = ZBridge;
  const { fontOf, applyFont, lines, placeText } = ZText;
  const { svg, icons, closeGlyph } = ZArt;
  const { desktop, forms, front, activate, setFocus } = ZScreens;
  const boxes = [];            // open boxes, first opened first: {id, el, owner}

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
    ok.addEventListener("pointerdown", (e) => { e.preventDefault(); ok.classList.add("down"); });
    ok.addEventListener("click", () => dismiss(id));
    body.appendChild(ok);
    win.append(bar, body);
    applyFont(win, b.font);
    desktop().appendChild(win);
    // Centred on its screen; a box opened above others steps down and right
    // so that each one can be reached; kept on the desktop's room. (Its
    // border is 3 pixels, its title bar 19.)
    const w = b.width + 6, h = b.height + 3 + 19 + 3;
    const entry = { id: id, el: win, owner: owner, size: { width: w, height: h }, step: (boxes.length % 12) * 20 };
    boxes.push(entry);
    // A box larger than the room the screens left: the program places them anew.
    if (ZScreens.fit(0)) ZScreens.refit();
    place(entry);
    // In front of everything; the screens' title bars go inactive.
    win.style.zIndex = front();
    if (boxes.length === 1) for (const g of forms.values()) g.el.classList.add("inactive");
    ok.focus({ preventScroll: true });
  }
  // The owner's place is where the program put it (showForm), in the
  // desktop's own pixels.
  function place(box) {
    const owned = forms.get(box.owner), room = ZDesktop.area, w = box.size.width, h = box.size.height;
    const r = owned && !owned.el.hidden
      ? { left: parseFloat(owned.el.style.left), top: parseFloat(owned.el.style.top), width: owned.el.offsetWidth, height: owned.el.offsetHeight }
      : { left: 0, top: 0, width: room.width, height: room.height };
    const x = Math.round(r.left + (r.width - w) / 2) + box.step, y = Math.round(r.top + (r.height - h) / 2) + box.step;
    box.el.style.left = Math.max(0, Math.min(x, room.width - w)) + "px";
    box.el.style.top = Math.max(0, Math.min(y, room.height - h)) + "px";
  }
  function placeAll() { for (const b of boxes) place(b); }

  function hideBox(id) {
    const i = boxes.findIndex((b) => b.id === id);
    if (i < 0) return;
    boxes[i].el.remove();
    boxes.splice(i, 1);
    if (ZScreens.fit(0)) ZScreens.refit();
    if (boxes.length) boxes[boxes.length - 1].el.querySelector(".btn").focus({ preventScroll: true });
    else {
      const active = ZScreens.active();
      activate(active);
      const f = forms.get(active);
      if (f && f.focus) setFocus(active, f.focus);
    }
  }
  function dismiss(id) { call(() => Module._zx_dismiss(id)); }

  // A key while a box is open: Enter and Escape close the top one at once,
  // Space on release, as its OK button takes them.
  function boxKey(e, down) {
    const k = e.key, ok = boxes[boxes.length - 1].el.querySelector(".btn");
    if (k === "Tab" || k === " " || k === "Enter" || k === "Escape") e.preventDefault();
    if (e.repeat) return;
    if (down && (k === "Enter" || k === "Escape")) dismiss(boxes[boxes.length - 1].id);
    else if (down && k === " ") ok.classList.add("down");
    else if (!down && k === " " && ok.classList.contains("down")) dismiss(boxes[boxes.length - 1].id);
  }

  return { open: boxes, showBox, hideBox, boxKey, placeAll };
})();
