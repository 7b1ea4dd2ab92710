// The page's Content-Security-Policy (runtime/web/onefile.py writes it): the
// same in both pages, every inline script and style allowed by its hash and
// nothing else inline, no eval, and no request to another origin. Every
// other test of the page counts a breach of the policy among the page's
// errors (support.js).
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const crypto = require("node:crypto");
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const s = require("./support.js");

const session = s.session();

// The policy of a page file, as directive -> sources.
function policyOf(html) {
  const m = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(html);
  assert.ok(m, "a policy in a meta element");
  const directives = new Map();
  for (const part of m[1].split(";")) {
    const [name, ...sources] = part.trim().split(/\s+/);
    assert.ok(!directives.has(name), `${name} once`);
    directives.set(name, sources);
  }
  return { text: m[1], at: m.index, directives };
}

const hash = (text) => `'sha256-${crypto.createHash("sha256").update(text, "utf8").digest("base64")}'`;

test("both pages carry the same policy before anything it governs, their inline parts allowed by hash alone", () => {
  const pages = ["index.html", "zornex.html"].map((f) => fs.readFileSync(path.join(s.site, f), "utf8"));
  const [served, one] = pages.map(policyOf);
  assert.equal(served.text, one.text, "the same policy");
  const d = served.directives;
  assert.deepEqual(d.get("default-src"), ["'none'"]);
  for (const name of ["form-action", "frame-src", "object-src", "base-uri"]) assert.deepEqual(d.get(name), ["'none'"], name);
  const scripts = d.get("script-src");
  assert.ok(scripts.includes("'self'") && scripts.includes("'wasm-unsafe-eval'"), scripts.join(" "));
  for (const [name, sources] of d) {
    for (const bad of ["'unsafe-inline'", "'unsafe-eval'", "*", "http:", "https:", "blob:"]) {
      assert.ok(!sources.includes(bad), `${name} allows ${bad}`);
    }
  }
  assert.ok(!scripts.includes("data:"), "no script from a data: URL");
  for (const [file, html] of [["index.html", pages[0]], ["zornex.html", pages[1]]]) {
    const { at } = policyOf(html);
    for (const tag of ["<script", "<style", "<link"]) {
      const first = html.indexOf(tag);
      assert.ok(first < 0 || first > at, `${file}: the policy before the first ${tag}`);
    }
    // Every script that runs and every style, by the hash of its text.
    const inline = [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((m) => m[1]);
    const styles = [...html.matchAll(/<style>([\s\S]*?)<\/style>/g)].map((m) => m[1]);
    assert.ok(inline.length >= 2 && styles.length === 1, `${file}: ${inline.length} scripts, ${styles.length} styles`);
    for (const text of inline) assert.ok(scripts.includes(hash(text)), `${file}: a script of ${text.length} characters`);
    for (const text of styles) assert.ok(d.get("style-src").includes(hash(text)), `${file}: its style`);
    assert.equal([...html.matchAll(/ style="/g)].length, 0, `${file}: no style attribute`);
    assert.equal([...html.matchAll(/ on[a-z]+="/g)].length, 0, `${file}: no event handler attribute`);
  }
});

test("the main road and a tool under the policy: nothing refused", async () => {
  const { page, context, errors } = await session.open({ clock: true });
  try {
    await s.toMainScreen(page);
    await page.keyboard.press("Space");
    const warning = page.getByRole("alertdialog", { name: "!!!! WARNING 1!!!!" });
    await warning.waitFor();
    await page.keyboard.press("Enter");
    await warning.waitFor({ state: "detached" });
    await s.click(page, "Form2", "Command2");
    await s.screen(page, "Form3").waitFor();
    // The formatting run, its pictures and faces, a second in.
    await s.click(page, "Form3", "Command2");
    await s.screen(page, "format").waitFor();
    await page.clock.runFor(1000);
    assert.ok(await page.evaluate(() => ZPage.beeps) >= 1, "the warning beeped");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// A server of another origin that counts what reaches it.
let other, hits = 0;
before(async () => {
  other = http.createServer((req, res) => {
    hits++;
    res.writeHead(200, { "Access-Control-Allow-Origin": "*" });
    res.end("//");
  });
  await new Promise((resolve) => other.listen(0, "127.0.0.1", resolve));
});
after(() => other && other.close());

test("requests to another origin and eval are refused, and nothing reaches the other origin", async () => {
  const { page, context, errors } = await session.open();
  try {
    const base = `http://127.0.0.1:${other.address().port}/`;
    const tried = await page.evaluate(async (base) => {
      const out = {};
      const settle = (el, name) => new Promise((resolve) => {
        el.addEventListener("load", () => resolve(`${name} loaded`));
        el.addEventListener("error", () => resolve("refused"));
        document.body.appendChild(el);
      });
      out.fetch = await fetch(base + "fetch").then(() => "answered", () => "refused");
      out.image = await settle(Object.assign(document.createElement("img"), { src: base + "image.png" }), "image");
      out.script = await settle(Object.assign(document.createElement("script"), { src: base + "script.js" }), "script");
      out.style = await settle(Object.assign(document.createElement("link"), { rel: "stylesheet", href: base + "style.css" }), "style");
      out.font = await new FontFace("Elsewhere", `url("${base}font.woff2")`).load().then(() => "loaded", () => "refused");
      out.socket = await new Promise((resolve) => {
        try {
          const ws = new WebSocket(base.replace("http", "ws") + "socket");
          ws.onopen = () => resolve("open");
          ws.onerror = () => resolve("refused");
        } catch (e) {
          resolve("refused");
        }
      });
      for (const [name, make] of [["eval", () => eval("1 + 1")], ["Function", () => new Function("return 2")()]]) {
        try {
          make();
          out[name] = "ran";
        } catch (e) {
          out[name] = e.name;
        }
      }
      return out;
    }, base);
    // The program goes on.
    await s.screen(page, "Form4").getByRole("button", { name: "Начать" }).click();
    await s.screen(page, "Form1").waitFor();
    // A frame and a form leave no answer of their own: the reports say.
    await page.evaluate((base) => {
      document.body.appendChild(Object.assign(document.createElement("iframe"), { src: base + "frame" }));
      const form = Object.assign(document.createElement("form"), { action: base + "form", method: "get" });
      document.body.appendChild(form);
      form.submit();
    }, base);
    assert.deepEqual(tried, {
      fetch: "refused", image: "refused", script: "refused", style: "refused", font: "refused", socket: "refused",
      eval: "EvalError", Function: "EvalError",
    });
    // Every refusal reported, each by its directive.
    const directives = ["connect-src", "img-src", "script-src-elem", "style-src-elem", "font-src", "frame-src",
      "form-action", "script-src"];
    const reported = () => new Set(errors.filter((e) => e.startsWith("policy: ")).map((e) => e.split(" ")[1]));
    // The reports come as events, after the refusals.
    const deadline = Date.now() + 10000;
    while (directives.some((d) => !reported().has(d)) && Date.now() < deadline) {
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    for (const d of directives) assert.ok(reported().has(d), `${d} reported: ${[...reported()].join(", ")}`);
    assert.equal(hits, 0, "requests reached the other origin");
  } finally {
    await context.close();
  }
});
