// Text: the fonts as the program's font plan says (face, pixel size, bold of
// its own or emboldened, spacing), text measured for the program, and the
// lines the program broke a caption into, each where the program placed it
// (on a whole pixel, as the desktop draws them: a centred line of odd width
// would otherwise sit half a pixel off and every glyph pixel come out grey).
"use strict";

var ZText = (function () {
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

  // The element that holds a control's placed lines, inside el.
  const lines = (el) => {
    const box = document.createElement("span");
    box.className = "lines";
    el.appendChild(box);
    return box;
  };
  // Puts the lines in box (an element of its own inside the control) where
  // the program placed them: [{t, x, y}], each on a whole pixel.
  function placeText(box, placed) {
    box.replaceChildren();
    for (const line of placed) {
      const span = document.createElement("span");
      span.className = "line";
      span.style.left = line.x + "px";
      span.style.top = line.y + "px";
      span.textContent = line.t;
      box.appendChild(span);
    }
  }

  return { fontOf, applyFont, textWidth, lineHeight, lines, placeText };
})();
