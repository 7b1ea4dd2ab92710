// The served page as an installed program: its manifest, and a worker that
// keeps its files after the first visit, so that a second visit starts with
// no network; new files replace the kept ones. On a copy of the built
// folder, which the test changes. (The one file needs neither: it is not
// tested here.)
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const s = require("./support.js");

let dir, server, browser;
before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), "zornex-offline-"));
  fs.cpSync(s.site, dir, { recursive: true });
  server = await s.serveFolder(dir);
  browser = await s.launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

// The kept files, once the worker controls the page: {cache: [paths]}.
async function kept(page) {
  await s.waitUntil(page, () => navigator.serviceWorker.controller !== null);
  return page.evaluate(async () => {
    const out = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      out[name] = (await cache.keys()).map((r) => new URL(r.url).pathname).sort();
    }
    return out;
  });
}

test("the manifest names the program, its icons, the teal and a window of its own", async () => {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(server.url);
    const href = await page.locator('link[rel="manifest"]').getAttribute("href");
    const manifest = JSON.parse(fs.readFileSync(path.join(dir, href), "utf8"));
    assert.equal(manifest.name, "Zornex 2.8e (GOLD EDITION)");
    assert.equal(manifest.display, "standalone");
    assert.equal(manifest.background_color, "#008080");
    assert.equal(manifest.start_url, "./");
    for (const size of ["192x192", "512x512"]) {
      const icon = manifest.icons.find((i) => i.sizes === size);
      assert.ok(icon, `an icon of ${size}`);
      const png = fs.readFileSync(path.join(dir, icon.src));
      assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, size, `${icon.src} is ${size}`);
    }
    // Chromium finds it installable: no error in what it read of it.
    const cdp = await context.newCDPSession(page);
    const { errors } = await cdp.send("Page.getAppManifest");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("after a first visit the page starts offline and goes down the main road; new files replace the kept ones", async () => {
  const context = await browser.newContext();
  try {
    // The first visit: the worker keeps every file of the page.
    const first = await context.newPage();
    await first.goto(server.url);
    await first.locator('[data-screen="Form4"]:not(#first-screen)').waitFor();
    const before = await kept(first);
    const names = Object.keys(before);
    assert.equal(names.length, 1, `one cache: ${names}`);
    for (const file of ["/", "/index.html", "/zornex.js", "/zornex.wasm", "/assets/splash.jpg", "/fonts/sans-serif-11.woff2",
      "/page.js", "/page/screens.js", "/page-more.css"]) {
      assert.ok(before[names[0]].includes(file), `${file} kept`);
    }
    await first.close();

    // New files: the next visit's worker keeps them in a cache of its own and
    // drops the old one.
    const changed = path.join(dir, "page.js");
    fs.appendFileSync(changed, "// a new build\n");
    execFileSync("/usr/bin/python3", [path.join(s.root, "runtime/web/offline.py"), path.join(s.root, "runtime/web/sw.js"), dir]);
    // Dated later than the first visit's copies, as a new build is (the file
    // server dates files to the second; the browser asks if they changed since).
    const later = new Date(Date.now() + 5000);
    for (const f of [changed, path.join(dir, "sw.js")]) fs.utimesSync(f, later, later);
    const second = await context.newPage();
    await second.goto(server.url);
    // The new cache alone.
    await s.waitUntil(second, async (old) => {
      const k = await caches.keys();
      return k.length === 1 && k[0] !== old;
    }, names[0]);
    const keptText = await second.evaluate(async () => {
      const [name] = await caches.keys();
      return (await (await caches.open(name)).match("page.js")).text();
    });
    assert.match(keptText, /\/\/ a new build/, "the changed file is the one kept");
    await second.close();

    // No network at all: the server gone, the browser offline.
    const url = server.url;
    server.stop();
    server = null;
    await context.setOffline(true);
    const offline = await context.newPage();
    const errors = [];
    offline.on("pageerror", (e) => errors.push(String(e)));
    await offline.goto(url);
    await offline.locator('[data-screen="Form4"]:not(#first-screen)').waitFor();
    await s.toOptions(offline);
    await s.click(offline, "Form3", "Command2");
    await s.screen(offline, "format").waitFor();
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
