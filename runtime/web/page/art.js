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
  // The layer's palette and option mark (ZPage.look, from the program).
  // The option mark, pixel for pixel, as the layer has it: its rows, a
  // letter a pixel (look::kOptionMark).
  function optionMark(selected, enabled) {
    const look = ZPage.look;
    const well = enabled ? look.window : look.face, dot = enabled ? "#000000" : look.dark;
    const colours = { d: look.dark, k: look.shadow, w: look.light, l: look.light3d, f: well, "*": selected ? dot : well };
    let s = "";
    look.optionMark.forEach((row, y) => {
      for (let x = 0; x < row.length; x++) {
        const c = colours[row[x]];
        if (c) s += `<rect x="${x}" y="${y}" width="1" height="1" fill="${c}"/>`;
      }
    });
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

  // A shape's or a line's pixels, as the program rasterised them: a path of
  // the pen's runs and one of the fill's.
  function runs(width, height, c) {
    return svg(width, height, `<path d="${c.fillPath}" fill="${c.fill}"/><path d="${c.penPath}" fill="${c.line}"/>`);
  }
  function shape(c) { return runs(c.width, c.height, c); }
  // A line's pixels lie in its container's coordinates.
  function line(c) {
    const s = runs(1, 1, c);
    s.removeAttribute("viewBox");
    s.setAttribute("width", Math.ceil(Math.max(c.x1, c.x2) + c.borderWidth + 2));
    s.setAttribute("height", Math.ceil(Math.max(c.y1, c.y2) + c.borderWidth + 2));
    return s;
  }
  // The dots of a focus rectangle, as the program placed them.
  function focusRing(w, h, path, colour) {
    const s = svg(w, h, `<path d="${path}" fill="${colour}"/>`);
    s.classList.add("focusring");
    return s;
  }

  return { picture, svg, optionMark, icons, closeGlyph, shape, line, focusRing };
})();
