// Message boxes: each laid out and placed by the program's rule, in front of
// every screen; dismissed by its OK button, its close button or its keys,
// which the program's box rule decides.
"use strict";

var ZBoxes = (function () {
  const { call } = ZBridge;
  const { fontOf, applyFont, lines, placeText } = ZText;
  const { svg, icons, closeGlyph, focusRing } = ZArt;
  const { desktop, forms, front, activate, setFocus } = ZScreens;
  const boxes = [];            // open boxes, first opened first: {id, el, owner}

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
    placeText(lines(t), b.lines);
    body.appendChild(t);
    const ok = document.createElement("button");
    ok.className = "btn focus";
    at(ok, b.button);
    placeText(lines(ok), b.ok);
    ok.appendChild(focusRing(b.button.width, b.button.height, b.okFocus, ZPage.look.focusOnFace));
    ok.setAttribute("aria-label", "OK");
    ok.tabIndex = -1;
    ok.addEventListener("pointerdown", (e) => { e.preventDefault(); ok.classList.add("down"); });
    ok.addEventListener("click", () => dismiss(id));
    body.appendChild(ok);
    win.append(bar, body);
    applyFont(win, b.font);
    desktop().appendChild(win);
    // Where the program placed its window: centred on its screen's, stepped
    // down and right above the ones before it.
    win.style.left = b.x + "px";
    win.style.top = b.y + "px";
    boxes.push({ id: id, el: win, owner: owner });
    // In front of everything; the screens' title bars go inactive.
    win.style.zIndex = front();
    if (boxes.length === 1) for (const g of forms.values()) g.el.classList.add("inactive");
    ok.focus({ preventScroll: true });
  }
  // The program placed it anew (the page's room changed).
  function placeBox(id, x, y) {
    const b = boxes.find((x) => x.id === id);
    if (!b) return;
    b.el.style.left = x + "px";
    b.el.style.top = y + "px";
  }

  function hideBox(id) {
    const i = boxes.findIndex((b) => b.id === id);
    if (i < 0) return;
    boxes[i].el.remove();
    boxes.splice(i, 1);
    if (boxes.length) boxes[boxes.length - 1].el.querySelector(".btn").focus({ preventScroll: true });
    else {
      const active = ZScreens.active();
      activate(active);
      const f = forms.get(active);
      if (f && f.focus) setFocus(active, f.focus);
    }
  }
  function dismiss(id) { call(() => Module._zx_dismiss(id)); }

  // A key while a box is open goes to the top one: the program's box rule
  // says what it does (1: OK shows pressed; 2: the box is dismissed).
  function boxKey(e, down) {
    const k = e.key, top = boxes[boxes.length - 1], ok = top.el.querySelector(".btn");
    if (k === "Tab" || k === " " || k === "Enter" || k === "Escape") e.preventDefault();
    const pressed = ok.classList.contains("down") ? 1 : 0;
    const action = call(() => {
      let a = 0;
      ZBridge.withString(k, (p) => { a = Module._zx_box_key(top.id, p, down ? 1 : 0, e.repeat ? 1 : 0, pressed); });
      return a;
    });
    if (action === 1) ok.classList.add("down");
  }

  return { open: boxes, showBox, hideBox, boxKey, placeBox };
})();
