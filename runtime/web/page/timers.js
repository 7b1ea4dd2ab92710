// Timers: the program keeps each timer's deadlines; the page only arms the
// one-shot delay it asks for and says when it has run out.
"use strict";

var ZTimers = (function () {
  const timers = new Map();    // timer id -> its armed delay

  function arm(id, delay) {
    disarm(id);
    timers.set(id, setTimeout(() => {
      timers.delete(id);
      ZBridge.call(() => Module._zx_delay(id));
    }, delay));
  }
  function disarm(id) {
    if (timers.has(id)) clearTimeout(timers.get(id));
    timers.delete(id);
  }
  function disarmAll() {
    for (const id of [...timers.keys()]) disarm(id);
  }

  return { arm, disarm, disarmAll };
})();
