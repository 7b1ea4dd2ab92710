// The shared scenarios in the page, on Playwright's clock, with Playwright's
// mouse and keyboard: each must give the transcript of its file, which the
// simulated host gave. ZORNEX_SCENARIO_TRACE=1 prints each step and its
// lines.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");
const sc = require("./scenarios.js");

const session = s.session();
const trace = !!process.env.ZORNEX_SCENARIO_TRACE;

const KEY = { Space: "Space", Enter: "Enter", Tab: "Tab", Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft",
  Right: "ArrowRight" };

// The page's side of a scenario step.
function port(page) {
  const centreOf = async (locator, what) => {
    const b = await locator.boundingBox();
    if (!b) throw new Error(`${what}: not on show`);
    return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  };
  const shown = async (st) => {
    const w = s.screen(page, st.screen);
    if ((await w.count()) !== 1 || !(await w.isVisible())) throw new Error(`${st.source}: ${st.screen} is not on show`);
    return w;
  };
  const key = async (k, down) => {
    if (k === "BackTab") {
      if (down) {
        await page.keyboard.down("Shift");
        await page.keyboard.down("Tab");
      } else {
        await page.keyboard.up("Tab");
        await page.keyboard.up("Shift");
      }
    } else if (down) {
      await page.keyboard.down(KEY[k]);
    } else {
      await page.keyboard.up(KEY[k]);
    }
  };
  return {
    async act(st) {
      switch (st.verb) {
        case "start":
          return "";
        case "click":
        case "move": {
          await shown(st);
          // Where the control is now: a move may send it elsewhere.
          const at = await centreOf(s.control(page, st.screen, st.control), st.source);
          await page.mouse.move(at.x, at.y);
          if (st.verb === "click") {
            await page.mouse.down();
            await page.mouse.up();
          }
          return "";
        }
        case "key":
          await key(st.key, true);
          await key(st.key, false);
          return "";
        case "keydown":
          await key(st.key, true);
          return "";
        case "keyup":
          await key(st.key, false);
          return "";
        case "wait":
          await page.clock.runFor(st.ms);
          return "";
        case "dismiss": {
          const top = s.box(page).last();
          if ((await s.box(page).count()) === 0) throw new Error(`${st.source}: no box is open`);
          const at = await centreOf(top.locator(".btn"), st.source);
          await page.mouse.click(at.x, at.y);
          return "";
        }
        case "close": {
          await shown(st);
          const at = await centreOf(s.screen(page, st.screen).locator(".titlebar .close"), `${st.source}: its close box`);
          await page.mouse.click(at.x, at.y);
          return "";
        }
        case "read": {
          await shown(st);
          const el = s.control(page, st.screen, st.control);
          // A caption in the lines the layout broke it into, a blank at each
          // break (no caption read here has a line break of its own).
          return el.evaluate((e) => {
            if (e.tagName === "TEXTAREA" || e.tagName === "INPUT") return e.value;
            const lines = [...e.querySelectorAll(".line")];
            const text = lines.length ? lines.map((l) => l.textContent).join(" ") : e.textContent;
            return text.replace(/\u00a0/g, " ");
          });
        }
      }
      throw new Error(`no such step: ${st.source}`);
    },
    look() {
      return page.evaluate(() => {
        const visible = (el) => el.isConnected && !el.hidden && el.getClientRects().length > 0;
        return {
          screens: [...document.querySelectorAll("[data-screen]")].filter(visible)
            .map((el) => ({ name: el.dataset.screen, caption: el.getAttribute("aria-label") })),
          boxes: [...document.querySelectorAll('[role="alertdialog"]')].filter(visible)
            .map((el) => ({ style: Number(el.dataset.style), title: el.getAttribute("aria-label"),
              // The lines the layout broke the text into, a blank at each break.
              text: [...el.querySelectorAll(".text .line")].map((l) => l.textContent).join(" ") })),
          beeps: ZPage.beeps,
          ended: !document.getElementById("ended").hidden,
        };
      });
    },
  };
}

// Where the page is known to differ: the first step whose lines differ, and
// the lines the page gives there. The test holds the page to exactly this
// difference, so that it fails when the difference changes or goes away.
const KNOWN = {};

for (const scenario of sc.all()) {
  test(`scenario ${scenario.name}`, async () => {
    await session.withPage({ clock: true }, async ({ page, errors }) => {
      const got = await sc.run(scenario, port(page));
      if (trace) scenario.steps.forEach((st, i) => console.log([st.source, ...(got[i] || []).map((l) => `  ${l}`)].join("\n")));
      const known = KNOWN[scenario.name];
      if (known) {
        const st = scenario.steps[known.step - 1];
        assert.equal(sc.compare(scenario, got), `${scenario.name}: step ${known.step} \`${st.source}\` at ${st.at} ms\n` +
          "  expected:\n" + st.expected.map((l) => `    ${l}\n`).join("") + "  got:\n" +
          known.got.map((l) => `    ${l}\n`).join(""), "the known difference, and no other");
      } else {
        assert.equal(sc.compare(scenario, got), "");
      }
      assert.deepEqual(errors, []);
    });
  });
}

// The reader itself, on the fixture of the C++ reader's test.
test("the reader takes steps, the schedule and transcript lines, and refuses the rest", () => {
  const f = sc.parse("t", "# a comment\nstart\n  show Form4 \"Form4\"\n\nwait 300\nclick Form4 Command1\n  unload Form4\n" +
    "read calc Label1(2)\nwait 5\nread calc Label1\nwait 7\n");
  assert.equal(f.steps.length, 7);
  assert.deepEqual(f.steps[0].expected, ['show Form4 "Form4"']);
  assert.equal(f.steps[2].verb, "click");
  assert.deepEqual([f.steps[1].since, f.steps[4].since, f.steps[6].since, f.steps[6].at], [300, 5, 12, 312]);
  for (const bad of ["wait 300\n", "start\nstart\n", "start\nkey Escape\n", "start\nwait 0\n", "start\nclick Form4\n",
    "start\ndismiss now\n", "  show Form4\nstart\n", "start\nhop\n", ""]) {
    assert.throws(() => sc.parse("bad", bad), Error, JSON.stringify(bad));
  }
  const a = { screens: [{ name: "Form2", caption: "Main" }, { name: "drvspase", caption: "Z" }],
    boxes: [{ style: 16, title: "One", text: "first" }, { style: 16, title: "Two", text: "second" }], beeps: 1, ended: false };
  const b = { screens: [{ name: "Form3", caption: "Options" }, { name: "drvspase", caption: "Z2" }],
    boxes: [{ style: 16, title: "One", text: "first" }, { style: 64, title: "Three", text: "third" }], beeps: 3, ended: true };
  assert.deepEqual(sc.diff(a, b), ["beep", "beep", "close Two", 'show Form3 "Options"', "unload Form2",
    'caption drvspase "Z2"', "box 64 Three | third", "end"]);
  assert.deepEqual(sc.diff(b, b), []);
});
