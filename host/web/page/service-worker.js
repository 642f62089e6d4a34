// The page's service worker: it keeps the page's files after the first visit, so that the
// page starts with no network at all, and replaces them all when a new build comes. The
// build writes this file with the build's version and the names of its files (the program's
// named by their contents' hash), so that any new build is a new service worker.
'use strict';

var version = '@VERSION@';
var files = [@FILES@];
var prefix = 'starchart-page-';
var kept = prefix + version;

// A new version fetches every file past the browser's HTTP cache, and takes over at once: the
// pages open now keep what they loaded, and the next load is the new version's.
self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(kept).then(function (cache) {
    return cache.addAll(files.map(function (name) { return new Request(name, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

// The files of older versions go.
self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.indexOf(prefix) === 0 && name !== kept; })
                            .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page's own files come from what was kept, whatever the address's query; anything else
// of the page's host goes to the network. No other host is ever asked.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kept).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (found) { return found || fetch(request); });
  }));
});
