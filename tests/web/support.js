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
    args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update",
      "--no-first-run", "--disable-sync", "--disable-default-apps", "--metrics-recording-only"],
  });
}

// A page with the program started (the splash shown); with clock: true on
// Playwright's virtual clock, paused at its start.
async function open(browser, url, { clock = false } = {}) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  const page = await context.newPage();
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

module.exports = { serve, launch, open, screen, control, box, centre, root, site };
