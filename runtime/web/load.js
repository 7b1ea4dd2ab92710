// The page's start: the first screen shown before anything else comes, what
// the page fetches and when, and when the program starts. It runs as soon as
// the first screen's elements are in (the build wrote them into the page,
// first_screen.cpp): it places that screen (desktop.js) and gives it its
// picture and face, which are all the page asks for at first; once the
// picture is in, it fetches the rest (the program, the page's scripts and
// styles, the other faces) and starts the program, which takes the first
// screen over. A press or a key on it before then waits for the program.
//
// The page asks for every file through ZLoad.url(name) (ZLoad.fetchFile(name)
// fetches one through it): the served page finds them beside itself, the
// one-file page (zornex.html) carries each inside itself as a block of base64
// (a <script type="text/plain" data-file="NAME" data-type="MIME"> element),
// so that it also works opened from disk. Both pages' policy (a
// Content-Security-Policy, onefile.py) lets them load nothing from anywhere
// else.
"use strict";

var ZLoad = (function () {
  const urls = new Map();
  const block = (name) => document.querySelector(`script[data-file="${name}"]`);
  // The one file says so at its top: its blocks come in as the page is read.
  const oneFile = document.documentElement.dataset.page === "one-file";
  function url(name) {
    let u = urls.get(name);
    if (u === undefined) {
      const b = block(name);
      const type = b && b.dataset.encoding === "gzip" ? "application/gzip" : b && b.dataset.type;
      u = b ? `data:${type};base64,${b.textContent.trim()}` : name;
      urls.set(name, u);
    }
    return u;
  }
  // A file as a response of its own type; a block stored gzipped
  // (data-encoding) comes out unpacked.
  function fetchFile(name) {
    const b = block(name);
    const response = fetch(url(name), { credentials: "same-origin" });
    if (!b || b.dataset.encoding !== "gzip") return response;
    return response.then((r) => new Response(r.body.pipeThrough(new DecompressionStream("gzip")),
      { headers: { "Content-Type": b.dataset.type } }));
  }

  // The classic faces. The first screen draws in the 11-pixel regular face
  // alone: it is asked for with the picture, and the program waits for it
  // and no other; the rest come with the program and are in before a press
  // can open the next screen, whose captions are measured in them.
  const faces = [
    ["MS Sans Serif 11px", "400", "fonts/sans-serif-11.woff2"],
    ["MS Sans Serif 11px", "700", "fonts/sans-serif-11-bold.woff2"],
    ["MS Sans Serif 13px", "400", "fonts/sans-serif-13.woff2"],
    ["MS Sans Serif 13px", "700", "fonts/sans-serif-13-bold.woff2"],
    ["MS Sans Serif 16px", "400", "fonts/sans-serif-16.woff2"],
    ["MS Sans Serif 16px", "700", "fonts/sans-serif-16-bold.woff2"],
    // Only the regular Tahoma: the browser's emboldening looks like the real
    // bold. The file asks for its typographic line metrics, which put the
    // capitals at the very top of the line; the desktop lays text out with the
    // taller Windows ones (ascent 2049, descent 423, no gap, of 2048 units),
    // and so does the page.
    ["Tahoma Web", "400", "fonts/tahoma.woff2",
      { ascentOverride: "100.05%", descentOverride: "20.65%", lineGapOverride: "0%" }],
  ];
  const splashFaces = ["fonts/sans-serif-11.woff2"];
  function loadFaces(which) {
    const loads = [];
    for (const [family, weight, file, metrics] of faces) {
      if (!which(file)) continue;
      const face = new FontFace(family, `url("${url(file)}") format("woff2")`, Object.assign({ weight: weight }, metrics));
      document.fonts.add(face);
      // A face that fails leaves its text in the next one: the program starts anyway.
      loads.push(face.load().catch(() => {}));
    }
    return Promise.all(loads);
  }

  // Opened from disk, a browser fetches no file beside the page: only the
  // one-file page can start there.
  const blocked = location.protocol === "file:" && !oneFile;

  function cannotStart() {
    const first = ZDesktop.first();
    if (first) first.remove();
    const p = document.createElement("p");
    p.id = "cannot-start";
    p.setAttribute("role", "alert");
    p.append("С диска эта страница не запустится: браузер не даёт ей загрузить программу. Откройте ",
      Object.assign(document.createElement("a"), { href: "zornex.html", textContent: "zornex.html" }),
      ": там всё в одном файле.");
    document.body.appendChild(p);
  }

  // ---- the first screen, now ----
  const first = ZDesktop.first();
  let picture = Promise.resolve();
  if (first && !blocked) {
    const name = first.dataset.picture;
    if (name) {
      const u = url("assets/" + name);
      first.querySelector(".client").style.backgroundImage = `url("${u}")`;
      const img = new Image();
      img.src = u;
      picture = img.decode().catch(() => {});
    }
    ZDesktop.showFirst();
  }
  // After the frame that shows the picture, so that nothing else (reading
  // a face, compiling the program, reading the scripts) holds that frame up.
  const painted = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
  const shown = picture.then(painted);
  // The program's code is compiled and its scripts read once that frame is
  // on the screen, not merely drawn: work begun earlier holds up its
  // presentation (the one file from disk, whose blocks are all in at once,
  // showed its picture a frame or two later). A browser that reports the
  // largest paints says when it is (the picture is the first screen's only
  // one); elsewhere, and should it never say (nothing is reported after an
  // input), soon after the frame.
  const paints = (window.PerformanceObserver && PerformanceObserver.supportedEntryTypes) || [];
  const onScreen = !first || !first.dataset.picture || !paints.includes("largest-contentful-paint") ? shown
    : shown.then(() => new Promise((resolve) => {
      const seen = new PerformanceObserver((list) => {
        if (list.getEntries().some((e) => e.url)) done();
      });
      const done = () => { seen.disconnect(); resolve(); };
      seen.observe({ type: "largest-contentful-paint", buffered: true });
      setTimeout(done, 200);
    }));
  // The face comes in beside the picture (the page preloads it) and is read
  // once the picture is shown; the captions then.
  const splashFonts = blocked ? Promise.resolve() : shown.then(() => loadFaces((f) => splashFaces.includes(f)));
  if (first) splashFonts.then(() => first.classList.add("face-in"));

  // A press or a key on the first screen before the program is there, kept
  // for it (the page's screens hand them over once it has started).
  const early = [];
  function keep(e) {
    if (ZLoad.started) return;
    if (e.type.startsWith("pointer")) {
      if (e.button !== 0 && e.type === "pointerdown") return;
      if (e.type === "pointerdown" && !(first && first.contains(e.target))) return;
      if (e.type === "pointerdown") e.preventDefault();
      const r = first.querySelector(".client").getBoundingClientRect(), s = ZDesktop.scale;
      early.push({ type: e.type, x: (e.clientX - r.left) / s, y: (e.clientY - r.top) / s, pointer: e.pointerType });
    } else {
      early.push({ type: e.type, key: e.key, shift: e.shiftKey, repeat: e.repeat });
      if ([" ", "Enter", "Tab"].includes(e.key)) e.preventDefault();
    }
  }
  if (first && !blocked) for (const type of ["pointerdown", "pointerup", "keydown", "keyup"]) document.addEventListener(type, keep, true);
  // Focused as the program will have it, once painted.
  if (first && !blocked) {
    requestAnimationFrame(() => setTimeout(() => {
      const f = first.querySelector(".focus");
      if (f && f.isConnected && !ZLoad.started) f.focus({ preventScroll: true });
    }));
  }

  // ---- the rest, once the first screen's picture is in ----
  const parsed = new Promise((resolve) => {
    if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", resolve);
    else resolve();
  });
  // What the page runs afterwards: files beside the served page, fetched;
  // scripts at the one file's end, which wait for it (define).
  const later = document.getElementById("later");
  const rest = Promise.all([onScreen, parsed]);
  const defined = new Map();
  function define(name, run) { defined.set(name, run); }

  // The program's code, compiled once the first screen is shown; Emscripten's
  // loader (zornex.js) takes it from here instead of fetching it (the one
  // file's loader is in before then, and waits for it).
  let compiled;
  const code = new Promise((resolve) => { compiled = resolve; });
  function instantiate(imports, receive) {
    code.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((e) => console.error("zornex: the program did not load: " + e));
    return {};
  }
  function script(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement("script");
      s.src = src;
      s.async = false;
      s.onload = resolve;
      s.onerror = () => reject(new Error(`${src} did not load`));
      document.body.appendChild(s);
    });
  }
  const run = (src) => (defined.has(src) ? Promise.resolve(defined.get(src)()) : script(url(src)));
  let runtimeReady;
  const runtime = new Promise((resolve) => { runtimeReady = resolve; });
  let pageScripts = Promise.resolve();
  if (blocked) {
    parsed.then(cannotStart);
  } else {
    rest.then(() => {
      // The program's code first: it is the longest to come, and it compiles
      // as it comes in (where the server names its type) while the rest loads.
      compiled(fetchFile("zornex.wasm").then((response) =>
        response.headers.get("Content-Type") === "application/wasm"
          ? WebAssembly.compileStreaming(response)
          : response.arrayBuffer().then((b) => WebAssembly.compile(b))));
      loadFaces((f) => !splashFaces.includes(f));
      if (later) {
        const files = JSON.parse(later.textContent);
        for (const href of files.styles) {
          // The one file's as a style of its own, its text as the policy has it.
          const b = block(href);
          document.head.appendChild(b ? Object.assign(document.createElement("style"), { textContent: b.textContent })
            : Object.assign(document.createElement("link"), { rel: "stylesheet", href: url(href) }));
        }
        pageScripts = files.scripts.reduce((done, src) => done.then(() => run(src)), Promise.resolve());
      }
      return pageScripts.then(() => run("zornex.js"));
    }).catch((e) => console.error("zornex: " + e));
  }
  const ready = Promise.all([runtime, splashFonts, rest]).then(() => pageScripts);
  ready.then(() => {
    ZLoad.started = true;
    for (const type of ["pointerdown", "pointerup", "keydown", "keyup"]) document.removeEventListener(type, keep, true);
    ZPage.start(early.splice(0));
  });

  // The served page keeps its files for a start without a network (sw.js),
  // once it has loaded; the one file needs no worker.
  if (!oneFile && location.protocol !== "file:" && "serviceWorker" in navigator) {
    addEventListener("load", () => navigator.serviceWorker.register("sw.js").catch(() => {}));
  }

  return { url, fetchFile, faces, splashFaces, blocked, oneFile, define, instantiate, runtimeReady, started: false };
})();

var Module = {
  instantiateWasm: ZLoad.instantiate,
  onRuntimeInitialized: ZLoad.runtimeReady,
};
