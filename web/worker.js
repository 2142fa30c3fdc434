// The page's service worker, over http(s): it keeps the page's folder, as one release made
// it, for the page to play offline. make web writes in the release's name and the files to
// keep (every file of the folder but this worker and the script that plays the game from a
// file, which the page never asks for over http); the name is what changes this file from
// one release to the next, which is how the browser, checking it at each visit, finds a
// newer release.
//
// A release's files go to a cache of its own, filled whole (addAll keeps all or nothing), and
// a page is served by the worker that served it, from that worker's cache alone, for as long
// as it is open: the worker takes over no page (no clients.claim) and a newer one waits until
// no page of the older is left (no skipWaiting), so a page never gets one release's index.html
// with another's game. The newer worker then deletes the older release's cache.
"use strict";

const RELEASE = "@web_zip_name@";
const FILES = "@offline_members@".split(" ");
// A folder's own address stands for its index.html, as a static host serves it.
const INDEX = "@file_page@";

// One cache a release and folder: two copies of the page on one host keep theirs apart.
const SCOPE = self.registration.scope;
const CACHE = `${RELEASE} ${SCOPE}`;
const isOfThisFolder = (name) => name.endsWith(` ${SCOPE}`);

// Revalidated, not taken as they are from the browser's HTTP cache, which may still hold an
// older release's file under the same name; the page's own loads make most of them cheap.
function fetchFresh(file) {
  return new Request(file, { cache: "no-cache" });
}

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map(fetchFresh))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names
            .filter((name) => isOfThisFolder(name) && name !== CACHE)
            .map((name) => caches.delete(name)),
        ),
      ),
  );
});

async function fromRelease(request) {
  const cache = await caches.open(CACHE);
  const url = new URL(request.url);
  const key = url.href.split(/[?#]/)[0] === SCOPE ? INDEX : request;
  return (await cache.match(key, { ignoreSearch: true })) || fetch(request);
}

self.addEventListener("fetch", (event) => {
  const { request } = event;
  if (request.method === "GET" && request.url.startsWith(SCOPE)) {
    event.respondWith(fromRelease(request));
  }
});
