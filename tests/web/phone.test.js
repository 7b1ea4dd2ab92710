// The page on a phone: its screen, held upright and turned, at three device
// pixels a pixel, and a finger. Every screen and box is whole on it (the
// desktop scaled down as far as the open windows need, each window where the
// program's rule puts it on the room that leaves); the main road goes by
// taps, and EXIT runs from the finger aimed at it; turning the phone fits
// the screen to it again.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

const session = s.session();

const phones = [
  { name: "320 x 568", viewport: { width: 320, height: 568 } },
  { name: "390 x 844", viewport: { width: 390, height: 844 } },
  { name: "844 x 390", viewport: { width: 844, height: 390 } },
];
const on = (phone) => ({ viewport: phone.viewport, scale: 3, mobile: true });

// Every shown window and box of the page, as drawn, against the visible
// part of the page; and each centred screen where the program's rule puts
// it on the desktop's room (its client area centred, its frame kept on).
async function checkWhole(page, where) {
  const r = await page.evaluate(() => {
    const view = { width: innerWidth, height: innerHeight };
    const wins = [...document.querySelectorAll(".window")].filter((w) => !w.hidden).map((w) => {
      const b = w.getBoundingClientRect(), c = (w.querySelector(".client") || w).getBoundingClientRect();
      return { name: w.dataset.screen || `box ${w.getAttribute("aria-label")}`, x: b.x, y: b.y, right: b.right, bottom: b.bottom,
        client: { x: c.x, y: c.y, width: c.width, height: c.height } };
    });
    const desk = document.getElementById("desktop").getBoundingClientRect();
    return { view, wins, scale: ZDesktop.scale, area: ZDesktop.area, desk: { width: desk.width, height: desk.height },
      pageWidth: document.documentElement.scrollWidth };
  });
  assert.ok(r.wins.length > 0, `${where}: a window`);
  // The page keeps the phone's width: the desktop fills it, nothing lies beyond.
  assert.ok(Math.abs(r.desk.width - r.view.width) < 1 && Math.abs(r.desk.height - r.view.height) < 1,
    `${where}: the desktop drawn ${r.desk.width} x ${r.desk.height} on ${r.view.width} x ${r.view.height}`);
  assert.ok(r.pageWidth <= r.view.width, `${where}: the page ${r.pageWidth} wide`);
  for (const w of r.wins) {
    const inside = w.x >= -0.01 && w.y >= -0.01 && w.right <= r.view.width + 0.01 && w.bottom <= r.view.height + 0.01;
    assert.ok(inside, `${where}: ${w.name} whole in ${r.view.width} x ${r.view.height} (at ${w.x},${w.y} to ${w.right},${w.bottom}, scale ${r.scale})`);
  }
  return r;
}

for (const phone of phones) {
  test(`every screen and box whole at ${phone.name}`, async () => {
    const all = [];
    let designs = null;
    await session.tour(on(phone), async (page, stop) => {
      const r = await checkWhole(page, `${phone.name} ${stop.name}`);
      if (!designs) designs = await s.designs(page);
      all.push(stop.name);
      if (stop.box) return;
      // A centred screen: its client area centred on the room, in the
      // desktop's own pixels (a frame wider than the room is kept on it).
      const d = designs.find((x) => x.name === stop.screen);
      if (d.manual) return;
      const w = r.wins.find((x) => x.name === stop.screen);
      const width = Math.round(d.clientWidth / 15), height = Math.round(d.clientHeight / 15);
      const frame = d.border === 0 ? { left: 0, top: 0 } : { left: 3, top: 22 };
      const want = { x: Math.max(frame.left, Math.trunc((r.area.width - width) / 2)),
        y: Math.max(frame.top, Math.trunc((r.area.height - height) / 2)) };
      assert.ok(Math.abs(w.client.x / r.scale - want.x) < 0.01 && Math.abs(w.client.y / r.scale - want.y) < 0.01,
        `${phone.name} ${stop.name}: client at ${w.client.x / r.scale},${w.client.y / r.scale}, centred at ${want.x},${want.y}`);
    });
    assert.ok(all.includes("Formlast") && all.includes("msgbox-48") && all.includes("save2-run"), `the whole tour: ${all}`);
  });
}

for (const phone of phones) test(`the main road by taps at ${phone.name}: EXIT runs from the finger, a tap on FORMAT C: goes on`, async () => {
  await session.withPage(on(phone), async ({ page, errors }) => {
    const tap = async (locator) => {
      const at = await s.centre(locator);
      await page.touchscreen.tap(at.x, at.y);
    };
    await tap(s.screen(page, "Form4").getByRole("button", { name: "Начать" }));
    await s.screen(page, "Form1").waitFor();
    await tap(s.control(page, "Form1", "Command1"));
    await s.screen(page, "Form2").waitFor();
    const exit = s.control(page, "Form2", "Command1"), format = s.control(page, "Form2", "Command2");
    const aimed = await s.centre(exit);
    const formatAt = await format.boundingBox();
    await page.touchscreen.tap(aimed.x, aimed.y);
    // EXIT has run to FORMAT C:'s place, FORMAT C: to EXIT's; nothing was pressed.
    await s.waitUntil(page, ([x, y]) => {
      const el = document.elementFromPoint(x, y);
      return el && el.closest('[data-control="Command2"]');
    }, [aimed.x, aimed.y]);
    assert.deepEqual(await exit.boundingBox(), formatAt, "EXIT jumped to where FORMAT C: stood");
    assert.equal(await s.box(page).count(), 0, "no warning: EXIT was not pressed");
    assert.ok(await s.screen(page, "Form2").isVisible());
    // The next tap at the same place lands on FORMAT C:, which goes on.
    await page.touchscreen.tap(aimed.x, aimed.y);
    await s.screen(page, "Form3").waitFor();
    await tap(s.control(page, "Form3", "Command2"));
    await s.screen(page, "format").waitFor();
    await checkWhole(page, `${phone.name} the formatting run`);
    assert.deepEqual(errors, []);
  });
});

test("turned from 390 x 844 to 844 x 390, the main screen is fitted and centred again", async () => {
  await session.withPage(on(phones[1]), async ({ page, errors }) => {
    await s.toMainScreen(page);
    const upright = await checkWhole(page, "upright");
    await page.setViewportSize(phones[2].viewport);
    await s.waitUntil(page, () => ZDesktop.area.width > ZDesktop.area.height);
    const turned = await checkWhole(page, "turned");
    assert.ok(turned.scale < upright.scale, `scaled further down to fit 390 pixels of height (${upright.scale} to ${turned.scale})`);
    const client = turned.wins.find((w) => w.name === "Form2").client;
    const want = Math.trunc((turned.area.width - Math.round(client.width / turned.scale)) / 2);
    assert.ok(Math.abs(client.x / turned.scale - want) < 0.01, `centred on the turned room: ${client.x / turned.scale}, ${want}`);
    assert.deepEqual(errors, []);
  });
});

// A desktop browser's window keeps the desktop as it always was: on every
// screen and box nothing is scaled, each window at the program's own pixels
// (the pictures of baselines.test.js are taken at 1024 x 768).
for (const viewport of [{ width: 1024, height: 768 }, { width: 1920, height: 1080 }]) {
  test(`nothing scaled on a desktop's ${viewport.width} x ${viewport.height}, on every screen`, async () => {
    const stops = [];
    await session.tour({ viewport }, async (page, stop) => {
      const r = await page.evaluate(() => ({
        scale: ZDesktop.scale,
        transform: getComputedStyle(document.getElementById("desktop")).transform,
        area: ZDesktop.area,
        view: { width: innerWidth, height: innerHeight },
      }));
      assert.equal(r.scale, 1, `${stop.name}: the desktop's scale`);
      assert.equal(r.transform, "none", `${stop.name}: the desktop drawn untransformed`);
      assert.deepEqual(r.area, r.view, `${stop.name}: the work area is the whole page`);
      const win = await checkWhole(page, `${viewport.width} x ${viewport.height} ${stop.name}`);
      if (!stop.box) {
        const d = (await s.designs(page)).find((x) => x.name === stop.screen);
        const w = win.wins.find((x) => x.name === stop.screen);
        assert.deepEqual([w.client.width, w.client.height], [Math.round(d.clientWidth / 15), Math.round(d.clientHeight / 15)],
          `${stop.name}: its client area at the design's size`);
      }
      stops.push(stop.name);
    });
    assert.ok(stops.includes("Formlast") && stops.includes("save2-run"), `the whole tour: ${stops}`);
  });
}

// Scaled down, the desktop goes a little further where that puts each of the
// program's pixels on a whole number of device pixels (text stays sharp),
// and no further than that costs: at 320 pixels wide the splash and the main
// screen are drawn at two device pixels a pixel (2/3 of 3); at 390 that would
// take a quarter off, and the widest window fills the width instead.
test("scaled down, on whole device pixels where that costs little", async () => {
  const cases = [
    { phone: phones[0], whole: true },
    { phone: phones[1], whole: false },
  ];
  for (const { phone, whole } of cases) {
    await session.withPage(on(phone), async ({ page, errors }) => {
      for (const screen of ["Form4", "Form2"]) {
        if (screen === "Form2") await s.toMainScreen(page);
        const r = await checkWhole(page, `${phone.name} ${screen}`);
        const dpr = await page.evaluate(() => devicePixelRatio);
        const w = r.wins.find((x) => x.name === screen);
        const where = `${phone.name} ${screen}: scale ${r.scale}`;
        if (whole) {
          assert.equal(r.scale * dpr, 2, `${where}, two device pixels a pixel`);
        } else {
          assert.ok(Math.abs(r.scale * dpr - Math.round(r.scale * dpr)) > 0.1, `${where}, not snapped`);
          assert.ok(Math.abs(w.right - w.x - r.view.width) < 0.01, `${where}: the window fills the width (${w.right - w.x})`);
        }
      }
      assert.deepEqual(errors, []);
    });
  }
});
