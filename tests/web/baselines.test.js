// The page's pictures against the committed ones (docs/screens/web-*.png):
// every screen as it opens, those with a running timer a few seconds in, and
// one box of each style, pixel for pixel, at one and two device pixels a
// pixel. The page runs on Playwright's virtual clock from the splash on, so
// each picture lands on the same tick every run. A picture that differs is
// written to build-wasm/pictures/web with a picture of where it differs.
// With ZORNEX_REDRAW set to a folder, the pictures are written there instead
// (scripts/redraw-pictures).
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { PNG } = require("pngjs");
const s = require("./support.js");

const session = s.session();
const committed = path.join(s.root, "docs/screens");
const out = path.join(s.root, "build-wasm/pictures/web");
const redraw = process.env.ZORNEX_REDRAW;

const fileName = (name, scale) => `web-${name}${scale === 1 ? "" : `@${scale}x`}.png`;

// Where two pictures differ, in red over the committed one washed out.
function differences(was, now) {
  const w = Math.max(was.width, now.width), h = Math.max(was.height, now.height);
  const d = new PNG({ width: w, height: h });
  for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) {
    const k = (y * w + x) * 4;
    const inBoth = x < was.width && y < was.height && x < now.width && y < now.height;
    const a = inBoth ? (y * was.width + x) * 4 : -1, b = inBoth ? (y * now.width + x) * 4 : -1;
    const same = inBoth && [0, 1, 2, 3].every((i) => was.data[a + i] === now.data[b + i]);
    const rgb = same ? [0, 1, 2].map((i) => 191 + (was.data[a + i] >> 2)) : [255, 0, 0];
    d.data[k] = rgb[0]; d.data[k + 1] = rgb[1]; d.data[k + 2] = rgb[2]; d.data[k + 3] = 255;
  }
  return PNG.sync.write(d);
}

// Compares a picture with its committed one; on a difference says which
// and keeps the new one and the differences beside the build.
function compare(name, scale, shot) {
  const file = fileName(name, scale);
  if (redraw) {
    fs.writeFileSync(path.join(redraw, file), shot);
    return;
  }
  const where = `${name} at ${scale}x`;
  const newPath = path.join(out, file), diffPath = path.join(out, file.replace(/\.png$/, "-diff.png"));
  fs.rmSync(newPath, { force: true });
  fs.rmSync(diffPath, { force: true });
  const basePath = path.join(committed, file);
  const keep = (was) => {
    fs.mkdirSync(out, { recursive: true });
    fs.writeFileSync(newPath, shot);
    if (was) fs.writeFileSync(diffPath, differences(was, PNG.sync.read(shot)));
  };
  if (!fs.existsSync(basePath)) {
    keep(null);
    assert.fail(`${where}: no picture in ${basePath}; drawn now: ${newPath} (scripts/redraw-pictures draws them all)`);
  }
  const was = PNG.sync.read(fs.readFileSync(basePath)), now = PNG.sync.read(shot);
  let differing = 0, first = "";
  const hex = (d, k) => "#" + [0, 1, 2].map((i) => d[k + i].toString(16).padStart(2, "0")).join("");
  for (let y = 0; y < Math.min(was.height, now.height); y++) for (let x = 0; x < Math.min(was.width, now.width); x++) {
    const a = (y * was.width + x) * 4, b = (y * now.width + x) * 4;
    if ([0, 1, 2, 3].every((i) => was.data[a + i] === now.data[b + i])) continue;
    if (!differing++) first = `first at ${x},${y}: ${hex(was.data, a)} committed, ${hex(now.data, b)} now`;
  }
  const sameSize = was.width === now.width && was.height === now.height;
  if (!sameSize || differing) keep(was);
  assert.ok(sameSize, `${where}: ${now.width}x${now.height} now, ${was.width}x${was.height} committed; new picture ${newPath}, differences ${diffPath}`);
  assert.equal(differing, 0, `${where}: ${differing} pixels differ (${first}); new picture ${newPath}, differences ${diffPath}`);
}

// A screen's window, or the top box, as it is now. The pointer is put aside
// first, at the page's corner, so that nothing shows it hovering.
async function shoot(page, locator) {
  await page.mouse.move(0, 0);
  await page.evaluate(() => document.fonts.ready);
  return page.screenshot({ clip: await locator.boundingBox(), animations: "disabled", caret: "hide" });
}

// The tour's stops a while in that have a picture of their own, as the
// pictures' plan has them (the run's end looks as its screen does a few
// seconds in, with the bar further on), and the boxes' styles.
const { PICTURED_LATER: LATER_PLAN, BOX_STYLES } = require("./plan.js");
const PICTURED_LATER = Object.keys(LATER_PLAN);

for (const scale of [1, 2]) {
  test(`every screen and box style at ${scale}x, pixel for pixel`, async (t) => {
    const seen = [];
    let all = null;
    const check = async (page, name, locator) => {
      const shot = await shoot(page, locator);
      seen.push(name);
      await t.test(name, () => compare(name, scale, shot));
    };
    await session.tour({ scale }, async (page, stop) => {
      if (!all) all = (await s.designs(page)).map((d) => d.name.toLowerCase());
      if (stop.box) await check(page, stop.name, s.box(page));
      else if (!stop.later) await check(page, stop.name.toLowerCase(), s.screen(page, stop.name));
      else if (PICTURED_LATER.includes(stop.name)) await check(page, stop.name, s.screen(page, stop.screen));
    });
    const want = [...all, ...PICTURED_LATER, ...BOX_STYLES.map((style) => `msgbox-${style}`)];
    assert.deepEqual([...seen].sort(), want.sort(), "every screen, a few seconds in where a timer runs, every box style");
  });
}
