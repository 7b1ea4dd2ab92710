// Random real input for the whole page (Playwright's mouse and keyboard, on
// Playwright's clock), checked after every event with the rules that the
// page itself shows: the rules of tests/core/random_events.h that need no
// look into the program's variables.
//
// The same mix of events as on the other hosts, from the same seeded
// generator. Each program starts at the splash (the page has no way to
// start elsewhere), and one that has ended is loaded anew. An "advance" runs
// the clock at most 3 s on, since every 5 ms tick of the credits costs the
// clock a callback; on the compression screen alone (which never leads to
// the credits by itself) it runs the whole time, so that the run left alone
// stacks a box on every tick up to the bound. ZORNEX_RANDOM_SEED and
// ZORNEX_WEB_RANDOM_EVENTS choose another run.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

const session = s.session();
const MAX_BOXES = 500;
const WAYS_OUT = ["Form4.Command2", "save2.Command1", "Formlast.Command1"];

// The generator of tests/core/random_events.h, in BigInt arithmetic.
class Rng {
  constructor(seed) { this.s = BigInt.asUintN(64, BigInt(seed)); }
  next() {
    const M = (x) => BigInt.asUintN(64, x);
    this.s = M(this.s + 0x9e3779b97f4a7c15n);
    let z = this.s;
    z = M((z ^ (z >> 30n)) * 0xbf58476d1ce4e5b9n);
    z = M((z ^ (z >> 27n)) * 0x94d049bb133111ebn);
    return z ^ (z >> 31n);
  }
  unit() { return Number(this.next() >> 11n) * 2 ** -53; }
  below(n) { return n ? Number(this.next() % BigInt(n)) : 0; }
}

function generate(r, boxes) {
  const mix = [["click", 280], ["move", 220], ["press", 90], ["tab", 60], ["arrow", 60], ["dismiss", boxes > 0 ? 130 : 0],
    ["advance", 150], ["close", 4]];
  const total = mix.reduce((a, [, w]) => a + w, 0);
  let pick = r.below(total);
  const e = {};
  for (const [act, w] of mix) {
    if (pick < w) { e.act = act; break; }
    pick -= w;
  }
  e.screen = Number(r.next() & 0xffffffffn);
  e.control = r.below(2) ? r.below(1 << 20) : -1;
  e.fx = r.unit();
  e.fy = r.unit();
  e.box = Number(r.next() & 0xffffffffn);
  e.back = r.below(2) !== 0;
  e.ms = Math.round(Math.exp(r.unit() * Math.log(600000)));
  return e;
}

const describe = (e) => (["click", "move"].includes(e.act) ?
  `${e.act} screen#${e.screen} ${e.control >= 0 ? `control#${e.control}` : "anywhere"} at (${e.fx.toFixed(3)}, ${e.fy.toFixed(3)})` :
  e.act === "dismiss" ? `dismiss box#${e.box}` : e.act === "advance" ? `advance ${e.ms} ms` :
  e.act === "close" ? `close screen#${e.screen}` : `${e.act}${e.back ? " back" : ""}`);

// What the page shows: screens and their controls' boxes, the boxes, the
// bars, the focus, the end.
function state(page) {
  return page.evaluate(() => {
    const visible = (el) => el.isConnected && !el.hidden && el.getClientRects().length > 0;
    const screens = [...document.querySelectorAll("[data-screen]")].filter(visible).map((el) => {
      const r = el.querySelector(".client").getBoundingClientRect();
      const controls = [...el.querySelectorAll("[data-control]")].filter((c) => visible(c) && !c.closest(".hidden") &&
        c.getBoundingClientRect().width > 0 && c.getBoundingClientRect().height > 0).map((c) => {
        const q = c.getBoundingClientRect();
        return { key: c.dataset.control, x: q.x, y: q.y, w: q.width, h: q.height };
      });
      const focus = el.querySelector("[data-control].focus");
      return { name: el.dataset.screen, x: r.x, y: r.y, w: r.width, h: r.height, controls,
        focus: focus ? focus.dataset.control : null,
        // The title bar of the screen with the keyboard is the active one.
        active: !el.classList.contains("inactive") };
    });
    const bars = [...document.querySelectorAll('[role="progressbar"]')].filter(visible).map((b) => ({
      key: `${b.closest("[data-screen]").dataset.screen}.${b.dataset.control}`, now: Number(b.getAttribute("aria-valuenow") || 0),
      min: Number(b.getAttribute("aria-valuemin")), max: Number(b.getAttribute("aria-valuemax")) }));
    const boxes = [...document.querySelectorAll('[role="alertdialog"]')].filter(visible).length;
    return { screens, bars, boxes, ended: !document.getElementById("ended").hidden };
  });
}

// What a point of the page meets: "Form4.Command2", "Form3", or "" (a box).
function meets(page, x, y) {
  return page.evaluate(([x, y]) => {
    const el = document.elementFromPoint(x, y);
    if (!el || el.closest('[role="alertdialog"]')) return { target: "", enabled: false };
    const scr = el.closest("[data-screen]");
    if (!scr) return { target: "", enabled: false };
    const c = el.closest("[data-control]");
    return { target: c ? `${scr.dataset.screen}.${c.dataset.control}` : scr.dataset.screen,
      enabled: !(c && (c.classList.contains("disabled") || c.disabled || c.getAttribute("aria-disabled") === "true")) };
  }, [x, y]);
}

function check(now, o) {
  if (now.ended) {
    if (now.screens.length) return "end: screens are on show after the end";
    if (now.boxes) return "end: boxes are on show after the end";
    if (o.act !== "close" && !(WAYS_OUT.includes(o.target) && ["click", "press"].includes(o.act)))
      return `end: the program ended on ${o.act} ${o.target}, which is no way out`;
  } else {
    if (!now.screens.length) return "loaded: no screen on show, and the program goes on";
    if (o.act === "click" && o.tookInput && WAYS_OUT.includes(o.target))
      return `end: a click on the way out ${o.target} did not end the program`;
  }
  for (const b of now.bars) if (!(b.now >= b.min && b.now <= b.max)) return `bar: ${b.key} = ${b.now} outside ${b.min}..${b.max}`;
  if (now.boxes > MAX_BOXES) return "boxes: more boxes than the bound";
  return "";
}

test("every rule the page shows holds after every real event", async () => {
  const seed = Number(process.env.ZORNEX_RANDOM_SEED || 20261221);
  const count = Number(process.env.ZORNEX_WEB_RANDOM_EVENTS || 1000);
  const rng = new Rng(seed);
  const seen = new Set();
  const endings = {};
  let done = 0, programs = 0, maxBoxes = 0, failure = "";
  const t0 = Date.now();
  while (done < count && !failure) {
    programs++;
    await session.withPage({ clock: true }, async ({ page, errors }) => {
      const life = [];
      let now = await state(page);
      while (done < count && !failure && !now.ended) {
        const e = generate(rng, now.boxes);
        life.push(e);
        const o = { act: e.act, target: "", tookInput: false };
        const scr = now.screens.length ? now.screens[e.screen % now.screens.length] : null;
        if ((e.act === "click" || e.act === "move") && scr) {
          let x = scr.x + e.fx * scr.w, y = scr.y + e.fy * scr.h;
          if (e.control >= 0 && scr.controls.length) {
            const c = scr.controls[e.control % scr.controls.length];
            x = c.x + e.fx * c.w;
            y = c.y + e.fy * c.h;
          }
          x = Math.min(Math.max(x, scr.x), scr.x + scr.w - 1);
          y = Math.min(Math.max(y, scr.y), scr.y + scr.h - 1);
          const m = await meets(page, x, y);
          o.target = m.target;
          o.tookInput = now.boxes === 0 && m.enabled && m.target.startsWith(scr.name);
          await page.mouse.move(x, y);
          if (e.act === "click") {
            await page.mouse.down();
            await page.mouse.up();
          }
        } else if (e.act === "press") {
          const active = now.screens.find((x) => x.active);
          if (!now.boxes && active && active.focus) o.target = `${active.name}.${active.focus}`;
          await page.keyboard.press("Space");
        } else if (e.act === "tab") {
          await page.keyboard.press(e.back ? "Shift+Tab" : "Tab");
        } else if (e.act === "arrow") {
          await page.keyboard.press(e.back ? "ArrowUp" : "ArrowDown");
        } else if (e.act === "dismiss" && now.boxes) {
          const b = s.box(page).nth(e.box % now.boxes);
          const r = await b.locator(".btn").boundingBox();
          if (r) await page.mouse.click(r.x + r.width / 2, r.y + r.height / 2);
        } else if (e.act === "advance") {
          const compressing = now.screens.length > 0 && now.screens.every((x) => x.name === "drvspase");
          await page.clock.runFor(compressing ? e.ms : Math.min(e.ms, 3000));
        } else if (e.act === "close" && scr) {
          const close = s.screen(page, scr.name).locator(".titlebar .close");
          const r = (await close.count()) ? await close.boundingBox() : null;
          o.target = scr.name;
          // Only the about box has a close box; the others have none to click.
          if (r) await page.mouse.click(r.x + r.width / 2, r.y + r.height / 2);
        }
        now = await state(page);
        done++;
        maxBoxes = Math.max(maxBoxes, now.boxes);
        for (const x of now.screens) seen.add(x.name);
        if (now.ended) endings[o.target] = (endings[o.target] || 0) + 1;
        const broken = check(now, o) || (errors.length ? `page: ${errors.join("; ")}` : "");
        if (broken) {
          failure = `seed ${seed}, event ${done - 1}: ${broken}\nevents since this program started:\n` +
            life.map((x, i) => `  ${i + 1}. ${describe(x)}`).join("\n");
        }
      }
    });
  }
  const seconds = (Date.now() - t0) / 1000;
  console.log(`${done} page events in ${seconds.toFixed(2)} s (${(done / seconds).toFixed(0)} a second), ${programs} programs, ` +
    `most boxes open at once: ${maxBoxes}, screens met: ${seen.size}; ended by: ${JSON.stringify(endings)}`);
  assert.equal(failure, "");
  assert.equal(done, count);
  assert.ok(seen.size > 3, "the run met several screens");
});
