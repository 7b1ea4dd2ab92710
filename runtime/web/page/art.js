// Drawn art: the pictures, and what the page draws itself as SVG: the option
// mark, the message boxes' icons, the close button's cross, the shapes and
// the lines.
"use strict";

var ZArt = (function () {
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
  // A message box's icon (32 by 32) by the box's style.
  const icons = {
    16: `<circle cx="16" cy="16" r="14.5" fill="#f00" stroke="#800000"/><path d="M10 10 22 22M22 10 10 22" stroke="#fff" stroke-width="4"/>`,
    32: `<circle cx="16" cy="15" r="13.5" fill="#fff" stroke="#000"/><path d="M9 26 7 31 14 27.5" fill="#fff" stroke="#000"/><text x="16" y="22" text-anchor="middle" font-family="Tahoma Web, sans-serif" font-weight="bold" font-size="20" fill="#00f">?</text>`,
    48: `<path d="M16 1.5 31 29.5H1Z" fill="#ff0" stroke="#000" stroke-linejoin="round"/><rect x="14" y="9" width="4" height="12" fill="#000"/><rect x="14" y="23" width="4" height="4" fill="#000"/>`,
    64: `<circle cx="16" cy="15" r="13.5" fill="#fff" stroke="#000"/><path d="M9 26 7 31 14 27.5" fill="#fff" stroke="#000"/><rect x="14" y="12" width="4" height="11" fill="#00f"/><rect x="14" y="6" width="4" height="4" fill="#00f"/>`,
  };
  // The title bar's close cross (8 by 7).
  const closeGlyph = `<path d="M0 0h2v1h1v1h1v1h2v-1h1v-1h1v-1h2v1h-1v1h-1v1h-1v1h-1v1h1v1h1v1h1v1h1v1h-2v-1h-1v-1h-1v-1h-2v1h-1v1h-1v1h-2v-1h1v-1h1v-1h1v-1h1v-1h-1v-1h-1v-1h-1v-1h-1z" fill="#000"/>`;

  // A shape control's drawing, hard-edged, as the desktop draws them: the
  // edge on whole pixels and no smoothing.
  function shape(c) {
    const w = Math.max(1, c.borderWidth), fill = c.solid ? c.fill : "none";
    let inner;
    if (c.circle) {
      const size = Math.min(c.width, c.height), x = Math.trunc((c.width - size) / 2), y = Math.trunc((c.height - size) / 2);
      inner = `<ellipse cx="${x + size / 2}" cy="${y + size / 2}" rx="${(size - w) / 2}" ry="${(size - w) / 2}" fill="${fill}" stroke="${c.line}" stroke-width="${w}" shape-rendering="crispEdges"/>`;
    } else {
      inner = `<rect x="${w / 2}" y="${w / 2}" width="${c.width - w}" height="${c.height - w}" fill="${fill}" stroke="${c.line}" stroke-width="${w}" shape-rendering="crispEdges"/>`;
    }
    return svg(c.width, c.height, inner);
  }
  // A line control's drawing, its ends in the container's coordinates.
  function line(c) {
    const w = Math.max(1, c.borderWidth);
    const s = svg(1, 1, "");
    s.removeAttribute("viewBox");
    s.setAttribute("width", Math.max(c.x1, c.x2) + w + 1);
    s.setAttribute("height", Math.max(c.y1, c.y2) + w + 1);
    // Pixel centres, so that a one-pixel line covers whole pixels.
    const at = (v) => Math.round(v) + 0.5;
    s.innerHTML = `<line x1="${at(c.x1)}" y1="${at(c.y1)}" x2="${at(c.x2)}" y2="${at(c.y2)}" stroke="${c.line}" stroke-width="${w}" shape-rendering="crispEdges"/>`;
    return s;
  }

  return { picture, svg, optionMark, icons, closeGlyph, shape, line };
})();
