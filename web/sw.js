// Offline play: the whole build is cached at install, each file fetched past the browser's
// HTTP cache and checked against this build's digests, so that one cache holds one build and
// never a new script beside an old module. Requests are answered from the cache first. A new
// build's worker waits, installed, until the player taps the page's "new version" line (the
// message "activate"); it then drops the old cache and the page reloads.
"use strict";
const VERSION = "@BUILD_ID@";
const DIGESTS = @DIGESTS@;  // file -> SHA-256 (hex) of this build's copy
const CACHE = "eggstorm-" + VERSION;

const hex = (bytes) => Array.from(new Uint8Array(bytes), (b) => b.toString(16).padStart(2, "0")).join("");

async function fetchOfThisBuild(file) {
  const response = await fetch(new Request(file, { cache: "reload" }));
  if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
  const body = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest("SHA-256", body)) !== DIGESTS[file]) {
    throw new Error(`${file} is not of build ${VERSION}`);
  }
  const type = response.headers.get("Content-Type");
  return () => new Response(body, { headers: type ? { "Content-Type": type } : {} });
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const files = Object.keys(DIGESTS);
    const made = await Promise.all(files.map(fetchOfThisBuild));  // all, or the install fails
    const cache = await caches.open(CACHE);
    await Promise.all(files.map((file, i) => cache.put(file, made[i]())));
    await cache.put("./", made[files.indexOf("index.html")]());
    if (!self.registration.active) await self.skipWaiting();  // the first build: nothing to mix with
  })().catch(async (e) => {
    await caches.delete(CACHE);
    throw e;
  }));
});

self.addEventListener("message", (event) => {
  if (event.data === "activate") self.skipWaiting();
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
