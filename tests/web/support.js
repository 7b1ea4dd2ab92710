// Shared by the page's tests: the built page and the system's Chromium,
// headless, driven by playwright-core. ZORNEX_WEB_PAGE chooses the page under
// test: "served" (the default), build-web/ served on 127.0.0.1, or "file",
// the one-file build-web/zornex.html opened from disk.
"use strict";
const { spawn, execFileSync } = require("node:child_process");
const path = require("node:path");
const fs = require("node:fs");
const { pathToFileURL } = require("node:url");
const assert = require("node:assert/strict");
const { chromium } = require("playwright-core");
const { PICTURED_LATER } = require("./plan.js");

const root = path.resolve(__dirname, "../..");
const site = process.env.ZORNEX_WEB_DIR || path.join(root, "build-web");
const pageKind = process.env.ZORNEX_WEB_PAGE || "served";
if (!["served", "file"].includes(pageKind)) throw new Error(`ZORNEX_WEB_PAGE=${pageKind}: "served" or "file"`);

// Serves a folder (the built page unless told) on a port the system picks;
// resolves to its address.
function serveFolder(dir = site) {
  if (dir === site && !fs.existsSync(path.join(site, "index.html"))) throw new Error(`no page in ${site}: run scripts/build-web`);
  return new Promise((resolve, reject) => {
    const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "-d", dir],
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

// The page under test: its address, and how to stop what it needed.
async function serve() {
  if (pageKind === "served") return serveFolder();
  const file = path.join(site, "zornex.html");
  if (!fs.existsSync(file)) throw new Error(`no ${file}: run scripts/build-web`);
  return { url: pathToFileURL(file).href, stop: () => {} };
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

// Every character a page shows, gathered from all pages of the run: the
// cut fonts must hold each of them (checked when a session ends).
const shown = new Set();
async function watchText(context) {
  await context.exposeBinding("__zornexShown", (source, text) => { for (const c of text) shown.add(c); });
  await context.addInitScript(() => {
    const seen = new Set();
    const report = (text) => {
      let fresh = "";
      for (const c of text) if (!seen.has(c)) { seen.add(c); fresh += c; }
      if (fresh) window.__zornexShown(fresh);
    };
    // Text in scripts and styles (the one-file page's own code) is not shown.
    const quiet = (n) => n.parentNode && ["SCRIPT", "STYLE", "NOSCRIPT", "TITLE"].includes(n.parentNode.nodeName);
    const walk = (n) => {
      if (n.nodeType === Node.TEXT_NODE) { if (!quiet(n)) report(n.data); return; }
      if (n.nodeName === "SCRIPT" || n.nodeName === "STYLE") return;
      for (const c of n.childNodes) walk(c);
    };
    const look = (records) => {
      for (const r of records) {
        if (r.type === "characterData") { if (!quiet(r.target)) report(r.target.data); } else for (const n of r.addedNodes) walk(n);
      }
      // A text box's value changes without a mutation: it is read on every batch.
      for (const t of document.querySelectorAll("textarea")) report(t.value);
    };
    new MutationObserver(look).observe(document, { subtree: true, childList: true, characterData: true });
  });
}

// Every breach of the page's Content-Security-Policy that the browser
// reports, as an error of the page: "policy: DIRECTIVE URL".
async function watchPolicy(context, errors) {
  await context.exposeBinding("__zornexViolation", (source, text) => errors.push(`policy: ${text}`));
  await context.addInitScript(() => {
    document.addEventListener("securitypolicyviolation",
      (e) => window.__zornexViolation(`${e.effectiveDirective} ${e.blockedURI || "(inline)"}`));
  });
}

// A page with the program started (the splash shown); with clock: true on
// Playwright's virtual clock, paused at its start; viewport and scale choose
// the window and its device pixels, mobile a phone's browser; init (a function) runs in the page
// before its own scripts.
async function open(browser, url, { clock = false, viewport = { width: 1024, height: 768 }, scale = 1, mobile = false, init = null } = {}) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: scale, isMobile: mobile, hasTouch: mobile });
  await watchText(context);
  const errors = [];
  await watchPolicy(context, errors);
  const page = await context.newPage();
  if (init) await page.addInitScript(init);
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  if (clock) await page.clock.install({ time: new Date("2026-01-01T12:00:00Z") });
  await page.goto(url);
  // The program's own splash, which takes over the one the page shows
  // before the program has arrived.
  await page.locator('[data-screen="Form4"]:not(#first-screen)').waitFor();
  return { page, context, errors };
}

// Waits until fn(arg), run in the page, gives something true, and returns
// it; at most `timeout` ms. Playwright's own waitForFunction evaluates its
// predicate from a string, which the page's policy (no eval) refuses.
async function waitUntil(page, fn, arg = null, { timeout = 30000 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await page.evaluate(fn, arg);
    if (value) return value;
    if (Date.now() > end) throw new Error(`not within ${timeout} ms: ${fn}`);
    // On the node side: the page's clock may be held.
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

// The characters each cut font holds (fontTools reads them), by file name.
function fontCharacters() {
  const script = "import json,sys,pathlib\nfrom fontTools.ttLib import TTFont\n" +
    "print(json.dumps({p.name: ''.join(chr(c) for c in TTFont(p).getBestCmap()) for p in sorted(pathlib.Path(sys.argv[1]).glob('*.woff2'))}))";
  const out = execFileSync("/usr/bin/python3", ["-c", script, path.join(site, "fonts")]).toString();
  return Object.fromEntries(Object.entries(JSON.parse(out)).map(([k, v]) => [k, new Set(v)]));
}

// What of the text the run saw no cut font can draw: {font file: missing}.
function missingCharacters() {
  const fonts = fontCharacters();
  if (Object.keys(fonts).length < 7) throw new Error(`only ${Object.keys(fonts).length} fonts in ${site}/fonts`);
  // Breaks, blanks and zero-width marks are no glyphs.
  const drawn = [...shown].filter((c) => !/[\s\p{Cf}]/u.test(c));
  const missing = {};
  for (const [file, chars] of Object.entries(fonts)) {
    const m = drawn.filter((c) => !chars.has(c));
    if (m.length) missing[file] = m.join("");
  }
  return { missing, drawn: drawn.length };
}

const screen = (page, name) => page.locator(`[data-screen="${name}"]`);
const control = (page, form, key) => page.locator(`[data-screen="${form}"] [data-control="${key}"]`);
const box = (page) => page.locator('[role="alertdialog"]');

// The centre of a control in page pixels.
async function centre(locator) {
  const b = await locator.boundingBox();
  return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
}

// Where a test's virtual clock stops (open()'s clock starts a minute before).
const PAUSED_AT = new Date("2026-01-01T12:01:00Z");

// Runs body on the page that opened resolves to ({ page, context, ... }),
// and closes the page's context after, whatever happens.
async function closing(opened, body) {
  const p = await opened;
  try {
    return await body(p);
  } finally {
    await p.context.close();
  }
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
    // A test's page, opened with open()'s options: body({ page, context,
    // errors }) runs on it, with clock: true on the virtual clock paused at
    // once (from there on no time passes but what the test lets pass), and
    // the page is closed after, whatever happens.
    withPage(options, body) {
      return closing(it.open(options), async (p) => {
        if (options.clock) await p.page.clock.pauseAt(PAUSED_AT);
        return body(p);
      });
    },
    // The tour of every screen (tour(), below) on this session's pages.
    tour(options, at) {
      return tour(it, options, at);
    },
  };
  before(async () => {
    it.server = await serve();
    it.browser = await launch();
  });
  after(async () => {
    if (it.browser) await it.browser.close();
    if (it.server) it.server.stop();
    const { missing, drawn } = missingCharacters();
    if (Object.keys(missing).length) {
      throw new Error(`the page showed characters its cut fonts lack (of ${drawn} seen): ${JSON.stringify(missing)}`);
    }
  });
  return it;
}

module.exports = { serve, serveFolder, launch, open, closing, session, screen, control, box, centre, root, site,
  pageKind, missingCharacters, fontCharacters, shown, waitUntil, watchPolicy };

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

// ---- the tour of every screen --------------------------------------------------

// The extra tools, each by its option on the options screen and its way back.
const TOOLS = [["check3", "drvspase", "Command2"], ["check4", "calc", "Command12"], ["check2", "scand", "Command1"]];

// The stops a while after a screen opened, in ms, between two of its timer's
// ticks: those every host pictures, at the pictures' plan's times (the
// formatting run a few seconds in from the rude reply's box on, the
// credits, the backup's wait), and the formatting run's end (the bar full,
// its button shown).
const LATER = {
  ...Object.fromEntries(Object.entries(PICTURED_LATER).map(([name, stop]) => [name, stop.ms])),
  "format-end": 100 * 300 + 150,
};

// Every screen of the program, every box style, and the screens whose timer
// runs a while in, on two pages of the session on the virtual clock, paused
// (options as open()'s): the splash, the welcome, the main screen with its
// three warnings, the about box, the options and the three tools, the
// formatting run (with the rude reply to "Отмена") and its end, the credits,
// the farewell; then, in a program of its own, the backup tool and its wait
// screen. at(page, stop) is called at every stop: stop.name is the screen's
// name as it opens, "msgbox-STYLE" for a box (stop.box its style, the box
// open above stop.screen, closed by Enter after), or a name of LATER (stop.later
// its time) for stop.screen a while in. Neither page may show an error.
async function tour(session, options, at) {
  const clocked = { ...options, clock: true };
  const opened = async (page, name) => {
    await screen(page, name).waitFor();
    await at(page, { name, screen: name });
  };
  const boxOn = async (page, under, style) => {
    const b = box(page);
    await b.waitFor();
    await at(page, { name: `msgbox-${style}`, screen: under, box: style });
    await page.keyboard.press("Enter");
    await b.waitFor({ state: "detached" });
  };
  const later = (page, name, on) => at(page, { name, screen: on, later: LATER[name] });

  await session.withPage(clocked, async ({ page, errors }) => {
    await opened(page, "Form4");
    await screen(page, "Form4").getByRole("button", { name: "Начать" }).click();
    await opened(page, "Form1");
    await click(page, "Form1", "Command1");
    await opened(page, "Form2");
    // The warnings' boxes, one of each style.
    for (const style of [64, 16, 32]) {
      await page.keyboard.press("Space");
      await boxOn(page, "Form2", style);
    }
    await click(page, "Form2", "Image2");
    await opened(page, "Form5");
    await click(page, "Form5", "Command1");
    await screen(page, "Form2").waitFor();
    await click(page, "Form2", "Command2");
    await opened(page, "Form3");
    for (const [option, tool, back] of TOOLS) {
      await click(page, "Form3", option);
      await click(page, "Form3", "Command1");
      await opened(page, tool);
      await click(page, tool, back);
      await screen(page, "Form3").waitFor();
    }
    await click(page, "Form3", "Command2");
    await opened(page, "format");
    await click(page, "format", "Command1");  // "Отмена": a rude reply
    await boxOn(page, "format", 48);
    await page.clock.runFor(LATER["format-run"]);
    await later(page, "format-run", "format");
    await page.clock.runFor(LATER["format-end"] - LATER["format-run"]);
    await later(page, "format-end", "format");
    await click(page, "format", "Command2");
    await opened(page, "titri");
    await page.clock.runFor(LATER["titri-end"]);
    await later(page, "titri-end", "titri");
    await click(page, "titri", "Command1");
    await opened(page, "Formlast");

    // The backup tool and its wait screen, in a program of their own.
    await session.withPage(clocked, async ({ page: p2, errors: errors2 }) => {
      await toOptions(p2);
      await click(p2, "Form3", "check1");
      await click(p2, "Form3", "Command1");
      await opened(p2, "save");
      await click(p2, "save", "Command1");
      await opened(p2, "save2");
      await p2.clock.runFor(LATER["save2-run"]);
      await later(p2, "save2-run", "save2");
      assert.deepEqual(errors2, [], "no error on the backup tool's page");
    });
    assert.deepEqual(errors, [], "no error on the tour's page");
  });
}

module.exports.designs = designs;
module.exports.checkGeometry = checkGeometry;
module.exports.click = click;
module.exports.toMainScreen = toMainScreen;
module.exports.toOptions = toOptions;
module.exports.LATER = LATER;
