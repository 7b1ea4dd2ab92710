// The page's start beside its yardsticks, in headless Chromium (the
// system's, driven by playwright-core): the served page, the one file, a
// minimal Emscripten page (same emcc, -Os) and a static page with the splash
// picture in a div. Each run is a fresh browser context (empty cache) on one
// file server that does not compress (python's http.server); within a round
// the pages of one condition go in shuffled order, interleaved.
//
// Two conditions: at full speed (the one file and the static page opened
// from disk beside the served pages), and on a slow link, 400 kbit/s each
// way with 400 ms latency (Chromium's Network.emulateNetworkConditions),
// where the one file is served too, as a link to it would be.
//
// "Splash painted" is the time from the navigation's start to the paint of
// the splash picture, as Chromium reports it: the render time of the largest
// contentful paint whose size is the picture's (452 x 338), which Chromium
// takes from the frame that first shows it. Bytes over the wire are the
// files the page requested until the network was idle, each gzipped (level
// 6, as a server compresses); pictures and fonts hardly shrink.
//
// Run from tests/web (its playwright-core), scripts/bench does:
//   node ../../bench/web-start.js SITE [--quick]
// SITE holds page/ (build-web), minimal/ and static/. Prints markdown rows.
"use strict";
const path = require("node:path");
const fs = require("node:fs");
const zlib = require("node:zlib");
const { pathToFileURL } = require("node:url");
const s = require("../tests/web/support.js");

const site = path.resolve(process.argv[2]);
const quick = process.argv.includes("--quick");
const rounds = quick ? 3 : 25;
const SPLASH = 452 * 338;

// The largest paints, watched from the start of the page: window.__splash
// resolves to the render time of the first one of the splash's size (one
// wait, no polling that would take turns on the page's thread meanwhile).
function watchPaints(area) {
  window.__splash = new Promise((resolve) => {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (e.size >= area * 0.99) resolve(e.renderTime || e.loadTime);
    }).observe({ type: "largest-contentful-paint", buffered: true });
  });
}

// The slow link, in bytes a second each way.
const SLOW = { offline: false, latency: 400, downloadThroughput: 400000 / 8, uploadThroughput: 400000 / 8 };

// One start: the time to the splash, and (unless slow, where the rest of the
// program would take many seconds more) the files requested until the
// network is idle.
async function once(browser, url, slow = false) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  await context.addInitScript(watchPaints, SPLASH);
  const page = await context.newPage();
  if (slow) {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", SLOW);
  }
  const requests = [];
  page.on("requestfinished", (r) => { if (!r.url().startsWith("data:")) requests.push(r.url()); });
  try {
    await page.goto(url, { waitUntil: "commit", timeout: 120000 });
    const ms = await page.evaluate(() => window.__splash);
    if (!slow) await page.waitForLoadState("networkidle");
    return { ms, requests: requests.slice() };
  } finally {
    await context.close();
  }
}

// The bytes of what a page requested: raw and gzipped, from the files on disk.
function bytes(requests, root) {
  let raw = 0, gz = 0;
  for (const u of requests) {
    const url = new URL(u);
    let file = url.protocol === "file:" ? url.pathname : path.join(root, decodeURIComponent(url.pathname));
    if (file.endsWith("/")) file = path.join(file, "index.html");
    const data = fs.readFileSync(file);
    raw += data.length;
    gz += zlib.gzipSync(data, { level: 6 }).length;
  }
  return { raw, gz };
}

const median = (v) => {
  const a = [...v].sort((x, y) => x - y), n = a.length;
  return n % 2 ? a[(n - 1) / 2] : (a[n / 2 - 1] + a[n / 2]) / 2;
};
const triple = (v, d = 1) => {
  const a = [...v].sort((x, y) => x - y);
  return `${a[0].toFixed(d)} / ${median(a).toFixed(d)} / ${a[a.length - 1].toFixed(d)}`;
};
const ratio = (a, b) => (median(a) / median(b)).toFixed(2);

// Runs every page of `pages` (name -> address) `rounds` times, shuffled
// within each round, after one run each that is not counted (the browser's
// and the server's first time). Returns the times and the last requests.
async function rounds_(browser, pages, rounds, slow, what) {
  const times = Object.fromEntries(Object.keys(pages).map((k) => [k, []]));
  const seen = {};
  for (const k of Object.keys(pages)) await once(browser, pages[k], slow);
  for (let r = 0; r < rounds; r++) {
    const order = Object.keys(pages);
    for (let i = order.length - 1; i > 0; i--) {
      const j = Math.floor(Math.random() * (i + 1));
      [order[i], order[j]] = [order[j], order[i]];
    }
    for (const k of order) {
      const run = await once(browser, pages[k], slow);
      times[k].push(run.ms);
      seen[k] = run.requests;
    }
    process.stderr.write(`page start, ${what}: round ${r + 1} of ${rounds}\n`);
  }
  return { times, seen };
}

(async () => {
  const server = await s.serveFolder(site);
  const browser = await s.launch();
  try {
    const fromDisk = (p) => pathToFileURL(path.join(site, p)).href;
    const fast = await rounds_(browser, {
      served: server.url + "page/",
      file: fromDisk("page/zornex.html"),
      minimal: server.url + "minimal/",
      static: server.url + "static/",
      staticFile: fromDisk("static/index.html"),
    }, rounds, false, "full speed");
    const slowRounds = quick ? 2 : 7;
    const slow = await rounds_(browser, {
      served: server.url + "page/",
      file: server.url + "page/zornex.html",
      static: server.url + "static/",
    }, slowRounds, true, "400 kbit/s, 400 ms");
    const { times, seen } = fast;
    const served = bytes(seen.served, site), minimal = bytes(seen.minimal, site), one = bytes(seen.file, site);
    const kb = (n) => (n / 1024).toFixed(1);
    const n = `${rounds} + ${rounds}`, ns = `${slowRounds} + ${slowRounds}`;
    const rows = [
      ["Page: navigation to the splash painted, served page against a static page with the splash in a div (ms)",
        triple(times.served), triple(times.static), ratio(times.served, times.static), "≤ 1.10", n],
      ["Page: navigation to the splash painted, the one file from disk against the static page from disk (ms)",
        triple(times.file), triple(times.staticFile), ratio(times.file, times.staticFile), "≤ 1.10", n],
      ["Page: navigation to the splash painted, served page against a minimal Emscripten page (ms)",
        triple(times.served), triple(times.minimal), ratio(times.served, times.minimal), "≤ 1.25", n],
      ["Page: navigation to the splash painted, the one file from disk against the served page (ms)",
        triple(times.file), triple(times.served), ratio(times.file, times.served), "≤ 1.25", n],
      ["Page at 400 kbit/s, 400 ms: splash painted, served page against the static page (ms)",
        triple(slow.times.served, 0), triple(slow.times.static, 0), ratio(slow.times.served, slow.times.static), "≤ 1.25", ns],
      ["Page at 400 kbit/s, 400 ms: splash painted, the one file served against the static page (ms)",
        triple(slow.times.file, 0), triple(slow.times.static, 0), ratio(slow.times.file, slow.times.static), "≤ 1.25", ns],
      ["Page: bytes over the wire, gzipped / raw (KB; reference: the minimal Emscripten page)",
        `${kb(served.gz)} / ${kb(served.raw)}`, `${kb(minimal.gz)} / ${kb(minimal.raw)}`, "—", "≤ 250 gzipped", "1"],
      ["Page: requests until the network is idle (reference: the minimal Emscripten page)",
        String(seen.served.length), String(seen.minimal.length), "—", "—", "1"],
      ["Page: the one file, gzipped / raw (KB)", `${kb(one.gz)} / ${kb(one.raw)}`, "—", "—", "—", "1"],
    ];
    for (const r of rows) console.log(`| ${r.join(" | ")} |`);
  } finally {
    await browser.close();
    server.stop();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
