// Every caption of every screen on whole pixels, at one and two device
// pixels a pixel: each line, title and frame caption starts at a whole
// pixel, and where a caption is drawn in the pixel face, every pixel its
// text changes is one of its own colours (a glyph half a pixel off comes out
// in greys of its own). Shapes and lines are hard-edged the same way, and
// a text box with nothing to scroll shows its scroll bar disabled.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

const session = s.session();

// The rectangles of what is drawn on a screen (and its boxes): each
// caption's text, with the colours it may paint, and whether the geometry
// alone is checked (an outline face is smoothed, on the desktop too).
function collect(root) {
  const out = [];
  const hex = (c) => {
    const m = /rgba?\((\d+), (\d+), (\d+)/.exec(c);
    return m ? "#" + [m[1], m[2], m[3]].map((v) => Number(v).toString(16).padStart(2, "0")).join("") : c;
  };
  const textRects = (el) => {
    const r = document.createRange();
    r.selectNodeContents(el);
    return [...r.getClientRects()].filter((q) => q.width > 0);
  };
  const where = (el) => `${(el.closest("[data-screen]") || {}).dataset?.screen || "box"} ${(el.closest("[data-control]") || {}).dataset?.control || el.className}`;
  // Every element that holds a caption's text itself.
  const texts = [...root.querySelectorAll(".line, .titlebar .caption, .fcaption, .box .text, .btn, .label, .option .text")]
    .filter((el) => [...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim()));
  for (const el of texts) {
    if (!el.textContent.trim() || el.closest(".hidden, [hidden]") || getComputedStyle(el).display === "none") continue;
    const cs = getComputedStyle(el);
    const disabled = !!el.closest(".disabled");
    const colours = disabled ? ["#808080", "#ffffff"] : [hex(cs.color)];
    const pixelFace = cs.fontFamily.startsWith('"MS Sans Serif');
    for (const q of textRects(el)) out.push({ what: `${where(el)} "${el.textContent.slice(0, 24)}"`, x: q.x, y: q.y, w: q.width, h: q.height, colours, pixelFace, text: true });
  }
  for (const el of root.querySelectorAll(".graphic")) {
    if (el.closest(".hidden, [hidden]")) continue;
    // Its parts (the pen's and the fill's runs): the colours of those it draws.
    const parts = [...el.querySelectorAll("svg > *")].filter((p) => p.tagName !== "path" || p.getAttribute("d"));
    const colours = parts.flatMap((p) => [p.getAttribute("stroke"), p.getAttribute("fill")]).filter((c) => c && c !== "none");
    const q = el.querySelector("svg").getBoundingClientRect();
    out.push({ what: where(el), x: q.x, y: q.y, w: q.width, h: q.height, colours: colours.map((c) => c.toLowerCase()), pixelFace: true, text: false });
  }
  return out;
}

// The pixels of rect in two pictures (with and without what is drawn) that
// differ and are none of its colours.
async function strayPixels(page, withIt, without, items, scale, origin) {
  return page.evaluate(async ([a, b, items, scale, origin]) => {
    const load = async (d) => {
      const img = new Image();
      img.src = "data:image/png;base64," + d;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return { w: c.width, d: g.getImageData(0, 0, c.width, c.height).data };
    };
    const A = await load(a), B = await load(b);
    const bad = [];
    for (const it of items) {
      const want = it.colours.map((h) => [1, 3, 5].map((k) => parseInt(h.substr(k, 2), 16)));
      const x0 = Math.floor((it.x - origin.x) * scale), y0 = Math.floor((it.y - origin.y) * scale);
      const x1 = Math.ceil((it.x + it.w - origin.x) * scale) + scale, y1 = Math.ceil((it.y + it.h - origin.y) * scale) + scale;
      let n = 0, sample = "";
      for (let y = Math.max(0, y0); y < y1; y++) for (let x = Math.max(0, x0); x < Math.min(A.w, x1); x++) {
        const k = (y * A.w + x) * 4;
        if (k + 2 >= A.d.length) continue;
        if (A.d[k] === B.d[k] && A.d[k + 1] === B.d[k + 1] && A.d[k + 2] === B.d[k + 2]) continue;
        if (want.some((c) => c[0] === A.d[k] && c[1] === A.d[k + 1] && c[2] === A.d[k + 2])) continue;
        if (!n) sample = "#" + [A.d[k], A.d[k + 1], A.d[k + 2]].map((v) => v.toString(16).padStart(2, "0")).join("") + ` at ${x},${y}`;
        n++;
      }
      if (n) bad.push(`${it.what}: ${n} pixels of other colours (${sample}), allowed ${it.colours.join(" ")}`);
    }
    return bad;
  }, [withIt.toString("base64"), without.toString("base64"), items, scale, origin]);
}

// Checks what is on the page now: the screen name, and any boxes above it.
async function checkShown(page, name, scale) {
  const win = s.screen(page, name);
  await win.waitFor();
  const items = await page.evaluate(([src, name]) => {
    const collect = new Function(`return (${src})`)();
    const roots = [document.querySelector(`[data-screen="${name}"]`), ...document.querySelectorAll(".box")];
    return roots.flatMap((r) => collect(r));
  }, [collect.toString(), name]);
  assert.ok(items.length > 0, `${name}: something is drawn`);
  const problems = [];
  for (const it of items) {
    if (!it.text) continue;
    const whole = (v) => Math.abs(v - Math.round(v)) < 0.001;
    if (!whole(it.x) || !whole(it.y)) problems.push(`${it.what} at ${it.x},${it.y}`);
  }
  // A picture with and without the text and the graphics.
  const b = await win.boundingBox();
  let clip = { x: b.x, y: b.y, width: b.width, height: b.height };
  for (const q of await page.locator(".box").all()) {
    const r = await q.boundingBox();
    const x0 = Math.min(clip.x, r.x), y0 = Math.min(clip.y, r.y);
    clip = { x: x0, y: y0, width: Math.max(clip.x + clip.width, r.x + r.width) - x0, height: Math.max(clip.y + clip.height, r.y + r.height) - y0 };
  }
  const withIt = await page.screenshot({ clip, animations: "disabled", caret: "hide" });
  // A style sheet made in script: the page's policy takes no new <style>.
  const hide = ".line, .titlebar .caption, .fcaption, .box .text, .btn, .label, .option .text { color: transparent !important; text-shadow: none !important; } .graphic { visibility: hidden !important; }";
  await page.evaluate((css) => {
    window.__zxHide = new CSSStyleSheet();
    window.__zxHide.replaceSync(css);
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, window.__zxHide];
  }, hide);
  const without = await page.screenshot({ clip, animations: "disabled", caret: "hide" });
  await page.evaluate(() => { document.adoptedStyleSheets = document.adoptedStyleSheets.filter((x) => x !== window.__zxHide); });
  // Where drawn things overlap (a shape around labels), either's colours.
  const meets = (a, b) => a.x < b.x + b.w + 1 && b.x < a.x + a.w + 1 && a.y < b.y + b.h + 1 && b.y < a.y + a.h + 1;
  const checked = items.filter((it) => it.pixelFace).map((it) => ({
    ...it, colours: [...new Set(items.filter((o) => meets(it, o)).flatMap((o) => o.colours))],
  }));
  problems.push(...await strayPixels(page, withIt, without, checked, scale, { x: clip.x, y: clip.y }));
  assert.deepEqual(problems, [], `${name} at ${scale}x: captions and graphics on whole pixels`);
  return items.length;
}

// A text box's scroll bar with nothing to scroll is disabled: its arrows
// grey (with the white shadow), none of them black.
async function checkIdleScrollBar(page, form, key, scale) {
  const r = await s.control(page, form, key).boundingBox();
  // The up arrow's button at the bar's top and the down arrow's at its foot.
  const shot = await page.screenshot({ clip: { x: r.x + r.width - 16, y: r.y, width: 16, height: r.height } });
  const colours = await page.evaluate(async ([b64, scale, h]) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const seen = [];
    for (const top of [0, h - 16]) {
      const d = g.getImageData(4 * scale, (top + 4) * scale, 8 * scale, 8 * scale).data;
      const set = new Set();
      for (let k = 0; k < d.length; k += 4) set.add("#" + [d[k], d[k + 1], d[k + 2]].map((v) => v.toString(16).padStart(2, "0")).join(""));
      seen.push([...set].sort());
    }
    return seen;
  }, [shot.toString("base64"), scale, Math.round(r.height)]);
  for (const arrow of colours) {
    assert.ok(arrow.includes("#808080"), `${form} ${key}: a grey arrow (${arrow.join(" ")})`);
    assert.ok(!arrow.includes("#000000"), `${form} ${key}: no black arrow (${arrow.join(" ")})`);
  }
}

for (const scale of [1, 2]) {
  test(`every caption of every screen on whole pixels at ${scale}x`, async () => {
    const seen = new Set();
    const check = async (p, name) => {
      await checkShown(p, name, scale);
      seen.add(name);
    };
    // The formatting run and the credits where they end.
    const ends = { "format-end": "format", "titri-end": "titri" };
    await session.tour({ scale }, async (page, stop) => {
      if (stop.box === 64) return check(page, "Form2");  // with the first warning's box above it
      if (stop.box) return;
      if (stop.later) {
        if (ends[stop.name]) await check(page, ends[stop.name]);  // "100" and the finish button; the roll's end
        return;
      }
      if (stop.name === "titri") return;  // checked once it has rolled
      await check(page, stop.name);
      if (stop.name === "scand") await checkIdleScrollBar(page, "scand", "Text1", scale);
    });
    assert.equal(seen.size, 13, "every screen checked");
  });
}
