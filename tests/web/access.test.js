// The page for those who hear it: pictures, bars and groups named by what
// they show, the controls in their tab order and then line by line, a way
// back after the end, and the focus that is announced the one the keys act
// on. (Every screen centred and whole at a phone's width: phone.test.js.)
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
    // Every group named: by its caption, or else by the first label inside.
    assert.deepEqual(main.filter((n) => n === "group"), [], `every group has a name: ${main.join(" | ")}`);
    assert.ok(main.includes("group © Vortel 2000"), "the logo's frame by its label");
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

// The control that a screen reader announces (the page's focus, by its
// accessible name) is the program's focus, and the one the keyboard acts on.
async function announced(page) {
  const find = (n) => (n.focused ? n : (n.children || []).map(find).find(Boolean));
  const node = find(await page.accessibility.snapshot({ interestingOnly: false }));
  const where = await page.evaluate(() => {
    const active = document.activeElement;
    const own = [...document.querySelectorAll("[data-screen]:not([hidden]) .focus")];
    return { active: active && active.dataset.control, program: own.map((e) => e.dataset.control), same: own.length === 1 && own[0] === active };
  });
  assert.ok(where.same, `the page's focus (${where.active}) is the program's (${where.program})`);
  assert.ok(node, "a focused control is announced");
  return { control: where.active, heard: `${node.role === "img" ? "image" : node.role} ${node.name}` };
}

test("the announced control is the program's focus, and the one Enter and Space act on", async () => {
  await session.withPage({ clock: true }, async ({ page, errors }) => {
    await s.toMainScreen(page);
    // The main screen: EXIT holds the focus; Enter on it is EXIT's warning.
    assert.deepEqual(await announced(page), { control: "Command1", heard: "button EXIT" });
    await page.keyboard.press("Enter");
    await s.box(page).waitFor();
    assert.match(await s.box(page).getAttribute("aria-label"), /WARNING 1/);
    await page.keyboard.press("Enter");
    await s.box(page).waitFor({ state: "detached" });
    assert.deepEqual(await announced(page), { control: "Command1", heard: "button EXIT" }, "back on EXIT after the box");
    await page.keyboard.press("Tab");
    assert.deepEqual(await announced(page), { control: "Command2", heard: "button FORMAT C:" });
    await page.keyboard.press("Tab");
    assert.deepEqual(await announced(page), { control: "Command1", heard: "button EXIT" }, "round the two stops");
    await page.keyboard.press("Tab");
    // Space on FORMAT C: goes on to the options.
    await page.keyboard.press("Space");
    await s.screen(page, "Form3").waitFor();

    // On to the farewell: the formatting run, its end, the credits.
    await s.click(page, "Form3", "Command2");
    await s.screen(page, "format").waitFor();
    await page.clock.runFor(100 * 300 + 150);
    await s.click(page, "format", "Command2");
    await s.screen(page, "titri").waitFor();
    await page.clock.runFor(1500);
    await s.click(page, "titri", "Command1");
    await s.screen(page, "Formlast").waitFor();
    // The farewell opens with the focus on the logo, a picture box: the page's
    // focus is there too, named by what it shows; Enter and Space do nothing there.
    const logo = { control: "Picture1", heard: "image Vortel Software" };
    const ok = { control: "Command1", heard: "button ОК" };
    assert.deepEqual(await announced(page), logo);
    for (const key of ["Enter", "Space"]) {
      await page.keyboard.press(key);
      assert.ok(await s.screen(page, "Formlast").isVisible(), `${key} on the logo keeps the farewell`);
      assert.equal(await s.box(page).count(), 0);
    }
    for (const want of [ok, logo, ok]) {
      await page.keyboard.press("Tab");
      assert.deepEqual(await announced(page), want);
    }
    // Enter on «ОК», announced: the end.
    await page.keyboard.press("Enter");
    await page.getByText("Программа завершена.").waitFor();
    assert.deepEqual(errors, []);
  });
});
