#!/usr/bin/python3
"""The page in WebKitGTK (Debian's, through python3-gi), for browsers.test.js:
loads URL in a web view of 1024 x 768 (on the X display in DISPLAY), waits
for the program's own splash, then goes down the main road to the options
screen, each press made in the page (pointer events at a control's centre,
as a person's press arrives there). Prints what it saw as JSON: the screens
reached, the page's errors, and every request for the program's code.

    webkit.py URL
"""
import json
import sys
import time

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

# Each step: a press on a control of a screen, then the screen it leads to.
ROAD = [("Form4", "Command1", "Form1"), ("Form1", "Command1", "Form2"), ("Form2", "Command2", "Form3")]

PRESS = """
(() => {
  const el = document.querySelector('[data-screen="%s"]:not(#first-screen) [data-control="%s"]');
  if (!el) return "missing";
  const r = el.getBoundingClientRect(), x = r.x + r.width / 2, y = r.y + r.height / 2;
  const at = { bubbles: true, cancelable: true, composed: true, clientX: x, clientY: y, button: 0, buttons: 1,
    pointerId: 1, pointerType: "mouse", isPrimary: true };
  el.dispatchEvent(new PointerEvent("pointerdown", at));
  el.dispatchEvent(new PointerEvent("pointerup", Object.assign({}, at, { buttons: 0 })));
  return "pressed";
})()
"""
SHOWN = """
(() => {
  const el = document.querySelector('[data-screen="%s"]:not(#first-screen)');
  return el && !el.hidden && window.ZPage && ZPage.started ? "yes" : "no";
})()
"""
ERRORS = "JSON.stringify(window.__errors || [])"
WATCH = """
window.__errors = [];
addEventListener("error", (e) => window.__errors.push(String(e.message)));
addEventListener("unhandledrejection", (e) => window.__errors.push(String(e.reason)));
"""


def main():
    url = sys.argv[1]
    view = WebKit2.WebView()
    settings = view.get_settings()
    settings.set_allow_file_access_from_file_urls(True)
    settings.set_enable_write_console_messages_to_stdout(False)
    manager = view.get_user_content_manager()
    manager.add_script(WebKit2.UserScript.new(WATCH, WebKit2.UserContentInjectedFrames.TOP_FRAME,
                                              WebKit2.UserScriptInjectionTime.START, None, None))
    window = Gtk.OffscreenWindow()
    window.set_default_size(1024, 768)
    window.add(view)
    window.show_all()

    seen = {"reached": [], "programLoads": [], "errors": [], "done": False}
    view.connect("resource-load-started",
                 lambda v, res, req: seen["programLoads"].append(req.get_uri()) if "zornex.wasm" in req.get_uri() else None)

    def run(js, then):
        def finished(v, result):
            try:
                value = v.evaluate_javascript_finish(result).to_string()
            except GLib.Error as e:
                value = "error: " + e.message
            then(value)
        view.evaluate_javascript(js, -1, None, None, None, finished)

    steps = [("wait", "Form4")] + [s for screen, control, to in ROAD for s in (("press", screen, control), ("wait", to))]
    # Each screen is awaited within one generous limit of its own.
    limit = 30.0
    state = {"i": 0, "since": time.monotonic()}

    def step():
        if state["i"] >= len(steps):
            return finish()
        kind = steps[state["i"]]
        if kind[0] == "press":
            run(PRESS % (kind[1], kind[2]), lambda v: advance() if v == "pressed" else fail(f"{kind[2]} of {kind[1]}: {v}"))
        else:
            def shown(v):
                if v == "yes":
                    seen["reached"].append(kind[1])
                    advance()
                elif time.monotonic() - state["since"] > limit:
                    fail(f"{kind[1]} not shown within {limit:.0f} s")
                else:
                    GLib.timeout_add(50, step)
            run(SHOWN % kind[1], shown)
        return False

    def advance():
        state["i"] += 1
        state["since"] = time.monotonic()
        GLib.idle_add(step)

    def fail(why):
        seen["errors"].append(why)
        finish()

    def finish():
        def errors(v):
            try:
                seen["errors"] += json.loads(v)
            except ValueError:
                seen["errors"].append(v)
            seen["done"] = True
            Gtk.main_quit()
        run(ERRORS, errors)

    view.connect("load-changed", lambda v, e: e == WebKit2.LoadEvent.COMMITTED and GLib.timeout_add(50, step) and False)
    view.load_uri(url)
    GLib.timeout_add_seconds(100, lambda: (seen["errors"].append("timed out"), Gtk.main_quit()))
    Gtk.main()
    print(json.dumps(seen))


if __name__ == "__main__":
    main()
