// An extra tool in the page: the disk compression run fails at its 37th
// tick and opens one more error box at every tick after; the boxes stack,
// and whichever order they are dismissed in, the tool leaves once.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

const TICK = 340;  // ms, the compression run
const TITLE = "System error #243.";

const session = s.session();

// On a page whose clock is paused (session.withPage).
async function threeStackedBoxes(page) {
  await s.toOptions(page);
  await s.click(page, "Form3", "check3");
  await s.click(page, "Form3", "Command1");
  await s.screen(page, "drvspase").waitFor();
  await s.click(page, "drvspase", "Command1");
  await page.clock.runFor(37 * TICK);
  assert.equal(await s.box(page).count(), 1, "the run fails at its 37th tick");
  await page.clock.runFor(2 * TICK);
  const boxes = await s.box(page).all();
  assert.equal(boxes.length, 3, "every tick after opens one more");
  for (const b of boxes) assert.equal(await b.getAttribute("aria-label"), TITLE);
  assert.equal(await s.control(page, "drvspase", "PrB").getAttribute("aria-valuenow"), "37", "the bar stays at 37");
  // Stacked as they opened: each later one in front.
  const z = [];
  for (const b of boxes) z.push(Number(await b.evaluate((e) => getComputedStyle(e).zIndex)));
  assert.ok(z[0] < z[1] && z[1] < z[2], `stacked in order: ${z}`);
  return boxes;
}

async function expectBackOnOptions(page) {
  await s.screen(page, "Form3").waitFor();
  assert.equal(await s.screen(page, "drvspase").count(), 0);
  assert.equal(await s.box(page).count(), 0);
  assert.equal(await s.screen(page, "Form3").count(), 1, "the options screen loaded once");
  // No tick after the unload.
  await page.clock.runFor(10 * TICK);
  assert.equal(await s.box(page).count(), 0);
  assert.equal(await page.evaluate(() => ZPage.fibers()), 0, "every waiting handler has returned");
}

test("stacked boxes dismissed first opened first: the handlers wait for the boxes above", async () => {
  await session.withPage({ clock: true }, async ({ page, errors }) => {
    const boxes = await threeStackedBoxes(page);
    const ids = [];
    for (const b of boxes) ids.push(await b.getAttribute("data-box"));
    // The lower boxes by their close boxes (their OK lies under the box above).
    await page.locator(`[data-box="${ids[0]}"] .close`).click();
    await page.locator(`[data-box="${ids[1]}"] .close`).click();
    assert.equal(await s.box(page).count(), 1, "two boxes hidden at once");
    assert.equal(await page.evaluate(() => ZPage.fibers()), 3, "their handlers still wait under the top box");
    assert.equal(await s.screen(page, "drvspase").count(), 1, "the tool stays while the top box is open");
    await page.locator(`[data-box="${ids[2]}"]`).getByRole("button", { name: "OK" }).click();
    await expectBackOnOptions(page);
    assert.deepEqual(errors, []);
  });
});

test("stacked boxes dismissed last opened first: the tool leaves and closes the others", async () => {
  await session.withPage({ clock: true }, async ({ page, errors }) => {
    await threeStackedBoxes(page);
    await page.keyboard.press("Enter");  // OK on the top box
    await expectBackOnOptions(page);
    assert.deepEqual(errors, []);
  });
});

test("the failed run stacks boxes up to the layer's bound and no further", async () => {
  await session.withPage({ clock: true }, async ({ page, errors }) => {
    await threeStackedBoxes(page);
    // 500 boxes at most (Runtime::kMaxOpenBoxes); a tick every 340 ms.
    await page.clock.runFor(520 * TICK);
    assert.equal(await s.box(page).count(), 500);
    assert.equal(await page.evaluate(() => ZPage.fibers()), 500, "one waiting handler per box");
    await page.keyboard.press("Enter");
    await expectBackOnOptions(page);
    assert.deepEqual(errors, []);
  });
});
