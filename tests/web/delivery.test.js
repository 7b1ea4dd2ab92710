// How the page is delivered and started: the served folder and the one file
// (opened from disk), what each requests and when, which faces the start
// waits for, and the licence texts the one file carries. Each test names the
// page it opens, whichever ZORNEX_WEB_PAGE the run chose.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const fs = require("node:fs");
const { execFileSync } = require("node:child_process");
const { pathToFileURL } = require("node:url");
const s = require("./support.js");

const indexFile = pathToFileURL(path.join(s.site, "index.html")).href;
const oneFile = pathToFileURL(path.join(s.site, "zornex.html")).href;
let server, browser;
before(async () => {
  server = await s.serveFolder();
  browser = await s.launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

async function fresh() {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  const errors = [];
  await s.watchPolicy(context, errors);
  const page = await context.newPage();
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  return { context, page, errors };
}

test("the served page opened from disk says in one line why it cannot start, and links to the one file", async () => {
  await s.closing(fresh(), async ({ page }) => {
    await page.goto(indexFile);
    const line = page.locator("#cannot-start");
    await line.waitFor();
    assert.match(await line.innerText(), /С диска .*не запустится.*zornex\.html/);
    // As high as the same text kept on one line.
    const heights = await line.evaluate((el) => {
      const h = el.getBoundingClientRect().height;
      el.style.whiteSpace = "nowrap";
      const one = el.getBoundingClientRect().height;
      el.style.whiteSpace = "";
      return { h, one };
    });
    assert.equal(heights.h, heights.one, "one line");
    assert.equal(await page.locator("[data-screen]").count(), 0, "no screen");
    // The link leads to the one file, which starts from disk.
    await line.getByRole("link", { name: "zornex.html" }).click();
    await page.waitForURL(oneFile);
    await page.locator('[data-screen="Form4"]:not(#first-screen)').waitFor();
  });
});

for (const where of ["from disk", "from a server"]) {
  test(`the one file starts ${where} without a request beyond itself`, async () => {
    await s.closing(fresh(), async ({ page, errors }) => {
      const address = where === "from disk" ? oneFile : server.url + "zornex.html";
      const requests = [];
      page.on("request", (r) => { if (!r.url().startsWith("data:")) requests.push(r.url()); });
      await page.goto(address);
      await page.locator('[data-screen="Form4"]:not(#first-screen)').waitFor();
      await s.toMainScreen(page);
      // The main screen's pictures came from the file too.
      const pictures = await page.evaluate(() => [...document.querySelectorAll("img")].map((i) => i.src)
        .concat([...document.querySelectorAll("*")].map((e) => e.style.backgroundImage).filter((b) => b.startsWith("url("))));
      assert.ok(pictures.length >= 1, "a picture on the main screen");
      for (const p of pictures) assert.match(p, /^(url\(")?data:image\//);
      assert.deepEqual(requests, [address]);
      assert.equal(await page.locator("#cannot-start").count(), 0);
      assert.deepEqual(errors, []);
    });
  });
}

test("the one file carries the fonts' notice, copyright and licence, named at its top", () => {
  const html = fs.readFileSync(path.join(s.site, "zornex.html"), "utf8");
  const top = /^<!DOCTYPE html>\n<!--([\s\S]*?)-->/.exec(html);
  assert.ok(top, "a comment at the top");
  const block = (id) => {
    const m = new RegExp(`<script type="text/plain" id="${id}">([\\s\\S]*?)</script>`).exec(html);
    assert.ok(m, `a block "${id}"`);
    assert.ok(top[1].includes(`"${id}"`), `the top names "${id}"`);
    return m[1];
  };
  assert.match(block("fonts-notice"), /\*\*cut\*\*/, "the notice says the fonts were cut");
  assert.match(block("fonts-copyright"), /Wine project authors[\s\S]*License: LGPL-2\.1\+/);
  assert.match(block("fonts-licence-lgpl-2.1"), /GNU LESSER GENERAL PUBLIC LICENSE\s+Version 2\.1/);
  assert.match(block("zornex-licence"), /MIT License/);
});

test("the served page asks for the first screen's picture and face before anything else, and for the program once the picture is in", async () => {
  await s.closing(fresh(), async ({ page, errors }) => {
    await page.goto(server.url);
    await page.locator('[data-screen="Form4"]:not(#first-screen)').waitFor();
    const r = await page.evaluate(() => {
      const nav = performance.getEntriesByType("navigation")[0];
      const at = {};
      for (const e of performance.getEntriesByType("resource")) at[new URL(e.name).pathname] = { start: e.startTime, end: e.responseEnd };
      const description = document.querySelector('meta[name="description"]');
      return { at, parsed: nav.domInteractive, description: description && description.content };
    });
    for (const file of ["/assets/splash.jpg", "/fonts/sans-serif-11.woff2"]) {
      assert.ok(file in r.at, `${file} requested`);
      assert.ok(r.at[file].start < r.parsed, `${file} requested at ${r.at[file].start} ms, as the page is read (${r.parsed} ms)`);
    }
    const picture = r.at["/assets/splash.jpg"].end;
    for (const [file, t] of Object.entries(r.at)) {
      if (["/assets/splash.jpg", "/fonts/sans-serif-11.woff2"].includes(file)) continue;
      assert.ok(t.start >= picture - 1, `${file} requested at ${t.start} ms, once the picture was in (${picture} ms)`);
    }
    assert.ok("/zornex.wasm" in r.at, "the program requested");
    // The page holds no script that the browser must fetch before it can paint.
    const html = fs.readFileSync(path.join(s.site, "index.html"), "utf8");
    assert.deepEqual(html.match(/<script [^>]*src=[^>]*>/g), null, "the page's own scripts are inside it or fetched later");
    assert.match(r.description || "", /Zornex 2\.8e \(GOLD EDITION\)/);
    // The first control of the tab order takes the focus once the splash is painted.
    await s.waitUntil(page, () => document.activeElement && document.activeElement.dataset.control === "Command1");
    assert.deepEqual(errors, []);
  });
});

// The faces route by file name: held back, a face is answered only when released.
async function holdFonts(page, held) {
  const waiting = [];
  await page.route(/\/fonts\/.*\.woff2$/, (route) => {
    if (held(path.basename(new URL(route.request().url()).pathname))) waiting.push(route);
    else route.continue();
  });
  return () => { for (const r of waiting.splice(0)) r.continue(); };
}

test("the program starts on the splash's own face, not waiting for the others", async () => {
  await s.closing(fresh(), async ({ page }) => {
    const release = await holdFonts(page, (f) => f !== "sans-serif-11.woff2");
    // The page's load waits for every face; the program does not.
    await page.goto(server.url, { waitUntil: "commit" });
    await page.locator('[data-screen="Form4"]:not(#first-screen)').waitFor();
    const r = await page.evaluate(() => ({
      splash: document.fonts.check('11px "MS Sans Serif 11px"'),
      tahoma: document.fonts.check('11px "Tahoma Web"'),
    }));
    assert.deepEqual(r, { splash: true, tahoma: false }, "started with the splash's face in and Tahoma still held");
    release();
  });
});

test("the splash's captions are not drawn before their face is in, nor is the program's splash", async () => {
  await s.closing(fresh(), async ({ page }) => {
    const release = await holdFonts(page, (f) => f === "sans-serif-11.woff2");
    await page.goto(server.url, { waitUntil: "commit" });
    // The first screen is there with its picture; the program's code is in
    // and running, the face is not.
    await page.locator("#first-screen").waitFor();
    await s.waitUntil(page, () => typeof Module !== "undefined" && Module.calledRun);
    // The start would follow the runtime's within the same task: two frames on, it has not come.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const hidden = await page.locator("#first-screen .lines").evaluateAll((els) => els.map((e) => getComputedStyle(e).display));
    assert.deepEqual(hidden, ["none", "none"], "the captions wait for their face");
    assert.equal(await page.locator("[data-screen]:not(#first-screen)").count(), 0, "no screen of the program while the face is held");
    release();
    await page.locator('[data-screen="Form4"]:not(#first-screen)').waitFor();
    assert.ok(await page.evaluate(() => document.fonts.check('11px "MS Sans Serif 11px"')));
  });
});

test("the fonts are cut: far fewer characters than their sources, no Greek, their copyright kept", () => {
  const script = "import json,sys\nfrom fontTools.ttLib import TTFont\n" +
    "print(json.dumps([[len(f.getBestCmap()), str(f['name'].getDebugName(0))] for f in map(TTFont, sys.argv[1:])]))";
  const cutFonts = fs.readdirSync(path.join(s.site, "fonts")).filter((f) => f.endsWith(".woff2"));
  const sources = ["/usr/share/wine/fonts/tahoma.ttf", ...cutFonts.map((f) => path.join(s.site, "fonts", f))];
  const [[full, original], ...cut] = JSON.parse(execFileSync("/usr/bin/python3", ["-c", script, ...sources]).toString());
  const tahoma = cut[cutFonts.indexOf("tahoma.woff2")];
  assert.ok(tahoma[0] < full / 2, `Tahoma: ${tahoma[0]} characters of ${full}`);
  assert.equal(tahoma[1], original, "Tahoma keeps its copyright");
  cut.forEach(([, copyright], i) => assert.match(copyright, /Copyright/, `${cutFonts[i]} keeps its copyright`));
  for (const [file, chars] of Object.entries(s.fontCharacters())) {
    assert.ok(chars.has("Ж") && chars.has("z") && chars.has("©"), `${file} holds the program's letters`);
    assert.ok(!chars.has("Ω"), `${file} is cut (no Greek)`);
  }
});

test("the start forces no layout before the splash is painted", async () => {
  await s.closing(fresh(), async ({ context, page }) => {
    const cdp = await context.newCDPSession(page);
    const events = [];
    cdp.on("Tracing.dataCollected", (d) => events.push(...d.value));
    const done = new Promise((resolve) => cdp.once("Tracing.tracingComplete", resolve));
    await cdp.send("Tracing.start", {
      traceConfig: { includedCategories: ["devtools.timeline", "disabled-by-default-devtools.timeline.stack"] },
    });
    await page.goto(server.url);
    await s.waitUntil(page, () => window.ZPage && ZPage.started);
    // The first control's focus comes after the first frame.
    await s.waitUntil(page, () => document.activeElement && document.activeElement.dataset.control === "Command1");
    await cdp.send("Tracing.end");
    await done;
    // A layout or style pass that script forced carries the script's stack.
    const forced = events.filter((e) => ["Layout", "UpdateLayoutTree"].includes(e.name) &&
      e.args && e.args.beginData && (e.args.beginData.stackTrace || []).length);
    const during = forced.filter((e) => e.args.beginData.stackTrace.some((f) => /_zx_start/.test(f.functionName)));
    assert.ok(events.some((e) => e.name === "Layout"), "the trace sees layouts");
    assert.deepEqual(during.map((e) => `${e.name} ${(e.dur / 1000).toFixed(1)} ms`), [], "no pass forced while the program starts");
  });
});

test("every face is in when the first screen after the splash is made, even clicked at once", async () => {
  await s.closing(fresh(), async ({ page, errors }) => {
    // Seen in the same task that made the screen (and measured its captions).
    await page.addInitScript(() => {
      new MutationObserver((records) => {
        for (const r of records) for (const n of r.addedNodes) {
          if (n.dataset && n.dataset.screen && n.dataset.screen !== "Form4" && !window.__faces) {
            window.__faces = [...document.fonts].map((f) => `${f.family} ${f.weight}: ${f.status}`);
          }
        }
      }).observe(document, { subtree: true, childList: true });
    });
    await page.goto(server.url);
    await s.screen(page, "Form4").getByRole("button", { name: "Начать" }).click();
    await s.screen(page, "Form1").waitFor();
    const faces = await page.evaluate(() => window.__faces);
    assert.equal(faces.length, 7);
    assert.deepEqual(faces.filter((f) => !f.endsWith(": loaded")), []);
    assert.deepEqual(errors, []);
  });
});
