// The page's service worker: this version's shell kept whole in a cache of its own, the content served from the page's content cache, so the game starts and plays offline.
// make_page.mjs writes it as sw.js with the version and its shell filled in.
const VERSION = '@VERSION@';
const SHELL = "@SHELL@";
const SHELL_CACHE = `tavro-shell-${VERSION}`;
// Filled by the page with every content file it fetched (hash-named: one name, one content).
const CONTENT_CACHE = 'tavro-content';

// A new version is fetched whole (past any HTTP cache) before it takes over: the next start then
// gets all of it, and a failed fetch leaves the old one in place.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(SHELL_CACHE);
    await cache.addAll(SHELL.map((u) => new Request(u, {cache: 'reload'})));
    await self.skipWaiting();
  })());
});

// Older shells go; the pages open now keep what they loaded and ask only for their own
// hash-named files, so no page ever mixes two versions.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('tavro-shell-') && name !== SHELL_CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const rel = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (rel === null) return;
  event.respondWith((async () => {
    // The page itself (any query) is this version's; everything else comes from a cache when
    // there, else from the network.
    const shell = await caches.open(SHELL_CACHE);
    if (request.mode === 'navigate' || rel === '' || rel === 'index.html') {
      const hit = await shell.match('./');
      if (hit) return hit;
      return fetch(request);
    }
    const hit = await shell.match(request, {ignoreSearch: true}) ||
                (rel.startsWith('c/') && await (await caches.open(CONTENT_CACHE)).match(request, {ignoreSearch: true}));
    return hit || fetch(request);
  })());
});
