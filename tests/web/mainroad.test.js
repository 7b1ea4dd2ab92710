// The main road in the page, on Playwright's clock: from the splash through
// the warnings, the dodging EXIT, the formatting run and the credits to the
// end of the program.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

const session = s.session();

const warnings = [
  { beeps: 1, style: "64", title: "!!!! WARNING 1!!!!", text: "ЧТО САМЫЙ УМНЫЙ? БЛЯДЬ, ПИЗДЕЦ ТВОЕМУ КОМПЬЮТЕРУ! ТОЛЬКО ЩЕЛКНИ ЕЩЕ РАЗ." },
  { beeps: 1, style: "16", title: "!!!! WARNING 2!!!!", text: "Все. Заебал щелкать. Иди лучше ЕБАЛОМ пощелкай. Я тебя, лоха, последний раз предупреждаю!" },
  { beeps: 2, style: "32", title: "!!!! WARNING 3!!!!", text: "ТЫ ЧТО НЕ ВРУБИЛСЯ, ОТМОРОЗОК?" },
];

test("the main road from the splash to the end", async () => {
  await session.withPage({ clock: true }, async ({ page, errors }) => {
    const beeps = () => page.evaluate(() => ZPage.beeps);
    const left = async (key) => (await s.control(page, "Form2", key).boundingBox()).x -
      (await page.locator('[data-screen="Form2"] .client').boundingBox()).x;

    assert.equal(await page.evaluate(() => ZPage.audio()), "none", "no sound before the first gesture");
    await s.toMainScreen(page);
    const exit = s.control(page, "Form2", "Command1");
    assert.equal(await exit.textContent(), "EXIT");
    assert.match(await exit.getAttribute("class"), /\bfocus\b/, "EXIT holds the focus");

    // The warnings by keyboard: Space on EXIT, Enter on each box's OK.
    let heard = 0;
    for (const w of warnings) {
      await page.keyboard.press("Space");
      const b = page.getByRole("alertdialog", { name: w.title });
      await b.waitFor();
      // The text in the lines the layout broke it into (a blank at each break).
      assert.equal((await b.locator(".text .line").allTextContents()).join(" "), w.text);
      assert.equal(await s.box(page).count(), 1);
      heard += w.beeps;
      assert.equal(await beeps(), heard, `${w.title}: its beeps come before the box`);
      await page.keyboard.press("Enter");
      await b.waitFor({ state: "detached" });
    }
    assert.equal(await s.screen(page, "Form2").count(), 1, "still the main screen after three warnings");
    assert.equal(await page.evaluate(() => ZPage.audio()), "running", "the gestures let the page sound");
    assert.equal(await page.evaluate(() => ZPage.tones), heard, "every beep a tone");

    // A real move over EXIT sends it to FORMAT C:'s place and back; a click
    // where it was lands on FORMAT C:.
    assert.equal(await left("Command1"), 16);
    assert.equal(await left("Command2"), 280);
    const at = await s.centre(exit);
    await page.mouse.move(at.x, at.y);
    await s.waitUntil(page, () => {
      const e = document.querySelector('[data-screen="Form2"] [data-control="Command1"]');
      return e && e.style.left === "280px";
    });
    assert.equal(await left("Command2"), 16, "FORMAT C: took EXIT's place");
    await page.mouse.click(at.x, at.y);
    await s.screen(page, "Form3").waitFor();
    assert.equal(await beeps(), heard, "the click went to FORMAT C:, not to EXIT");
    assert.equal(await s.screen(page, "Form2").count(), 0);

    // The formatting run: a hundred ticks of 300 ms.
    await s.screen(page, "Form3").getByRole("button", { name: "Форматировать" }).click();
    const run = s.screen(page, "format");
    await run.waitFor();
    const bar = s.control(page, "format", "pbr");
    const finish = s.control(page, "format", "Command2");
    assert.equal(await finish.isVisible(), false, "no finish button before the end of the run");
    // One step a tick, each on its deadline.
    await page.clock.runFor(300 - 1);
    assert.equal(await bar.getAttribute("aria-valuenow"), "0", "no tick before its deadline");
    await page.clock.runFor(1);
    assert.equal(await bar.getAttribute("aria-valuenow"), "1");
    await page.clock.runFor(49 * 300);
    assert.equal(await bar.getAttribute("aria-valuenow"), "50", "half way after 50 ticks");
    await page.clock.runFor(50 * 300 + 50);
    assert.equal(await bar.getAttribute("aria-valuenow"), "100");
    await finish.waitFor({ state: "visible" });
    await finish.click();

    // The credits roll, then Ok, then the farewell's ОК ends the program.
    await s.screen(page, "titri").waitFor();
    await page.clock.runFor(221 * 5 + 50);
    await s.screen(page, "titri").getByRole("button", { name: "Ok" }).click();
    await s.screen(page, "Formlast").waitFor();
    await s.screen(page, "Formlast").getByRole("button", { name: "ОК" }).click();
    await page.getByRole("status").filter({ hasText: "Программа завершена." }).waitFor({ state: "visible" });
    assert.equal(await page.getByRole("dialog").count(), 0, "no screen is left");
    assert.equal(await page.evaluate(() => ZPage.fibers()), 0, "no handler is left waiting");
    assert.deepEqual(errors, []);
  });
});

test("the about box opens at its place and its close box ends the program", async () => {
  await session.withPage({ clock: true }, async ({ page, errors }) => {
    await s.toMainScreen(page);
    await s.click(page, "Form2", "Image2");
    const about = s.screen(page, "Form5");
    await about.waitFor();
    await about.getByRole("button", { name: "Закрыть окно" }).click();
    await page.getByRole("status").filter({ hasText: "Программа завершена." }).waitFor({ state: "visible" });
    assert.deepEqual(errors, []);
  });
});

test("the keyboard on the options: arrows within a group, Tab from stop to stop", async () => {
  await session.withPage({ clock: true }, async ({ page, errors }) => {
    await s.toOptions(page);
    const option = (key) => s.control(page, "Form3", key);
    const focused = () => page.locator('[data-screen="Form3"] .focus').getAttribute("data-control");
    assert.equal(await focused(), "Option2", "the group is entered at its selected button");
    await page.keyboard.press("ArrowDown");
    assert.equal(await option("Option3").getAttribute("aria-checked"), "true");
    assert.equal(await option("Option2").getAttribute("aria-checked"), "false");
    assert.equal(await focused(), "Option3");
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("ArrowUp");
    assert.equal(await focused(), "Option1");
    await page.keyboard.press("ArrowUp");
    assert.equal(await focused(), "Option5", "the arrows wrap round the group");
    assert.equal(await option("Option5").getAttribute("aria-checked"), "true");
    await page.keyboard.press("Tab");
    assert.equal(await focused(), "Command1", "the group is one stop");
    await page.keyboard.press("Shift+Tab");
    assert.equal(await focused(), "Option5", "back into the group at its selected button");
    // Enter on "Запустить" with no extra option chosen stays here.
    await page.keyboard.press("Tab");
    await page.keyboard.press("Enter");
    assert.equal(await s.screen(page, "Form3").count(), 1);
    assert.equal(await s.box(page).count(), 0);
    assert.deepEqual(errors, []);
  });
});

test("a page that slept skips the ticks it missed instead of bursting", async () => {
  await session.withPage({ clock: true }, async ({ page, errors }) => {
    await s.toOptions(page);
    await s.screen(page, "Form3").getByRole("button", { name: "Форматировать" }).click();
    const bar = s.control(page, "format", "pbr");
    await bar.waitFor();
    await page.clock.runFor(300);
    assert.equal(await bar.getAttribute("aria-valuenow"), "1");
    // Ten intervals asleep: the one due tick runs once on waking.
    await page.clock.fastForward(3000);
    assert.equal(await bar.getAttribute("aria-valuenow"), "2");
    await page.clock.runFor(299);
    assert.equal(await bar.getAttribute("aria-valuenow"), "2", "no burst of the missed ticks");
    await page.clock.runFor(1);
    assert.equal(await bar.getAttribute("aria-valuenow"), "3", "back on the grid of its deadlines");
    assert.deepEqual(errors, []);
  });
});
