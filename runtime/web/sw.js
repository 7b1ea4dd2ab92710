// The served page's files, kept after the first visit so that the page also
// starts with no network. The build names the cache from a hash of the files
// and lists them (offline.py fills in the two lines below): new files make a
// new worker, which fills a cache of its own and drops every older one.
"use strict";

const CACHE = "@CACHE@";
const FILES = @FILES@;

// Fetched afresh, past the browser's own cache, which may still hold the
// files this worker replaces.
self.addEventListener("install", (event) => {
  const fresh = FILES.map((f) => new Request(f, { cache: "reload" }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("zornex-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The kept file where there is one (the page's address with any query is the
// page), else the network's.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: request.mode === "navigate" }))
    .then((kept) => kept || fetch(request)));
});
