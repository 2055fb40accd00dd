// The site's service worker: it keeps one build of the site, every file the page may ask for, so
// that the game plays with the network gone once it has been here, and answers the page from that
// build alone. A new build of the site is a new worker (its list names it): it fetches its own copy
// while the old one goes on answering, and takes over at the next start, once no page of the old
// build is open, removing the old build's files. So a page is always one build, whole.
'use strict';

// Written in at build time (platform/web/make-worker.js): the build's name, a hash of its files, and
// the files with their sizes.
const BUILD = null;

// The site's folder, where the worker is: a server may have the site in any folder, and more than
// one site beside it, each with its own builds.
const FOLDER = new URL('./', self.location.href).href;
const PREFIX = `tornakel ${FOLDER} `;
const CACHE = PREFIX + BUILD.version;
const NAMES = new Set(BUILD.files.map(file => new URL(file.name, FOLDER).href));
// Files of this size or more are fetched after the others, one at a time: by then the page's own
// download of them (the soundfont's, the music's) is over or on its way, and the server is asked
// only whether it still has the same.
const LARGE = 1000000;

// A file as the server has it now, or null when it says it has no such file. The browser's own
// copy serves only when the server says it is still the one it has (an older build's copy is never
// taken for this one's). The network gone or the server failing fail the install: the next start
// tries again.
async function fetchFile(url) {
  const response = await fetch(url, {cache: 'no-cache'});
  if (response.status === 200 && response.type === 'basic')
    return response.redirected ? new Response(await response.blob(), response) : response;
  if (response.status >= 500)
    throw new Error(`${url}: ${response.status} ${response.statusText}`);
  return null;
}

async function keep(cache, name) {
  const url = new URL(name, FOLDER).href;
  const response = await fetchFile(url);
  // What the server does not have is not kept: the page meets the server's answer (or, offline,
  // no answer) as it would without the worker.
  if (response) await cache.put(url, response);
}

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(BUILD.files.filter(file => file.size < LARGE).map(file => keep(cache, file.name)));
    for (const file of BUILD.files.filter(file => file.size >= LARGE))
      await keep(cache, file.name);
  })().catch(async error => {
    await caches.delete(CACHE);
    throw error;
  }));
});

// The builds before this one go, this site's alone.
self.addEventListener('activate', event => {
  event.waitUntil(caches.keys().then(names =>
    Promise.all(names.filter(name => name.startsWith(PREFIX) && name !== CACHE).map(name => caches.delete(name)))));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const file = url.origin + url.pathname;
  // The page itself, however it is opened: by its folder or by index.html, with a query or without.
  let name = null;
  if (request.mode === 'navigate' && (file === FOLDER || file === FOLDER + 'index.html'))
    name = FOLDER + 'index.html';
  else if (!url.search && NAMES.has(file))
    name = file;
  else
    return;
  // What this build keeps, else what the server answers now (a file it did not have at install).
  event.respondWith((async () => (await (await caches.open(CACHE)).match(name)) || fetch(request))());
});
