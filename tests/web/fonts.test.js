// The converted "MS Sans Serif": at the pixel size of each strike, text from
// its square-pixel outlines lands on whole pixels (pure ink or pure paper,
// nothing in between), as the bitmap face did; the bold twin is one pixel
// wider a glyph.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

const session = s.session();

test("each strike draws pixel-exact, regular and bold", async () => {
  await session.withPage({}, async ({ page, errors }) => {
    const sample = "Форматирование HDD: 0123456789 ВНИМАНИЕ!!! abc";
    for (const size of [11, 13, 16]) {
      for (const bold of [false, true]) {
        const r = await page.evaluate(async ({ size, bold, sample }) => {
          const font = `${bold ? "700" : "400"} ${size}px "MS Sans Serif ${size}px"`;
          await document.fonts.load(font);
          const c = document.createElement("canvas");
          c.width = 600;
          c.height = 40;
          const g = c.getContext("2d");
          g.fillStyle = "#fff";
          g.fillRect(0, 0, c.width, c.height);
          g.fillStyle = "#000";
          g.font = font;
          g.textBaseline = "alphabetic";
          g.fillText(sample, 2, 25);
          const d = g.getImageData(0, 0, c.width, c.height).data;
          let ink = 0, partial = 0;
          for (let i = 0; i < d.length; i += 4) {
            if (d[i] === 0) ink++;
            else if (d[i] !== 255) partial++;
          }
          return { loaded: document.fonts.check(font), ink, partial, width: g.measureText(sample).width,
            widthA: g.measureText("A").width };
        }, { size, bold, sample });
        const what = `${size}px${bold ? " bold" : ""}`;
        assert.ok(r.loaded, `${what} loaded`);
        assert.ok(r.ink > 100, `${what} draws ink (${r.ink} pixels)`);
        assert.equal(r.partial, 0, `${what}: no pixel half covered`);
        assert.equal(r.width, Math.round(r.width), `${what}: whole-pixel advances`);
        if (bold) {
          const regular = await page.evaluate(({ size, sample }) => {
            const g = document.createElement("canvas").getContext("2d");
            g.font = `400 ${size}px "MS Sans Serif ${size}px"`;
            return g.measureText(sample).width;
          }, { size, sample });
          assert.equal(r.width - regular, [...sample].length, `${what}: one pixel wider a glyph`);
        }
      }
    }
    assert.deepEqual(errors, []);
  });
});
