// The page's start: where its files come from, what it fetches at once and
// when the program starts. The page asks for every file through
// ZLoad.url(name) (ZLoad.fetchFile(name) fetches one through it): the served
// page finds them beside itself, the one-file page (zornex.html) carries each
// inside itself as a block of base64 (a <script type="text/plain"
// data-file="NAME" data-type="MIME"> element), so that it also works opened
// from disk.
"use strict";

var ZLoad = (function () {
  const urls = new Map();
  const block = (name) => document.querySelector(`script[data-file="${name}"]`);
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

  // The classic faces, all asked for at once. The splash draws in the
  // 11-pixel regular face alone: the program waits for that one and no other.
  // The rest are small and are in before a click can open the next screen,
  // whose captions are measured in them.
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

  // Opened from disk, a browser fetches no file beside the page: only the
  // one-file page can start there.
  const blocked = location.protocol === "file:" && !document.querySelector('script[data-file="zornex.wasm"]');

  function cannotStart() {
    const p = document.createElement("p");
    p.id = "cannot-start";
    p.setAttribute("role", "alert");
    p.append("С диска эта страница не запустится: браузер не даёт ей загрузить программу. Откройте ",
      Object.assign(document.createElement("a"), { href: "zornex.html", textContent: "zornex.html" }),
      ": там всё в одном файле.");
    document.body.appendChild(p);
  }

  // The page's own script (page.js) is in once the page is parsed.
  const parsed = new Promise((resolve) => {
    if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", resolve);
    else resolve();
  });

  let splashFonts = Promise.resolve();
  let code = null;
  if (blocked) {
    parsed.then(cannotStart);
  } else {
    // The program's code first: it is the longest to come, and it compiles
    // as it comes in (where the server names its type) while the scripts load.
    code = fetchFile("zornex.wasm").then((response) =>
      response.headers.get("Content-Type") === "application/wasm"
        ? WebAssembly.compileStreaming(response)
        : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
    const waits = [];
    for (const [family, weight, file, metrics] of faces) {
      const face = new FontFace(family, `url("${url(file)}") format("woff2")`, Object.assign({ weight: weight }, metrics));
      document.fonts.add(face);
      const loaded = face.load();
      if (splashFaces.includes(file)) waits.push(loaded);
      else loaded.catch(() => {});
    }
    // A face that fails leaves its text in the next one: the program starts anyway.
    splashFonts = Promise.all(waits).catch(() => {});
  }

  // Emscripten's loader (zornex.js) takes the compiled code from here
  // instead of fetching it.
  function instantiate(imports, receive) {
    code.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((e) => console.error("zornex: the program did not load: " + e));
    return {};
  }

  // Emscripten's loader runs as soon as it is in: it needs Module, below.
  function loadProgram() {
    if (blocked) return;
    const script = document.createElement("script");
    script.src = url("zornex.js");
    document.head.appendChild(script);
  }

  // The served page keeps its files for a start without a network (sw.js),
  // once it has loaded; the one file needs no worker.
  const oneFile = !!block("zornex.wasm");
  if (!oneFile && location.protocol !== "file:" && "serviceWorker" in navigator) {
    addEventListener("load", () => navigator.serviceWorker.register("sw.js").catch(() => {}));
  }

  let runtimeReady;
  const runtime = new Promise((resolve) => { runtimeReady = resolve; });
  Promise.all([runtime, splashFonts, parsed]).then(() => ZPage.start());

  return { url, fetchFile, faces, splashFaces, blocked, instantiate, runtimeReady, loadProgram };
})();

var Module = {
  instantiateWasm: ZLoad.instantiate,
  onRuntimeInitialized: ZLoad.runtimeReady,
};
ZLoad.loadProgram();
