// The page around the game's canvas, run before the game starts (emcc --pre-js, so FS and
// IDBFS are in scope): query options as command-line flags, saves kept in IndexedDB, audio
// unlocked on the first tap, the phone's keyboard for the name field, the back button as the
// back key, and the game paused and saved when the page goes to the background.
(function () {
  'use strict';

  // ?autoplay=1&seed=3&races=2&report=1&bench=600 → --autoplay --seed 3 --races 2 --report
  // --bench-render 600. The game checks them as it checks its command line.
  // Only the game's own options: a shared link often comes back with a messenger's or a
  // campaign's parameters appended (fbclid=…, utm_source=…), and those must not stop the game.
  var flags = { autoplay: true, report: true, headless: true, 'dump-level': true, 'take-over': true };
  var valued = { seed: true, races: true, frames: true, 'frame-dt': true, 'bench-render': true, challenge: true,
                 'render-scale': true, 'scene-samples': true };
  var renamed = { bench: 'bench-render' };
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    var name = renamed[key] || key;
    if (flags[name]) {
      if (value !== '0' && value !== 'false') args.push('--' + name);
    } else if (valued[name]) {
      args.push('--' + name, value);
    }
  });
  Module.arguments = args;

  // The drawn resolution: the canvas follows the viewport at the screen's pixel ratio, but at
  // most 2 pixels per CSS pixel, so a phone with a denser screen keeps its frame rate. (SDL
  // sizes the canvas from devicePixelRatio.)
  var maxPixelRatio = 2;
  var ratio = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio');
  if (ratio && ratio.get && ratio.configurable) {
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      get: function () { return Math.min(ratio.get.call(window) || 1, maxPixelRatio); },
    });
  }

  var ready = false;
  function call(name, types, values) {
    if (ready) Module.ccall(name, null, types || [], values || []);
  }

  // Saves: SDL's per-user folder lies under /libsdl; IndexedDB keeps it between visits. The
  // game waits for the stored files before it reads its save.
  var saveRoot = '/libsdl';
  Module.preRun = (Module.preRun || []).concat(function () {
    FS.mkdir(saveRoot);
    FS.mount(IDBFS, {}, saveRoot);
    addRunDependency('splashdash-saves');
    FS.syncfs(true, function (err) {
      if (err) console.warn('splashdash: the saved progress could not be read from the browser storage: ' + err);
      removeRunDependency('splashdash-saves');
    });
  });

  // After each save write: copy to IndexedDB, one copy at a time (a write during a copy
  // queues one more copy).
  var syncing = false, syncAgain = false, persistAsked = false;
  Module.splashdashSaveWritten = function () {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('splashdash: the save could not be stored in the browser: ' + err);
      else if (!syncAgain) console.info('splashdash: save stored');
      if (!persistAsked && navigator.storage && navigator.storage.persist) {
        persistAsked = true;
        navigator.storage.persist().catch(function () {});
      }
      if (syncAgain) {
        syncAgain = false;
        Module.splashdashSaveWritten();
      }
    });
  };

  // Chrome lets audio start only on a gesture that ends (touchend, pointerup), not on
  // touchstart. The back button needs a history entry of our own, made on a gesture too.
  var guarded = false;
  function onGesture() {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
    if (!guarded) {
      guarded = true;
      history.pushState({ splashdash: true }, '');
    }
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    window.addEventListener(type, onGesture, true);
  });
  window.addEventListener('popstate', function () {
    // Back: the game's back key, and the page stays.
    history.pushState({ splashdash: true }, '');
    call('SplashdashBackKey');
  });

  // No scrolling, zooming or pull-to-refresh; the name field keeps its own touches.
  var entry = document.getElementById('text-entry');
  document.addEventListener('touchmove', function (e) {
    if (e.target !== entry) e.preventDefault();
  }, { passive: false });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });

  // Background: pause a running race and save, at once (no frame runs in a hidden tab).
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') call('SplashdashPageHidden');
  });
  window.addEventListener('pagehide', function () { call('SplashdashPageHidden'); });

  // The name field: an HTML input over it brings up the phone's keyboard. Rectangles come in
  // canvas pixels with the origin top-left.
  var shown = false;
  Module.splashdashShowTextInput = function (text, limit, x, y, w, h) {
    var c = Module.canvas, sx = c.clientWidth / c.width, sy = c.clientHeight / c.height;
    entry.style.left = (x * sx) + 'px';
    entry.style.top = (y * sy) + 'px';
    entry.style.width = Math.max(w * sx, 120) + 'px';
    entry.style.height = Math.max(h * sy, 32) + 'px';
    entry.maxLength = limit > 0 ? limit : 524288;
    entry.value = text;
    entry.style.display = 'block';
    shown = true;
    entry.focus();
  };
  Module.splashdashHideTextInput = function () {
    shown = false;
    entry.style.display = 'none';
    entry.blur();
  };
  entry.addEventListener('input', function () { call('SplashdashTextChanged', ['string'], [entry.value]); });
  // Keys typed here are the field's, not the game's.
  ['keydown', 'keypress', 'keyup'].forEach(function (type) {
    entry.addEventListener(type, function (e) {
      e.stopPropagation();
      if (type === 'keydown' && e.key === 'Enter') {
        e.preventDefault();
        call('SplashdashTextSubmitted');
      }
    });
  });
  // Closing the phone's keyboard ends the edit.
  entry.addEventListener('blur', function () {
    if (shown) call('SplashdashTextSubmitted');
  });
  // A tap elsewhere ends the edit too. The canvas cancels its touches' default actions (and
  // with them the focus change a tap makes), so the input would keep the focus: drop it here.
  ['touchstart', 'mousedown'].forEach(function (type) {
    document.addEventListener(type, function (e) {
      if (shown && e.target !== entry) entry.blur();
    }, true);
  });

  // The loading bar counts every file: the wasm (fetched here, so its bytes can be counted as
  // they come, and compiled while it streams in) and the data package (whose loader reports
  // its own progress through setStatus). Each file weighs its size, stamped into the page at
  // build time (splashdashFileSizes); without them both weigh alike.
  (function () {
    var sizes = window.splashdashFileSizes || {};
    var wasmSize = sizes.wasm || 1, dataSize = sizes.data || 1;
    var wasmShare = 0, dataShare = 0;
    var bar = document.querySelector('#bar > div');
    function show() {
      var share = (wasmShare * wasmSize + dataShare * dataSize) / (wasmSize + dataSize);
      if (bar) bar.style.width = (100 * Math.min(share, 1)).toFixed(1) + '%';
    }
    // "Downloading data... (done/total)" while the data comes in; empty once it is in.
    Module.setStatus = function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m && +m[2] > 0) dataShare = m[1] / m[2];
      else if (!text) dataShare = 1;
      show();
    };
    function failed(err) {
      console.error('splashdash: the game could not be loaded: ' + err);
      showStartFailure();
    }
    Module.instantiateWasm = function (imports, receive) {
      var url = typeof wasmBinaryFile === 'string' ? wasmBinaryFile : 'splashdash.wasm';
      fetch(url, { credentials: 'same-origin' }).then(function (response) {
        if (!response.ok) throw new Error(url + ': ' + response.status);
        var counted = response;
        if (response.body && window.ReadableStream) {
          var reader = response.body.getReader(), loaded = 0;
          counted = new Response(new ReadableStream({
            pull: function (controller) {
              return reader.read().then(function (part) {
                if (part.done) {
                  wasmShare = 1;
                  show();
                  controller.close();
                  return;
                }
                loaded += part.value.length;
                wasmShare = Math.min(loaded / wasmSize, 1);
                show();
                controller.enqueue(part.value);
              });
            },
          }), { headers: { 'Content-Type': 'application/wasm' } });
        }
        if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(counted, imports);
        return counted.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
      }).then(function (result) {
        wasmShare = 1;
        show();
        receive(result.instance, result.module);
      }, failed);
      return {};
    };
  })();

  Module.onRuntimeInitialized = function () {
    ready = true;
    Module.splashdashReadyAt = performance.now();  // files in, compiled, saves read
    document.getElementById('loading').classList.add('done');
    if (Module.splashdashReleaseStarted) Module.splashdashReleaseStarted();
    followSafeArea();
  };

  // A start-up that fails once the files are in (no GL context, a shader that will not build)
  // ends the game's main with an error: say so rather than leave a blank page.
  Module.quit = function (status, toThrow) {
    if (status) showStartFailure();
    throw toThrow;
  };
  // The start-up failure, in the player's language where the release's texts are in the page.
  function showStartFailure() {
    var loading = document.getElementById('loading');
    loading.classList.remove('done');
    loading.classList.add('failed');
    document.getElementById('status').textContent =
        Module.splashdashText ? Module.splashdashText('PageStartFailed') : 'Splashdash could not start in this browser.';
  }

  // The screen stays on while a race runs (the game says when). The browser lets go of the lock
  // whenever the page hides, and a hidden page pauses the race: the game asks again on resuming.
  // A browser that refuses the lock changes nothing.
  var wakeLock = null, wakeWanted = false, wakeAsking = false;
  function holdScreenAwake() {
    if (!wakeWanted || wakeLock || wakeAsking || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    wakeAsking = true;
    navigator.wakeLock.request('screen').then(function (lock) {
      wakeAsking = false;
      if (!wakeWanted) {
        lock.release().catch(function () {});
        return;
      }
      wakeLock = lock;
      lock.addEventListener('release', function () {
        if (wakeLock === lock) wakeLock = null;
      });
    }, function () {
      wakeAsking = false;
    });
  }
  Module.splashdashRaceRunning = function (running) {
    wakeWanted = !!running;
    if (wakeWanted) {
      holdScreenAwake();
    } else if (wakeLock) {
      var lock = wakeLock;
      wakeLock = null;
      lock.release().catch(function () {});
    }
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.splashdashRaceRunning(false);
  });

  // Turned sideways, the page covers the game (#turn, the same query): a running race pauses
  // instead of running on unseen.
  var sideways = window.matchMedia('(orientation: landscape) and (max-height: 500px)');
  function onTurned() {
    if (sideways.matches) call('SplashdashTurnedSideways');
  }
  if (sideways.addEventListener) sideways.addEventListener('change', onTurned);
  else sideways.addListener(onTurned);

  // On a phone's first tap: full screen, held upright, where the browser allows it. An installed
  // app is full screen already; a browser that refuses either request leaves the page as it is.
  var screenAsked = false;
  function lockUpright() {
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock('portrait').catch(function () {});
  }
  window.addEventListener('touchend', function () {
    if (screenAsked) return;
    screenAsked = true;
    var root = document.documentElement;
    if (document.fullscreenElement || !document.fullscreenEnabled || !root.requestFullscreen) {
      lockUpright();
      return;
    }
    var asked = root.requestFullscreen({ navigationUI: 'hide' });
    if (asked && asked.then) asked.then(lockUpright, function () {});
  }, true);

  // The screen's insets (env(safe-area-inset-*) on #insets) in canvas pixels, for the game to
  // lay its controls inside. SDL sizes the canvas at devicePixelRatio (capped above).
  function followSafeArea() {
    var probe = document.getElementById('insets');
    if (!probe || !ready) return;
    var style = getComputedStyle(probe), ratio = window.devicePixelRatio || 1;
    var inset = function (side) { return Math.round((parseFloat(style['padding' + side]) || 0) * ratio); };
    call('SplashdashSafeArea', ['number', 'number', 'number', 'number'],
         [inset('Top'), inset('Right'), inset('Bottom'), inset('Left')]);
  }
  window.addEventListener('resize', followSafeArea);
  window.addEventListener('orientationchange', followSafeArea);
})();
