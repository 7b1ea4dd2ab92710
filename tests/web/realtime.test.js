// The page on real time: how long it takes to paint the splash, and the
// formatting run's bar rising tick by tick on the browser's own timers.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

const session = s.session();

test("the splash paints, and the run's bar rises on real time", async () => {
  await session.withPage({}, async ({ page, errors }) => {
    // From the start of navigation to the first frame with the splash.
    const painted = await page.evaluate(() => new Promise((resolve) => {
      const wait = () => (ZPage.started ? resolve(ZPage.started) : requestAnimationFrame(wait));
      wait();
    }));
    console.log(`# splash painted ${painted.toFixed(0)} ms after navigation began`);
    // Painted in the classic faces, not in a stand-in.
    assert.ok(await page.evaluate(() => document.fonts.check('11px "MS Sans Serif 11px"')), "the classic face is in");
    assert.ok(await s.screen(page, "Form4").getByRole("button", { name: "Начать" }).isVisible());
    await s.toOptions(page);
    await s.click(page, "Form3", "Command2");
    const bar = s.control(page, "format", "pbr");
    await bar.waitFor();
    const t0 = Date.now();
    await s.waitUntil(page, () => {
      const e = document.querySelector('[data-screen="format"] [data-control="pbr"]');
      return Number(e.getAttribute("aria-valuenow")) >= 5;
    }, null, { timeout: 10000 });
    const took = Date.now() - t0;
    // Five ticks of 300 ms: not much sooner than 1.5 s (a tick is never
    // early), and in headless Chromium well within a few seconds.
    assert.ok(took >= 1100, `five ticks took ${took} ms`);
    assert.deepEqual(errors, []);
  });
});
