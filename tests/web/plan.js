// What the page's tests take from the program's own lists rather than
// writing them out again: the screens in the registry's order
// (app::kScreens, app/registry.h) and the pictures' plan that every host's
// pictures follow (tools/gallery_plan.h: the stops a while in, the boxes'
// styles).
"use strict";
const fs = require("node:fs");
const path = require("node:path");

const root = path.resolve(__dirname, "../..");

// The body of `name[] = {...};` in a header, whose entries hold no braces
// but their own.
function list(file, name) {
  const text = fs.readFileSync(path.join(root, file), "utf8");
  const start = text.search(new RegExp(`\\b${name}\\[\\]\\s*=\\s*\\{`));
  if (start < 0) throw new Error(`no ${name} list in ${file}`);
  const end = text.indexOf("};", start);
  if (end < 0) throw new Error(`the ${name} list in ${file} does not end`);
  return text.slice(text.indexOf("{", start) + 1, end);
}

function all(body, pattern) {
  return [...body.matchAll(pattern)];
}

const SCREENS = all(list("app/registry.h", "kScreens"), /"([^"]+)"/g).map((m) => m[1]);

// { name: { screen, ms } } for each picture a while after its screen opened.
const PICTURED_LATER = Object.fromEntries(
  all(list("tools/gallery_plan.h", "kLater"), /\{"([^"]+)",\s*"([^"]+)",\s*std::chrono::milliseconds\((\d+)\)\}/g)
    .map((m) => [m[1], { screen: m[2], ms: Number(m[3]) }]));

// The styles of the boxes pictured, one of each.
const BOX_STYLES = all(list("tools/gallery_plan.h", "kBoxes"), /\{(\d+),/g).map((m) => Number(m[1]));

for (const [what, got] of [["kScreens", SCREENS.length], ["kLater", Object.keys(PICTURED_LATER).length],
  ["kBoxes", BOX_STYLES.length]])
  if (got === 0) throw new Error(`nothing read from ${what}`);

module.exports = { SCREENS, PICTURED_LATER, BOX_STYLES };
