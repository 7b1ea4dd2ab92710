// The web page's cost of stacked boxes: the failed compression run opens a
// box per tick up to the layer's bound (500), each box a handler waiting on
// a fiber of its own. Prints the real time the page takes for them and the
// program's memory. Run from tests/web (its playwright-core):
//   cd tests/web && node ../../bench/web-boxes.js
"use strict";
const s = require("../tests/web/support.js");

(async () => {
  const server = await s.serve();
  const browser = await s.launch();
  try {
    const { page, context } = await s.open(browser, server.url, { clock: true });
    await page.clock.pauseAt(new Date("2026-01-01T12:01:00Z"));
    await s.toOptions(page);
    await s.click(page, "Form3", "check3");
    await s.click(page, "Form3", "Command1");
    await s.click(page, "drvspase", "Command1");
    const before = await page.evaluate(() => (typeof wasmMemory !== "undefined" ? wasmMemory.buffer.byteLength : 0));
    const tRun = Date.now();
    await page.clock.runFor(36 * 340);
    const run = Date.now() - tRun;
    const t0 = Date.now();
    await page.clock.runFor(520 * 340);
    const ms = Date.now() - t0;
    const boxes = await s.box(page).count();
    const after = await page.evaluate(() => (typeof wasmMemory !== "undefined" ? wasmMemory.buffer.byteLength : 0));
    const fibers = await page.evaluate(() => ZPage.fibers());
    const t1 = Date.now();
    await page.keyboard.press("Enter");
    await s.screen(page, "Form3").waitFor();
    const back = Date.now() - t1;
    console.log(`36 ticks of the run before its failure: ${run} ms of real time`);
    console.log(`${boxes} boxes (${fibers} waiting handlers) in ${ms} ms of real time (520 ticks);` +
      ` wasm memory ${(before / 1048576).toFixed(1)} MB -> ${(after / 1048576).toFixed(1)} MB;` +
      ` all unwound and back on the options in ${back} ms`);
    await context.close();
  } finally {
    await browser.close();
    server.stop();
  }
})();
