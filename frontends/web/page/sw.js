// The page's service worker: every file of one build kept in a cache of that build's version,
// so that the game starts and plays offline after the first visit. A new build is fetched
// into a cache of its own beside the old one; it takes over once the page running the old one
// has all its files (the page tells it so), and the old cache is dropped then. A page never
// mixes two builds: the module's files are asked for by their version.
"use strict";

var VERSION = "@FD_VERSION@";
var FILES = @FD_FILES@;
var CACHE = "fourdoors-" + VERSION;
var PAGE = "./";

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: "reload" }); }));
  }).then(function () {
    // The first build of this page takes over at once: no page depends on an older one.
    return self.registration.active ? null : self.skipWaiting();
  }));
});

self.addEventListener("message", function (event) {
  if (event.data === "fourdoors-take-over") self.skipWaiting();
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) {
      return k.indexOf("fourdoors-") === 0 && k !== CACHE;
    }).map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  var request = event.request, url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  // The game's page, whatever its start options, is this build's page; any other address is
  // left to the network.
  var home = new URL(PAGE, self.registration.scope).pathname;
  var isPage = url.pathname === home || url.pathname === home + "index.html";
  if (request.mode === "navigate" && !isPage) return;
  var key = isPage ? PAGE : request;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key).then(function (hit) { return hit || fetch(request); });
  }));
});
