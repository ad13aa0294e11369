// Keeps every file of one version of the game for offline play. The build writes the version
// (a hash of all the files) and the list; a new version installs into a cache of its own and
// takes over only when no page of the old one still needs files, then the old cache goes.
'use strict';

const VERSION = '@VERSION@';
const CACHE = 'orefall-' + VERSION;
const FILES = [
  @FILES@
];

self.addEventListener('install', (event) => {
  // Every file or none: a version half in the cache never serves.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('orefall-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The page says when it has loaded all it needs (web/orefall-page.js): only then may a waiting
// version take over, so that no page ever gets files of two versions.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The game's page at the site's address or index.html, with any query flags, is this version's
  // page; any other page of the site (the privacy pages) is itself.
  const scope = new URL(self.registration.scope).pathname;
  const gamePage = request.mode === 'navigate' && (url.pathname === scope || url.pathname === scope + 'index.html');
  const key = gamePage ? new Request('index.html') : request;
  event.respondWith(
    caches.open(CACHE).then((cache) => cache.match(key, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
