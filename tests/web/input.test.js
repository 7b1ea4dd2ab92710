// The forms layer's input rules through the browser's own events, where a
// browser could break them: Space held on a button clicks only when it is
// let go, and the focus leaves a control that can no longer take it.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

const session = s.session();

test("Space held on a button presses it; the click comes on release", async () => {
  await session.withPage({ clock: true }, async ({ page, errors }) => {
    await s.screen(page, "Form4").getByRole("button", { name: "Начать" }).click();
    // The welcome box's focused OK (the first in its tab order).
    const ok = s.control(page, "Form1", "Command2");
    await ok.waitFor();
    assert.match(await ok.getAttribute("class"), /\bfocus\b/, "OK holds the focus");
    await page.keyboard.down("Space");
    // Held for 0.7 s, with the keyboard's own repeats.
    for (let i = 0; i < 5; i++) {
      await page.clock.runFor(140);
      await page.keyboard.down("Space");
    }
    assert.match(await ok.getAttribute("class"), /\bdown\b/, "pressed while held");
    assert.equal(await s.screen(page, "Form2").count(), 0, "no click while Space is down");
    assert.equal(await s.screen(page, "Form1").count(), 1);
    await page.keyboard.up("Space");
    await s.screen(page, "Form2").waitFor();
    assert.equal(await s.screen(page, "Form1").count(), 0, "the click on release moved on");
    assert.deepEqual(errors, []);
  });
});

test("the focus leaves a button that hides under the pointer", async () => {
  await session.withPage({ clock: true }, async ({ page, errors }) => {
    await s.toOptions(page);
    const focused = () => page.locator('[data-screen="Form3"] .focus').getAttribute("data-control");
    const active = () => page.evaluate(() => document.activeElement && document.activeElement.dataset.control);
    // "Выход" is the last stop: Shift+Tab from the first reaches it.
    await page.keyboard.press("Shift+Tab");
    assert.equal(await focused(), "Command3");
    assert.equal(await active(), "Command3", "the keyboard goes to it");
    // The pointer comes near and it hides: the focus goes on to the next stop.
    const exit = s.control(page, "Form3", "Command3");
    const at = await s.centre(exit);
    await page.mouse.move(at.x, at.y);
    await exit.waitFor({ state: "hidden" });
    assert.equal(await focused(), "Option2", "on to the option group, at its selected button");
    assert.equal(await active(), "Option2");
    // Space now goes to the option, not to the hidden button.
    await page.keyboard.press("ArrowDown");
    assert.equal(await s.control(page, "Form3", "Option3").getAttribute("aria-checked"), "true");
    assert.deepEqual(errors, []);
  });
});
