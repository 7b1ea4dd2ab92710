// Every screen of the program in the page against its design table: the
// client area's size and place, the title bar and close box, and the
// rectangle of every control, at 15 twips a pixel. (The pictures of every
// screen and box are baselines.test.js's.)
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

const session = s.session();

test("every screen and control where the design tables put them", async () => {
  const seen = new Set();
  let rects = 0;
  const { page, context, errors } = await session.open({ clock: true });
  const ctx2 = await session.browser.newContext({ viewport: { width: 1024, height: 768 } });
  try {
    await page.clock.pauseAt(new Date("2026-01-01T12:01:00Z"));
    const all = await s.designs(page);
    assert.equal(all.length, 13, "thirteen screens");
    const check = async (p, name) => {
      rects += await s.checkGeometry(assert, p, all, name);
      seen.add(name);
    };
    const okBox = async (p) => {
      const b = s.box(p);
      await b.waitFor();
      await p.keyboard.press("Enter");
      await b.waitFor({ state: "detached" });
    };

    await check(page, "Form4");
    await screen(page, "Form4").getByRole("button", { name: "Начать" }).click();
    await check(page, "Form1");
    await s.click(page, "Form1", "Command1");
    await check(page, "Form2");
    // The warnings' boxes, one of each style.
    await page.keyboard.press("Space");
    await okBox(page);
    await page.keyboard.press("Space");
    await okBox(page);
    await page.keyboard.press("Space");
    await okBox(page);
    await s.click(page, "Form2", "Image2");
    await check(page, "Form5");
    await s.click(page, "Form5", "Command1");
    await s.screen(page, "Form2").waitFor();
    await s.click(page, "Form2", "Command2");
    await check(page, "Form3");
    for (const [option, tool, back] of [["check3", "drvspase", "Command2"], ["check4", "calc", "Command12"], ["check2", "scand", "Command1"]]) {
      await s.click(page, "Form3", option);
      await s.click(page, "Form3", "Command1");
      await check(page, tool);
      await s.click(page, tool, back);
      await s.screen(page, "Form3").waitFor();
    }
    await s.click(page, "Form3", "Command2");
    await check(page, "format");
    await s.click(page, "format", "Command1");  // "Отмена": a rude reply
    await okBox(page);
    await page.clock.runFor(100 * 300 + 50);
    await s.click(page, "format", "Command2");
    await check(page, "titri");
    await page.clock.runFor(221 * 5 + 50);
    await s.click(page, "titri", "Command1");
    await check(page, "Formlast");

    // The backup tool and its wait screen, in a program of their own.
    const p2 = await ctx2.newPage();
    await p2.goto(session.server.url);
    await s.screen(p2, "Form4").waitFor();
    await s.toOptions(p2);
    await s.click(p2, "Form3", "check1");
    await s.click(p2, "Form3", "Command1");
    await check(p2, "save");
    await s.click(p2, "save", "Command1");
    await check(p2, "save2");

    assert.deepEqual([...seen].sort(), all.map((d) => d.name).sort(), "every screen seen");
    assert.ok(rects > 100, `${rects} rectangles checked`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    await ctx2.close();
  }
});

const screen = s.screen;
