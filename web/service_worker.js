// The hosted game's service worker: keeps a copy of the game's files, so that
// after one visit the game plays offline, and takes a new version when one is
// served. The build writes the version (a hash of the files) and the list of
// files in place of the two markers (write_service_worker.cmake).
//
// Every file is answered from the copy of one version, so the page, its
// script and its wasm always belong together. The browser fetches this script
// again at every visit; a new version changes it, is installed beside the old
// one (the whole set fetched anew, past any HTTP cache), takes over at once and
// deletes the old copy. The page already open plays on; its next start is the
// new version.
"use strict";
const version = "@VERSION@";
const files = [@FILES@];
// Caches belong to the origin: the scope keeps ours apart from other pages of the same host.
const prefix = `zdrhacek ${self.registration.scope} `;
const cacheName = prefix + version;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    await cache.addAll(files.map((file) => new Request(file, { cache: "reload" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(prefix) && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin) return;
  // The page itself, under whichever name it was asked for.
  const page = request.mode === "navigate" && (url.pathname === scope.pathname || url.pathname === scope.pathname + "index.html");
  event.respondWith((async () => {
    const copy = await caches.open(cacheName);
    return (await copy.match(page ? "./" : request, { ignoreSearch: page })) || fetch(request);
  })());
});
