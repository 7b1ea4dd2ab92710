// The page's desktop: the screens at the program's own pixels, each whole on
// any screen. Where the open windows do not fit the visible part of the
// page, the desktop is drawn scaled down (one transform) until each of them
// does; the room that leaves, in the program's pixels, is the work area the
// page reports to the program, which places its windows on it. It fits
// again when the visible part changes (a resize, a phone turned).
//
// Before the program has arrived, the first screen (written into the page by
// the build, first_screen.cpp) is fitted and placed here, by the program's
// own rule for where a window goes, compiled on its own (place.wasm).
"use strict";

var ZDesktop = (function () {
  const desktop = () => document.getElementById("desktop");
  let scale = 1;
  let area = null;
  let changed = null;

  // The visible part of the page in CSS pixels, at the page's own zoom (a
  // pinch into the page changes nothing here), read once and on each change:
  // read while the page is being read or the program lays a screen out, it
  // would force a layout there and then. The first time it comes from the
  // browser's own first layout (a ResizeObserver hears of it before the
  // first paint).
  function measure() {
    const v = window.visualViewport;
    if (v) return { width: v.width * v.scale, height: v.height * v.scale };
    return { width: window.innerWidth, height: window.innerHeight };
  }
  let view = null;
  const visible = () => view || (view = measure());

  // Fits the desktop to windows of these outer sizes ({width, height} in
  // the program's pixels, frames included): scaled down only as far as the
  // largest needs, and then, if that costs little, a little further to a
  // whole number of device pixels a pixel, so that text stays on them.
  // Returns whether the work area (area) changed.
  function fit(sizes) {
    const before = area;
    const view = visible();
    let s = 1;
    for (const w of sizes) s = Math.min(s, view.width / w.width, view.height / w.height);
    const dpr = window.devicePixelRatio || 1;
    if (s < 1 && Math.floor(s * dpr) >= 1 && Math.floor(s * dpr) / dpr >= s * 0.85) s = Math.floor(s * dpr) / dpr;
    // A window that fits exactly fits after the division, too.
    const next = { width: Math.floor(view.width / s + 1e-6), height: Math.floor(view.height / s + 1e-6) };
    const el = desktop();
    if (s !== scale || !area || next.width !== area.width || next.height !== area.height) {
      if (s === 1) {
        el.style.transform = el.style.transformOrigin = el.style.width = el.style.height = "";
        el.style.right = el.style.bottom = "";
      } else {
        el.style.transformOrigin = "0 0";
        el.style.transform = `scale(${s})`;
        el.style.width = next.width + "px";
        el.style.height = next.height + "px";
        el.style.right = el.style.bottom = "auto";
      }
      el.classList.toggle("scaled", s !== 1);
    }
    scale = s;
    area = next;
    return !before || before.width !== area.width || before.height !== area.height;
  }

  // The program's rule for where a window goes, from its block in the page.
  let rule = null;
  function place(manual, left, top, width, height, frame) {
    if (!rule) {
      const text = atob(document.querySelector('script[data-file="place.wasm"]').textContent.trim());
      const bytes = Uint8Array.from(text, (c) => c.charCodeAt(0));
      rule = new WebAssembly.Instance(new WebAssembly.Module(bytes)).exports.place;
    }
    const p = rule(manual ? 1 : 0, left, top, width, height, frame[0], frame[1], frame[2], frame[3], area.width, area.height);
    return { x: p >> 16, y: (p << 16) >> 16 };
  }

  // The first screen as the build wrote it, while the program is not there,
  // placed once the browser has laid the page out (and again on a change).
  const first = () => document.getElementById("first-screen");
  function showFirst() {
    if (!first() || !window.ResizeObserver) return placeFirst();
    let seen = false;
    new ResizeObserver((entries) => {
      const box = entries[entries.length - 1].contentRect;
      if (!seen) {
        seen = true;
        if (!view && (!window.visualViewport || window.visualViewport.scale === 1)) view = { width: box.width, height: box.height };
        if (!changed) placeFirst();
      }
    }).observe(document.documentElement);
  }
  function placeFirst() {
    const win = first();
    if (!win) return;
    const [width, height] = win.dataset.client.split(" ").map(Number);
    const frame = win.dataset.frame.split(" ").map(Number);
    const [manual, left, top] = win.dataset.place.split(" ").map(Number);
    fit([{ width: width + frame[0] + frame[2], height: height + frame[1] + frame[3] }]);
    const at = place(manual, left, top, width, height, frame);
    win.style.left = at.x - frame[0] + "px";
    win.style.top = at.y - frame[1] + "px";
  }

  // A change of the visible part: the first screen placed again, or the
  // program told (onChange).
  function resized() {
    view = measure();
    if (changed) changed();
    else placeFirst();
  }
  if (window.visualViewport) window.visualViewport.addEventListener("resize", resized);
  else window.addEventListener("resize", resized);

  return {
    fit,
    showFirst,
    placeFirst,
    first,
    // Called on every change of the visible part once the program places the windows.
    onChange(fn) { changed = fn; },
    get scale() { return scale; },
    get area() {
      if (!area) fit([]);
      return area;
    },
  };
})();
