// The page in the other browsers, headless: Debian's Firefox ESR (driven by
// puppeteer-core over WebDriver BiDi) and WebKitGTK (python3-gi, webkit.py,
// on the X display that scripts/test-web starts), each on the served folder
// and on the one file from disk: the program's splash, then the main road to
// the options screen, with no error; the served page asks for the program's
// code once.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { pathToFileURL } = require("node:url");
const fs = require("node:fs");
const s = require("./support.js");

const FIREFOX = "/usr/bin/firefox-esr";
const pages = () => ({ "the served folder": server.url, "the one file": pathToFileURL(path.join(s.site, "zornex.html")).href });
let server;
before(async () => { server = await s.serveFolder(); });
after(() => { if (server) server.stop(); });

test("Firefox ESR: the splash, then the main road, on the served folder and the one file", async () => {
  if (!fs.existsSync(FIREFOX)) throw new Error(`${FIREFOX} is missing (scripts/setup --tests installs firefox-esr)`);
  const puppeteer = require("puppeteer-core");
  const browser = await puppeteer.launch({ browser: "firefox", executablePath: FIREFOX, headless: true });
  try {
    for (const [what, url] of Object.entries(pages())) {
      const page = await browser.newPage();
      const errors = [], program = [];
      page.on("pageerror", (e) => errors.push(String(e.message || e)));
      page.on("request", (r) => { if (r.url().endsWith("/zornex.wasm")) program.push(r.url()); });
      await page.setViewport({ width: 1024, height: 768 });
      await page.goto(url);
      const screen = (name) => `[data-screen="${name}"]:not(#first-screen)`;
      await page.waitForSelector(screen("Form4"), { visible: true });
      for (const [on, control, to] of [["Form4", "Command1", "Form1"], ["Form1", "Command1", "Form2"], ["Form2", "Command2", "Form3"]]) {
        await page.click(`${screen(on)} [data-control="${control}"]`);
        await page.waitForSelector(screen(to), { visible: true });
      }
      assert.deepEqual(errors, [], `${what}: no error`);
      if (what === "the served folder") assert.equal(program.length, 1, `${what}: the program's code asked for once`);
      await page.close();
    }
  } finally {
    await browser.close();
  }
});

test("WebKitGTK: the splash, then the main road, on the served folder and the one file; the program's code asked for once", () => {
  if (!process.env.DISPLAY) throw new Error("WebKitGTK needs an X display (scripts/test-web starts one)");
  for (const [what, url] of Object.entries(pages())) {
    const out = execFileSync("/usr/bin/python3", [path.join(__dirname, "webkit.py"), url], { timeout: 120000 }).toString();
    const seen = JSON.parse(out.trim().split("\n").pop());
    assert.deepEqual(seen.errors, [], `${what}: no error`);
    assert.deepEqual(seen.reached, ["Form4", "Form1", "Form2", "Form3"], `${what}: down the main road`);
    if (what === "the served folder") assert.equal(seen.programLoads.length, 1, `${what}: zornex.wasm asked for once: ${seen.programLoads}`);
  }
});
