// The beep in a browser that refuses Web Audio: the page asks once, stays
// silent and keeps its console clean, while the program beeps on as before.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

const session = s.session();

// Every way to make an AudioContext throws, and counts the asking.
function refuseAudio() {
  window.audioAsked = 0;
  const refuse = function () {
    window.audioAsked++;
    throw new DOMException("audio is not allowed here", "NotAllowedError");
  };
  window.AudioContext = refuse;
  window.webkitAudioContext = refuse;
}

test("a refused AudioContext is asked for once and the page goes on silently", async () => {
  await session.withPage({ init: refuseAudio }, async ({ page, errors }) => {
    await s.toMainScreen(page);
    // Gestures of both kinds, each of which would set the sound up.
    for (let i = 0; i < 3; i++) {
      await page.keyboard.press("Space");
      const b = s.box(page);
      await b.waitFor();
      const at = await s.centre(s.control(page, "Form2", "Command2"));
      await page.mouse.click(at.x, at.y);  // a press while the box is up
      await page.keyboard.press("Enter");
      await b.waitFor({ state: "detached" });
    }
    assert.equal(await page.evaluate(() => window.audioAsked), 1, "the sound is asked for once");
    assert.equal(await page.evaluate(() => ZPage.audio()), "refused");
    assert.equal(await page.evaluate(() => ZPage.beeps), 4, "the warnings' beeps still reach the page");
    assert.equal(await page.evaluate(() => ZPage.tones), 0, "and none is played");
    assert.deepEqual(errors, [], "no page error and no console error");
  });
});
