// The call bridge: every call from the page into the program (zornex.wasm)
// goes through call(), which never re-enters the program from a call out of
// it and makes none once the program has ended; withString() lends the
// program a string for the length of one call.
"use strict";

var ZBridge = (function () {
  let ended = false;
  let inProgram = 0;
  const queue = [];

  // Returns what fn returned when it ran at once (undefined when queued
  // behind a call under way).
  function call(fn) {
    let result;
    const first = queue.length === 0 && !inProgram;
    queue.push(first ? () => { result = fn(); } : fn);
    if (inProgram) return undefined;
    while (queue.length) {
      const f = queue.shift();
      inProgram++;
      try { if (!ended) f(); } finally { inProgram--; }
    }
    return result;
  }
  function withString(s, fn) {
    const n = Module.lengthBytesUTF8(s) + 1, p = Module._malloc(n);
    Module.stringToUTF8(s, p, n);
    try { fn(p); } finally { Module._free(p); }
  }

  return {
    call,
    withString,
    // The program has ended (run.js): no call goes in any more.
    end: () => { ended = true; },
    ended: () => ended,
  };
})();
