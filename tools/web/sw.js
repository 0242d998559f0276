// The page's service worker: it keeps this build's files in a cache of its own version, so the game
// starts and plays with no network after one visit, and it serves them from there. A new build
// (another version) is cached whole in the background while the old one keeps playing; the page
// hands over to it at its next start, before the game loads, and the old version's cache goes. The
// player's store lives in IndexedDB, which the worker never touches: an update keeps the progress.
// The build stamps the version and its files, each with the hash of its content
// (tools/web/finish_page.sh).
const VERSION = /*tavrin-version*/"";
const FILES = /*tavrin-files*/{};
const PREFIX = "tavrin-page-";
const CACHE = PREFIX + VERSION;

self.addEventListener("install", (event) => {
  // "no-cache": checked with the server, so a file the browser kept from the old build is not taken
  // into the new version's cache. The hash: a file that is not this build's (a build published
  // half-way, or one published again meanwhile) fails the install, so a cache never mixes two builds
  // and the old version plays on; the failed version's cache goes with it.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(Object.keys(FILES).map((name) =>
      new Request(name, { cache: "no-cache", integrity: FILES[name] }))))
    .catch((error) => caches.delete(CACHE).then(() => { throw error; })));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page asks a waiting version to take over when it starts and nothing of the game is loaded yet.
self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

// The file of the page a request names ("index.html" for the page's own address, with or without
// its options), or null for anything else: the game's own web requests and a test's files go to the
// network as they are.
function pageFile(request) {
  if (request.method !== "GET") return null;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || "index.html";
  if (request.mode === "navigate" && name !== "index.html") return null;
  return Object.hasOwn(FILES, name) ? name : null;
}

self.addEventListener("fetch", (event) => {
  const name = pageFile(event.request);
  if (!name) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(name))
    .then((kept) => kept || fetch(event.request)));
});
