// Offline play: the whole build is cached at install; requests are answered from
// the cache first. A new build (new version below) replaces the old cache.
"use strict";
const VERSION = "@BUILD_ID@";
const CACHE = "eggstorm-" + VERSION;
const FILES = ["./", "index.html", "eggstorm.js", "eggstorm.wasm", "eggstorm.data",
               "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("eggstorm-") && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(CACHE).then((c) =>
    c.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
