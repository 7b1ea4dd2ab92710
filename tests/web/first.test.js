// The first screen before the program has arrived: written into the page by
// the build, shown as soon as its picture and face are in, and drawn as the
// program then draws it (the same pixels, the same elements) when it takes
// over; a press or a key on it before then is not lost. On a desktop's
// window and on a phone's screen, where the desktop is scaled to fit.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { PNG } = require("pngjs");
const s = require("./support.js");

const session = s.session();

// Holds the program back until window.__go() is called: its code is compiled
// and waits to be instantiated (the first screen needs neither).
function holdProgram() {
  const held = new Promise((resolve) => { window.__go = resolve; });
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = (...args) => held.then(() => instantiate.apply(WebAssembly, args));
}

// Opens the page with the program held; resolves once the first screen is
// painted with its picture and its face.
async function openHeld(options) {
  const context = await session.browser.newContext({ viewport: options.viewport, deviceScaleFactor: options.scale || 1,
    isMobile: !!options.mobile, hasTouch: !!options.mobile });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  await page.addInitScript(holdProgram);
  await page.goto(session.server.url);
  await s.waitUntil(page, async () => {
    const first = document.getElementById("first-screen");
    if (!first || !document.fonts.check('11px "MS Sans Serif 11px"')) return false;
    const img = new Image();
    img.src = getComputedStyle(first.querySelector(".client")).backgroundImage.slice(5, -2);
    await img.decode();
    return true;
  });
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  return { context, page, errors };
}

// What a screen is made of, as a reader of the page meets it: each element's
// tag, classes and attributes (but the first screen's own marks), its text,
// and where it is drawn (the window's own stacking among windows aside: the
// first screen is alone).
function shape(win) {
  // (Its captions wait for their face behind the class face-in.)
  const own = new Set(["id", "style", "data-client", "data-frame", "data-place", "data-picture"]);
  const out = [];
  const walk = (el) => {
    const r = el.getBoundingClientRect(), cs = getComputedStyle(el);
    const value = (a) => (a.name === "class" ? a.value.replace(/ ?\bface-in\b/, "") : a.value);
    const attrs = [...el.attributes].filter((a) => !own.has(a.name)).map((a) => `${a.name}=${value(a)}`).sort();
    const text = [...el.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.textContent).join("");
    const z = el === win ? "" : cs.zIndex;
    out.push(`${el.tagName} ${attrs.join(" ")} "${text}" ${r.x},${r.y},${r.width}x${r.height} ${cs.font} ${z}`);
    for (const c of el.children) walk(c);
  };
  walk(win);
  return out;
}

function differing(a, b) {
  const pa = PNG.sync.read(a), pb = PNG.sync.read(b);
  if (pa.width !== pb.width || pa.height !== pb.height) return `${pa.width}x${pa.height} against ${pb.width}x${pb.height}`;
  let n = 0;
  for (let i = 0; i < pa.data.length; i++) if (pa.data[i] !== pb.data[i]) n++;
  return n;
}

const where = [
  { what: "a desktop's window", viewport: { width: 1024, height: 768 } },
  { what: "a phone's screen", viewport: { width: 390, height: 844 }, scale: 3, mobile: true },
];

for (const w of where) {
  test(`on ${w.what} the first screen shows before the program and is the program's, pixel for pixel`, async () => {
    const { context, page, errors } = await openHeld(w);
    try {
      assert.equal(await page.evaluate(() => !!(window.ZPage && ZPage.started)), false, "the program has not started");
      const shapeBefore = await page.locator("#first-screen").evaluate(shape);
      const shotBefore = await page.screenshot();
      await page.evaluate(() => window.__go());
      await s.waitUntil(page, () => window.ZPage && ZPage.started && !document.getElementById("first-screen"));
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      const shapeAfter = await s.screen(page, "Form4").evaluate(shape);
      const shotAfter = await page.screenshot();
      assert.deepEqual(shapeAfter, shapeBefore, "the program's splash is made of what the page showed");
      assert.equal(differing(shotBefore, shotAfter), 0, "the same pixels before and after the program took over");
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

// A press or a key made on the first screen while the program is held; the
// program, once started, takes it as if it had been there.
const early = [
  { what: "a click on «Начать»", viewport: { width: 1024, height: 768 },
    act: async (page, at) => page.mouse.click(at.x, at.y) },
  { what: "a tap on «Начать»", viewport: { width: 390, height: 844 }, scale: 3, mobile: true,
    act: async (page, at) => page.touchscreen.tap(at.x, at.y) },
  { what: "Enter on the focused «Начать»", viewport: { width: 1024, height: 768 },
    act: async (page) => {
      await s.waitUntil(page, () => document.activeElement && document.activeElement.dataset.control === "Command1");
      await page.keyboard.press("Enter");
    } },
];
for (const e of early) {
  test(`${e.what} before the program has arrived is not lost`, async () => {
    const { context, page, errors } = await openHeld(e);
    try {
      await e.act(page, await s.centre(page.locator('#first-screen [data-control="Command1"]')));
      assert.equal(await page.evaluate(() => !!(window.ZPage && ZPage.started)), false, "made before the program started");
      await page.evaluate(() => window.__go());
      await s.screen(page, "Form1").waitFor();
      assert.equal(await s.screen(page, "Form4").count(), 0, "the splash went, as «Начать» does");
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}
