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

// Screens a while after they opened, between two of their ticks (the Qt
// host's pictures are taken at the same times).
const LATER = { "titri-end": 1500, "save2-run": 3100, "format-run": 6150 };

for (const scale of [1, 2]) {
  test(`every screen and box style at ${scale}x, pixel for pixel`, async (t) => {
    const seen = [];
    const check = async (page, name, locator) => {
      const shot = await shoot(page, locator);
      seen.push(name);
      await t.test(name, () => compare(name, scale, shot));
    };
    const screen = (page, name) => check(page, name.toLowerCase(), s.screen(page, name));
    const okBox = async (page, name) => {
      const b = s.box(page);
      await b.waitFor();
      await check(page, name, b);
      await page.keyboard.press("Enter");
      await b.waitFor({ state: "detached" });
    };
    const pages = [];
    const start = async () => {
      const p = await session.open({ clock: true, scale });
      pages.push(p);
      // From here on no time passes but what the test lets pass.
      await p.page.clock.pauseAt(new Date("2026-01-01T12:01:00Z"));
      return p.page;
    };
    try {
      const page = await start();
      await screen(page, "Form4");
      await s.screen(page, "Form4").getByRole("button", { name: "Начать" }).click();
      await screen(page, "Form1");
      await s.click(page, "Form1", "Command1");
      await screen(page, "Form2");
      // The warnings' boxes, one of each style.
      for (const style of [64, 16, 32]) {
        await page.keyboard.press("Space");
        await okBox(page, `msgbox-${style}`);
      }
      await s.click(page, "Form2", "Image2");
      await screen(page, "Form5");
      await s.click(page, "Form5", "Command1");
      await s.screen(page, "Form2").waitFor();
      await s.click(page, "Form2", "Command2");
      await screen(page, "Form3");
      for (const [option, tool, back] of [["check3", "drvspase", "Command2"], ["check4", "calc", "Command12"], ["check2", "scand", "Command1"]]) {
        await s.click(page, "Form3", option);
        await s.click(page, "Form3", "Command1");
        await screen(page, tool);
        await s.click(page, tool, back);
        await s.screen(page, "Form3").waitFor();
      }
      await s.click(page, "Form3", "Command2");
      await screen(page, "format");
      await s.click(page, "format", "Command1");  // "Отмена": a rude reply
      await okBox(page, "msgbox-48");
      await page.clock.runFor(LATER["format-run"]);
      await check(page, "format-run", s.screen(page, "format"));
      await page.clock.runFor(100 * 300 + 150 - LATER["format-run"]);  // the bar full, its button shown
      await s.click(page, "format", "Command2");
      await screen(page, "titri");
      await page.clock.runFor(LATER["titri-end"]);
      await check(page, "titri-end", s.screen(page, "titri"));
      await s.click(page, "titri", "Command1");
      await screen(page, "Formlast");

      // The backup tool and its wait screen, in a program of their own.
      const p2 = await start();
      await s.toOptions(p2);
      await s.click(p2, "Form3", "check1");
      await s.click(p2, "Form3", "Command1");
      await screen(p2, "save");
      await s.click(p2, "save", "Command1");
      await screen(p2, "save2");
      await p2.clock.runFor(LATER["save2-run"]);
      await check(p2, "save2-run", s.screen(p2, "save2"));

      const all = (await s.designs(page)).map((d) => d.name.toLowerCase());
      const want = [...all, ...Object.keys(LATER), "msgbox-16", "msgbox-32", "msgbox-48", "msgbox-64"];
      assert.deepEqual([...seen].sort(), want.sort(), "every screen, a few seconds in where a timer runs, every box style");
      for (const p of pages) assert.deepEqual(p.errors, []);
    } finally {
      for (const p of pages) await p.context.close();
    }
  });
}
