// The release's service worker: keeps every file of its release (self.splashdashRelease, put
// above this by make_release.py) in a cache of its own at the first visit, and serves the game
// from there, so it starts and plays offline. A newer release's worker takes over as soon as
// it holds all of its files; the page's start-up looks for one before it loads any game file,
// so a page runs one release's files only: the entry page of the cache it was served from, and
// through it files whose names carry their content's hash.
'use strict';

var release = self.splashdashRelease;
var CACHE_PREFIX = 'splashdash-';
var CACHE = CACHE_PREFIX + release.version + '-' + release.id;
// Files that keep their name from release to release: only this release's cache may answer.
var ENTRY = 'index.html';
var STABLE = { 'index.html': true, 'manifest.webmanifest': true };

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) {
    return (b < 16 ? '0' : '') + b.toString(16);
  }).join('');
}

// One file into the cache, checked against the digest the release lists: a host half-way
// through an upload (or a proxy's stale copy) fails the install instead of mixing releases.
function keep(cache, name, digest) {
  var earlier = STABLE[name] ? Promise.resolve(undefined) : caches.match(name);
  return earlier.then(function (found) {
    return found || fetch(new Request(name, { cache: STABLE[name] ? 'no-cache' : 'default' }));
  }).then(function (response) {
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    return response.arrayBuffer().then(function (body) {
      return crypto.subtle.digest('SHA-256', body).then(function (sum) {
        if (hex(sum) !== digest) throw new Error(name + ' is not the file this release lists');
        var headers = { 'Content-Type': response.headers.get('Content-Type') || 'application/octet-stream' };
        return cache.put(name, new Response(body, { headers: headers }));
      });
    });
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(Object.keys(release.files).map(function (name) {
      return keep(cache, name, release.files[name]);
    }));
  }).then(function () {
    return self.skipWaiting();
  }, function (error) {
    // A half-kept release is no release: drop it, and the next start tries again.
    return caches.delete(CACHE).then(function () { throw error; });
  }));
});

// Older releases' caches go once a page of this release has started (see 'started' below): a
// page of an older one may still be loading its files when this worker takes over.
function dropOtherReleases() {
  return caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) {
      return n.indexOf(CACHE_PREFIX) === 0 && n !== CACHE;
    }).map(function (n) { return caches.delete(n); }));
  });
}

self.addEventListener('message', function (event) {
  if (event.data && event.data.splashdash === 'started' && event.data.release === release.id) {
    event.waitUntil(dropOtherReleases());
  }
});

function nameInScope(url) {
  var scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || url.pathname.indexOf(scope.pathname) !== 0) return null;
  return url.pathname.slice(scope.pathname.length) || ENTRY;
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var name = nameInScope(new URL(request.url));
  if (name === null) return;
  if (request.mode === 'navigate' && name !== ENTRY) return;  // not the game's page
  if (!release.files[name]) return;                           // not a file of the release
  // A hashed name is the same file in whichever release's cache holds it.
  var kept = STABLE[name] ? caches.open(CACHE).then(function (c) { return c.match(name); }) : caches.match(name);
  event.respondWith(kept.then(function (response) {
    return response || fetch(request);
  }));
});
