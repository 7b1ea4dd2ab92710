// The main road in the page, on Playwright's clock: from the splash through
// the warnings, the dodging EXIT, the formatting run and the credits to the
// end of the program.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

let server, browser;
before(async () => {
  server = await s.serve();
  browser = await s.launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

const warnings = [
  { beeps: 1, style: "64", title: "!!!! WARNING 1!!!!", text: "ЧТО САМЫЙ УМНЫЙ? БЛЯДЬ, ПИЗДЕЦ ТВОЕМУ КОМПЬЮТЕРУ! ТОЛЬКО ЩЕЛКНИ ЕЩЕ РАЗ." },
  { beeps: 1, style: "16", title: "!!!! WARNING 2!!!!", text: "Все. Заебал щелкать. Иди лучше ЕБАЛОМ пощелкай. Я тебя, лоха, последний раз предупреждаю!" },
  { beeps: 2, style: "32", title: "!!!! WARNING 3!!!!", text: "ТЫ ЧТО НЕ ВРУБИЛСЯ, ОТМОРОЗОК?" },
];

test("the main road from the splash to the end", async () => {
  const { page, context, errors } = await s.open(browser, server.url, { clock: true });
  try {
    await page.clock.pauseAt(new Date("2026-01-01T12:01:00Z"));
    const beeps = () => page.evaluate(() => ZPage.beeps);
    const left = async (key) => (await s.control(page, "Form2", key).boundingBox()).x -
      (await page.locator('[data-screen="Form2"] .client').boundingBox()).x;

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
      assert.equal(await b.locator(".text").textContent(), w.text);
      assert.equal(await s.box(page).count(), 1);
      heard += w.beeps;
      assert.equal(await beeps(), heard, `${w.title}: its beeps come before the box`);
      await page.keyboard.press("Enter");
      await b.waitFor({ state: "detached" });
    }
    assert.equal(await s.screen(page, "Form2").count(), 1, "still the main screen after three warnings");

    // A real move over EXIT sends it to FORMAT C:'s place and back; a click
    // where it was lands on FORMAT C:.
    assert.equal(await left("Command1"), 16);
    assert.equal(await left("Command2"), 280);
    const at = await s.centre(exit);
    await page.mouse.move(at.x, at.y);
    await page.waitForFunction(() => {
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
    await page.clock.runFor(50 * 300);
    const half = Number(await bar.getAttribute("aria-valuenow"));
    assert.ok(half >= 49 && half <= 51, `half way after 50 ticks: ${half}`);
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
  } finally {
    await context.close();
  }
});

test("the about box opens at its place and its close box ends the program", async () => {
  const { page, context, errors } = await s.open(browser, server.url, { clock: true });
  try {
    await page.clock.pauseAt(new Date("2026-01-01T12:01:00Z"));
    await s.toMainScreen(page);
    await s.click(page, "Form2", "Image2");
    const about = s.screen(page, "Form5");
    await about.waitFor();
    await about.getByRole("button", { name: "Закрыть окно" }).click();
    await page.getByRole("status").filter({ hasText: "Программа завершена." }).waitFor({ state: "visible" });
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
