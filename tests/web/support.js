// Shared by the page's tests: the built page served on 127.0.0.1 and the
// system's Chromium, headless, driven by playwright-core.
"use strict";
const { spawn, execFileSync } = require("node:child_process");
const path = require("node:path");
const fs = require("node:fs");
const { chromium } = require("playwright-core");

const root = path.resolve(__dirname, "../..");
const site = process.env.ZORNEX_WEB_DIR || path.join(root, "build-web");

// Serves the page on a port the system picks; resolves to its address.
function serve() {
  if (!fs.existsSync(path.join(site, "index.html"))) throw new Error(`no page in ${site}: run scripts/build-web`);
  return new Promise((resolve, reject) => {
    const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "-d", site],
      { stdio: ["ignore", "pipe", "pipe"] });
    let seen = "";
    const onData = (d) => {
      seen += d;
      const m = /port (\d+)/.exec(seen);
      if (m) {
        server.stdout.off("data", onData);
        resolve({ url: `http://127.0.0.1:${m[1]}/`, stop: () => server.kill() });
      }
    };
    server.stdout.on("data", onData);
    server.stderr.on("data", () => {});
    server.on("exit", (code) => reject(new Error(`the file server ended (${code}): ${seen}`)));
  });
}

function chromiumPath() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error("chromium is not installed (scripts/setup --tests installs it)");
}

async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // Scroll bars are part of the look under test.
    ignoreDefaultArgs: ["--hide-scrollbars"],
    args: ["--disable-gpu", "--disable-dev-shm-usage", "--disable-background-networking", "--disable-component-update",
      "--no-first-run", "--disable-sync", "--disable-default-apps", "--metrics-recording-only"],
  });
}

// A page with the program started (the splash shown); with clock: true on
// Playwright's virtual clock, paused at its start; viewport and scale choose
// the window and its device pixels, mobile a phone's browser; init (a function) runs in the page
// before its own scripts.
async function open(browser, url, { clock = false, viewport = { width: 1024, height: 768 }, scale = 1, mobile = false, init = null } = {}) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: scale, isMobile: mobile, hasTouch: mobile });
  const page = await context.newPage();
  if (init) await page.addInitScript(init);
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  if (clock) await page.clock.install({ time: new Date("2026-01-01T12:00:00Z") });
  await page.goto(url);
  await page.locator('[data-screen="Form4"]').waitFor();
  return { page, context, errors };
}

const screen = (page, name) => page.locator(`[data-screen="${name}"]`);
const control = (page, form, key) => page.locator(`[data-screen="${form}"] [data-control="${key}"]`);
const box = (page) => page.locator('[role="alertdialog"]');

// The centre of a control in page pixels.
async function centre(locator) {
  const b = await locator.boundingBox();
  return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
}

// The server and the browser that the tests of one file share: started
// before the first test, stopped after the last.
function session() {
  const { before, after } = require("node:test");
  const it = {
    server: null,
    browser: null,
    open(options) {
      return open(it.browser, it.server.url, options);
    },
  };
  before(async () => {
    it.server = await serve();
    it.browser = await launch();
  });
  after(async () => {
    if (it.browser) await it.browser.close();
    if (it.server) it.server.stop();
  });
  return it;
}

module.exports = { serve, launch, open, session, screen, control, box, centre, root, site };

// ---- the design tables against the page --------------------------------------

const TWIPS = 15;
// Whole pixels, rounded as the desktop host rounds them (half away from zero).
const px = (twips) => Math.sign(twips) * Math.round(Math.abs(twips) / TWIPS);

async function designs(page) {
  return page.evaluate(() => ZPage.designs());
}

// Checks a shown screen against its design table: the client area's size and
// place, the title bar and close box, and every visible control's rectangle
// (its place added up through the frames around it). Returns the number of
// rectangles checked.
async function checkGeometry(assert, page, all, name) {
  const d = all.find((x) => x.name === name);
  assert.ok(d, `a design table for ${name}`);
  const win = screen(page, name);
  await win.waitFor();
  assert.equal(await win.getAttribute("aria-label"), d.caption, `${name}: named by its caption`);
  const measured = await win.evaluate((el) => {
    const client = el.querySelector(".client").getBoundingClientRect();
    const out = { client: { x: client.x, y: client.y, w: client.width, h: client.height }, controls: {} };
    out.titlebar = !!el.querySelector(".titlebar");
    out.close = !!el.querySelector(".titlebar .close");
    out.viewport = { w: window.innerWidth, h: window.innerHeight };
    for (const c of el.querySelectorAll("[data-control]")) {
      if (c.classList.contains("hidden") || c.closest(".hidden")) continue;
      const r = c.getBoundingClientRect();
      out.controls[c.dataset.control] = { x: r.x - client.x, y: r.y - client.y, w: r.width, h: r.height };
    }
    return out;
  });
  const near = (a, b, what) => assert.ok(Math.abs(a - b) < 0.01, `${name} ${what}: ${a} on the page, ${b} in the table`);
  near(measured.client.w, px(d.clientWidth), "client width");
  near(measured.client.h, px(d.clientHeight), "client height");
  if (d.manual) {
    near(measured.client.x, px(d.left), "client left");
    near(measured.client.y, px(d.top), "client top");
  } else {
    // Centred as every host centres, an odd pixel to the left and up.
    near(measured.client.x, Math.trunc((measured.viewport.w - px(d.clientWidth)) / 2), "centred client left");
    near(measured.client.y, Math.trunc((measured.viewport.h - px(d.clientHeight)) / 2), "centred client top");
  }
  assert.equal(measured.titlebar, d.border !== 0, `${name}: a title bar only with a border`);
  assert.equal(measured.close, d.controlBox, `${name}: a close box only with a control box`);
  let checked = 0;
  const key = (c) => (c.index >= 0 ? `${c.name}(${c.index})` : c.name);
  const frameOf = (c) => (c.container ? d.controls.find((f) => f.name === c.container) : null);
  for (const c of d.controls) {
    if (c.kind === "timer" || c.kind === "line") continue;
    let visible = c.visible;
    let x = px(c.left), y = px(c.top);
    for (let f = frameOf(c); f; f = frameOf(f)) {
      visible = visible && f.visible;
      x += px(f.left);
      y += px(f.top);
    }
    const m = measured.controls[key(c)];
    if (!visible) {
      assert.equal(m, undefined, `${name} ${key(c)} hidden as designed`);
      continue;
    }
    assert.ok(m, `${name} ${key(c)} is on the page`);
    near(m.x, x, `${key(c)} left`);
    near(m.y, y, `${key(c)} top`);
    near(m.w, px(c.width), `${key(c)} width`);
    near(m.h, px(c.height), `${key(c)} height`);
    checked++;
  }
  return checked;
}

// Writes a picture of a screen (with the boxes above it) when asked to.
async function picture(page, name, file) {
  const dir = process.env.ZORNEX_SCREENSHOTS;
  if (!dir) return;
  const win = screen(page, name);
  const boxes = await box(page).all();
  let r = await win.boundingBox();
  for (const b of boxes) {
    const q = await b.boundingBox();
    const x0 = Math.min(r.x, q.x), y0 = Math.min(r.y, q.y);
    r = { x: x0, y: y0, width: Math.max(r.x + r.width, q.x + q.width) - x0, height: Math.max(r.y + r.height, q.y + q.height) - y0 };
  }
  await page.screenshot({ path: path.join(dir, `web-${file || name.toLowerCase()}.png`), clip: r });
}

// ---- ways through the program ------------------------------------------------------

async function click(page, form, key) {
  await control(page, form, key).click();
}

// Splash "Начать", the welcome's "OK": the main screen.
async function toMainScreen(page) {
  await screen(page, "Form4").getByRole("button", { name: "Начать" }).click();
  await click(page, "Form1", "Command1");
  await screen(page, "Form2").waitFor();
}

async function toOptions(page) {
  await toMainScreen(page);
  await click(page, "Form2", "Command2");
  await screen(page, "Form3").waitFor();
}

module.exports.designs = designs;
module.exports.checkGeometry = checkGeometry;
module.exports.picture = picture;
module.exports.click = click;
module.exports.toMainScreen = toMainScreen;
module.exports.toOptions = toOptions;
