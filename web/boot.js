// The release's start-up, inlined into index.html after window.splashdashRelease: the page's own
// texts in the player's language, WebGL 2 checked before anything loads, the service worker
// registered (a newer release, if the host has one, is taken now, before any game file of
// this one loads), and then the game's script under this release's file names.
(function () {
  'use strict';
  var release = window.splashdashRelease;
  // Long enough for a phone's slow network to answer whether there is a newer release; then
  // the game starts as it is (offline the check fails at once).
  var UPDATE_CHECK_MS = 4000;

  // The game's rule: the first of the player's languages with a table, else English.
  function chooseLanguage() {
    var wanted = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
    for (var i = 0; i < wanted.length; i++) {
      var lang = String(wanted[i] || '').split(/[^A-Za-z]/)[0].toLowerCase().slice(0, 2);
      if (release.texts[lang]) return lang;
    }
    return 'en';
  }
  var language = chooseLanguage();
  var texts = release.texts[language];
  Module.splashdashText = function (key) {
    return texts[key] || release.texts.en[key] || key;
  };
  document.documentElement.lang = language;
  Array.prototype.forEach.call(document.querySelectorAll('[data-text]'), function (element) {
    element.textContent = Module.splashdashText(element.getAttribute('data-text'));
  });

  Module.locateFile = function (path, prefix) {
    return (prefix || '') + (release.files[path] || path);
  };

  function fail(key) {
    document.getElementById('loading').classList.add('failed');
    document.getElementById('status').textContent = Module.splashdashText(key);
  }

  // A throwaway canvas: the game's own must get its context with the game's attributes.
  function hasWebGL2() {
    try {
      var gl = document.createElement('canvas').getContext('webgl2');
      if (!gl) return false;
      var lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return true;
    } catch (e) {
      return false;
    }
  }

  var loading = false;
  function loadGame() {
    if (loading) return;
    loading = true;
    document.getElementById('status').textContent = Module.splashdashText('PageLoading');
    var script = document.createElement('script');
    script.src = release.script;
    script.async = true;
    script.onerror = function () { fail('PageStartFailed'); };
    document.body.appendChild(script);
  }

  // Once the game's files are in, this release's worker may drop the releases before it.
  Module.splashdashReleaseStarted = function () {
    if (!navigator.serviceWorker) return;
    navigator.serviceWorker.ready.then(function (registration) {
      if (registration.active) registration.active.postMessage({ splashdash: 'started', release: release.id });
    });
  };

  // A newer worker that is installing keeps all of its release before it takes over; then the
  // page starts again under it. One that fails leaves this release to start.
  function takeNewRelease(worker) {
    document.getElementById('status').textContent = Module.splashdashText('PageUpdating');
    function follow() {
      if (worker.state === 'activated') location.reload();
      else if (worker.state === 'redundant') loadGame();
    }
    worker.addEventListener('statechange', follow);
    follow();
  }

  // The game's script, code and data are asked for at once, beside the worker's registration:
  // on a slow link each one's round trip otherwise waited on the one before (the script starts
  // the code's and the data's own requests, which then take these answers).
  function preload() {
    [[release.script, 'script'], [release.files['splashdash.wasm'], 'fetch'],
     [release.files['splashdash.data'], 'fetch']].forEach(function (file) {
      var link = document.createElement('link');
      link.rel = 'preload';
      link.href = file[0];
      link.as = file[1];
      if (file[1] === 'fetch') link.crossOrigin = 'anonymous';  // as the game's own requests go
      document.head.appendChild(link);
    });
  }

  function start() {
    preload();
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return loadGame();
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then(function (registration) {
      // The first visit loads straight from the host while the worker keeps the same files.
      if (!navigator.serviceWorker.controller) return loadGame();
      var timer = setTimeout(loadGame, UPDATE_CHECK_MS);
      registration.update().then(function () {
        clearTimeout(timer);
        var next = registration.installing || registration.waiting;
        if (next && !loading) takeNewRelease(next);
        else loadGame();
      }, function () {
        clearTimeout(timer);
        loadGame();
      });
    }, function (error) {
      console.warn('splashdash: no offline copy in this browser: ' + error);
      loadGame();
    });
  }

  if (!hasWebGL2()) fail('PageNoWebGL2');
  else start();
})();
