// The reader of the shared scenario files (tests/scenarios/*.scn) and the
// driver that turns views into transcript lines: the JavaScript twin of
// tests/scenarios/driver.h, which says what the files hold. Keep the two
// alike.
"use strict";
const fs = require("node:fs");
const path = require("node:path");

const dir = path.resolve(__dirname, "../scenarios");
const KEYS = ["Space", "Enter", "Tab", "BackTab", "Up", "Down", "Left", "Right"];
// The screens in the registry's order, from the program's one list.
const { SCREENS } = require("./plan.js");

function parse(name, text) {
  const steps = [];
  let at = 0, since = 0, number = 0;
  for (const raw of text.split("\n")) {
    number++;
    const line = raw.endsWith("\r") ? raw.slice(0, -1) : raw;
    const fail = (why) => { throw new Error(`${name}:${number}: ${why}: ${line}`); };
    if (line.startsWith("  ")) {
      if (!steps.length) fail("a transcript line before the first step");
      steps[steps.length - 1].expected.push(line.slice(2));
      continue;
    }
    if (line === "" || line[0] === "#") continue;
    const words = line.split(/\s+/).filter(Boolean);
    const verb = words[0];
    const st = { verb, source: line, expected: [], at: 0, since: 0 };
    let n = 1;
    const word = () => { if (n >= words.length) fail("a word is missing"); return words[n++]; };
    if (verb === "start" || verb === "dismiss") {
      // no words
    } else if (verb === "click" || verb === "move" || verb === "read") {
      st.screen = word();
      st.control = word();
    } else if (verb === "key" || verb === "keydown" || verb === "keyup") {
      st.key = word();
      if (!KEYS.includes(st.key)) fail("no such key");
    } else if (verb === "wait") {
      st.ms = Number(word());
      if (!(st.ms > 0)) fail("a wait is at least 1 ms");
      at += st.ms;
      since += st.ms;
    } else if (verb === "close") {
      st.screen = word();
    } else {
      fail("no such step");
    }
    if (n < words.length) fail("more words than the step takes");
    if ((steps.length === 0) !== (verb === "start")) fail("a scenario starts with start, once");
    st.at = at;
    if (verb === "wait") st.since = since;
    else if (verb !== "read") since = 0;
    steps.push(st);
  }
  if (!steps.length) throw new Error(`${name}: no steps`);
  return { name, steps };
}

function all() {
  return fs.readdirSync(dir).filter((f) => f.endsWith(".scn")).sort()
    .map((f) => parse(f.slice(0, -4), fs.readFileSync(path.join(dir, f), "utf8")));
}

const rank = (name) => { const i = SCREENS.indexOf(name); return i < 0 ? SCREENS.length : i; };
const quoted = (s) => `"${s}"`;
const sameBox = (a, b) => a.style === b.style && a.title === b.title && a.text === b.text;

// The lines for the change from one view to the next, in the driver's order.
function diff(before, after) {
  const out = [];
  for (let i = before.beeps; i < after.beeps; i++) out.push("beep");
  let common = 0;
  while (common < before.boxes.length && common < after.boxes.length && sameBox(before.boxes[common], after.boxes[common])) common++;
  for (let i = before.boxes.length; i > common; i--) out.push(`close ${before.boxes[i - 1].title}`);
  const find = (v, name) => v.screens.find((s) => s.name === name);
  for (const s of after.screens) if (!find(before, s.name)) out.push(`show ${s.name} ${quoted(s.caption)}`);
  for (const s of before.screens) if (!find(after, s.name)) out.push(`unload ${s.name}`);
  for (const s of after.screens) {
    const old = find(before, s.name);
    if (old && old.caption !== s.caption) out.push(`caption ${s.name} ${quoted(s.caption)}`);
  }
  for (let i = common; i < after.boxes.length; i++) {
    const b = after.boxes[i];
    out.push(`box ${b.style} ${b.title} | ${b.text}`);
  }
  if (after.ended && !before.ended) out.push("end");
  return out;
}

function sortView(v) {
  v.screens.sort((a, b) => rank(a.name) - rank(b.name));
  return v;
}

// Runs every step on a port: { act(step) -> read text or "", look() -> view }.
async function run(s, port) {
  let last = { screens: [], boxes: [], beeps: 0, ended: false };
  const outcomes = [];
  for (const st of s.steps) {
    const read = await port.act(st);
    const now = sortView(await port.look());
    const lines = [];
    if (st.verb === "read") lines.push(`read ${st.screen}.${st.control} ${quoted(read)}`);
    lines.push(...diff(last, now));
    last = now;
    outcomes.push(lines);
  }
  return outcomes;
}

// "" when every step gave its lines, else where the first one differs.
function compare(s, got) {
  for (let i = 0; i < s.steps.length; i++) {
    const st = s.steps[i];
    const g = got[i] || [];
    if (JSON.stringify(g) === JSON.stringify(st.expected)) continue;
    return `${s.name}: step ${i + 1} \`${st.source}\` at ${st.at} ms\n  expected:\n` +
      st.expected.map((l) => `    ${l}\n`).join("") + "  got:\n" + g.map((l) => `    ${l}\n`).join("");
  }
  return "";
}

module.exports = { parse, all, diff, run, compare, KEYS };
