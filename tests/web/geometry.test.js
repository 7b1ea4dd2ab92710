// Every screen of the program in the page against its design table: the
// client area's size and place, the title bar and close box, and the
// rectangle of every control, at 15 twips a pixel. (The pictures of every
// screen and box are baselines.test.js's.)
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

const session = s.session();

test("every screen and control where the design tables put them", async () => {
  const seen = new Set();
  let rects = 0, all = null;
  await session.tour({}, async (page, stop) => {
    if (!all) {
      all = await s.designs(page);
      assert.equal(all.length, 13, "thirteen screens");
    }
    // Each screen as it opens; its boxes and later moments look the same.
    if (stop.box || stop.later) return;
    rects += await s.checkGeometry(assert, page, all, stop.name);
    seen.add(stop.name);
  });
  assert.deepEqual([...seen].sort(), all.map((d) => d.name).sort(), "every screen seen");
  assert.ok(rects > 100, `${rects} rectangles checked`);
});
