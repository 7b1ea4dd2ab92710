// The page for those who hear it and for a phone: pictures and bars named by
// what they show, the controls in their tab order and then line by line, a
// way back after the end, and every screen centred at a phone's width.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

const session = s.session();

// The names a screen reader meets in a screen, in order, as "role name".
async function heard(page, name) {
  const caption = await s.screen(page, name).getAttribute("aria-label");
  const find = (n) => (n.role === "dialog" && n.name === caption ? n : (n.children || []).map(find).find(Boolean));
  const tree = find(await page.accessibility.snapshot({ interestingOnly: false }));
  assert.ok(tree, `${name} is a dialog named "${caption}"`);
  const out = [];
  const roles = new Set(["image", "img", "button", "radio", "progressbar", "group", "note", "textbox"]);
  const walk = (n) => {
    if (n !== tree && roles.has(n.role)) out.push(`${n.role === "img" ? "image" : n.role} ${n.name || ""}`.trim());
    for (const c of n.children || []) walk(c);
  };
  walk(tree);
  return out;
}

test("pictures, bars and the order of reading", async () => {
  await session.withPage({ clock: true }, async ({ page, errors }) => {
    const splash = await heard(page, "Form4");
    assert.equal(splash[0], "image ZORNEX Version 2.8e GOLD Edition, 2001 by Vortel", "the splash picture is named first");
    await s.toMainScreen(page);
    const main = await heard(page, "Form2");
    // The tab order first (EXIT holds the focus), then from the top left.
    assert.deepEqual(main.slice(0, 2), ["button EXIT", "button FORMAT C:"]);
    assert.ok(main.indexOf("image Компьютер") > 1 && main.indexOf("image Компьютер") < main.indexOf("group О ПРОГРАММЕ"),
      `the clip art, top left, before the frames: ${main.join(" | ")}`);
    assert.ok(main.includes("image Vortel Software"), "the logo by what it says");
    await s.click(page, "Form2", "Command2");
    await s.click(page, "Form3", "Command2");
    await s.screen(page, "format").waitFor();
    const run = await heard(page, "format");
    assert.ok(run.includes("progressbar ФОРМАТИРОВАНИЕ:"), `the bar by the label above it: ${run.join(" | ")}`);
    assert.ok(run.includes("image Vortel Software"));
    for (const screen of [splash, main, run]) {
      for (const n of screen) {
        assert.doesNotMatch(n, /\.(bmp|svg|jpg|png)\b/, "no file names");
        assert.doesNotMatch(n, /^\w+ (pbr|PBr|Pr|PrB|Pbr1|Image\d|Picture\d|Text\d)$/, "no control keys");
      }
    }
    assert.deepEqual(errors, []);
  });
});

test("after the end, a link starts the program again", async () => {
  await session.withPage({}, async ({ page, errors }) => {
    await s.screen(page, "Form4").getByRole("button", { name: "Закрыть" }).click();
    await page.getByText("Программа завершена.").waitFor();
    const again = page.getByRole("link", { name: "Запустить снова" });
    await again.click();
    await s.screen(page, "Form4").getByRole("button", { name: "Начать" }).waitFor();
    assert.equal(await page.getByText("Программа завершена.").isVisible(), false);
    assert.deepEqual(errors, []);
  });
});

test("at a phone's width every screen is centred on the page", async () => {
  await session.withPage({ viewport: { width: 390, height: 844 }, scale: 3, mobile: true }, async ({ page, errors }) => {
    const all = await s.designs(page);
    const centred = async (name) => {
      const d = all.find((x) => x.name === name);
      const client = await page.locator(`[data-screen="${name}"] .client`).boundingBox();
      const width = Math.round(d.clientWidth / 15);
      const page390 = await page.evaluate(() => document.getElementById("desktop").getBoundingClientRect().width);
      assert.equal(page390, 390, "the page keeps the phone's width");
      const frame = d.border === 0 ? 0 : 3;
      const want = Math.max(frame, Math.trunc((390 - width) / 2));
      assert.equal(client.x, want, `${name} (${width} px wide) at ${client.x}, centred at ${want}`);
    };
    await centred("Form4");
    await s.screen(page, "Form4").getByRole("button", { name: "Начать" }).click();
    await centred("Form1");
    await s.click(page, "Form1", "Command1");
    await centred("Form2");
    await s.click(page, "Form2", "Command2");
    await centred("Form3");
    assert.deepEqual(errors, []);
  });
});
