// One running game per origin (emcc --pre-js): every tab of the page has a file system of its
// own, copied from IndexedDB at start and back after each save, so two tabs playing at once
// would each write over the other's progress. The tab that gets the browser's lock
// 'splashdash-save' (Web Locks) starts the game; another tab's game sees
// Module.splashdashSaveElsewhere and shows a notice in the player's language with a button that
// takes the game over: that tab asks over the BroadcastChannel 'splashdash-save', the owner
// writes its progress (SplashdashHandOverSave), copies it to IndexedDB, lets go of the lock and
// says so, and the asking tab reloads and reads the save fresh. An owner that does not answer
// (frozen, or gone without letting go) has its lock taken (steal) after a few seconds.
(function () {
  'use strict';
  var lockName = 'splashdash-save';
  var stealFlag = 'splashdash-steal-save';
  var answerWait = 4000;  // ms an owner has to hand over before its lock is taken
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(lockName) : null;
  var letGo = null;  // resolves the held lock
  Module.splashdashSaveElsewhere = false;
  if (!(navigator.locks && navigator.locks.request)) return;  // an older browser: no tab lock

  // The owner: asked by another tab, writes, stores and lets go.
  function handOver(reply) {
    if (!letGo) return;
    try {
      Module.ccall('SplashdashHandOverSave', null, [], []);
    } catch (e) {
      console.warn('splashdash: the hand-over could not write the save: ' + e);
    }
    FS.syncfs(false, function (err) {
      if (err) console.warn('splashdash: the save could not be stored before the hand-over: ' + err);
      var release = letGo;
      letGo = null;
      release();
      if (reply && channel) channel.postMessage('handed-over');
      console.info('splashdash: save handed over');
    });
  }

  if (channel) {
    channel.onmessage = function (e) {
      if (e.data === 'take-over') handOver(true);
    };
  }

  Module.preRun = (Module.preRun || []).concat(function () {
    addRunDependency('splashdash-save-lock');
    var steal = sessionStorage.getItem(stealFlag) === '1';
    sessionStorage.removeItem(stealFlag);
    navigator.locks.request(lockName, steal ? { steal: true } : { ifAvailable: true }, function (lock) {
      if (!lock) {
        Module.splashdashSaveElsewhere = true;
        console.info('splashdash: the game is open in another tab');
        removeRunDependency('splashdash-save-lock');
        return null;
      }
      removeRunDependency('splashdash-save-lock');
      return new Promise(function (resolve) { letGo = resolve; });
    }).catch(function (err) {
      // Taken by a tab that stole it: write nothing more.
      if (letGo) {
        letGo = null;
        try { Module.ccall('SplashdashHandOverSave', null, [], []); } catch (e) {}
        console.warn('splashdash: the save was taken over by another tab (' + err.name + ')');
      }
    });
  });

  function takeOver(button) {
    button.disabled = true;
    var done = false;
    function reload(stealing) {
      if (done) return;
      done = true;
      if (stealing) sessionStorage.setItem(stealFlag, '1');
      location.reload();
    }
    if (channel) {
      channel.onmessage = function (e) {
        if (e.data === 'handed-over') reload(false);
      };
      channel.postMessage('take-over');
    }
    setTimeout(function () { reload(true); }, channel ? answerWait : 0);
  }

  // Shown by the game: why it does not start here (with a button to take it over), or that it
  // carries on in another tab (without one).
  Module.splashdashShowSaveNotice = function (message, button) {
    var notice = document.getElementById('splashdash-save-notice');
    if (!notice) {
      notice = document.createElement('div');
      notice.id = 'splashdash-save-notice';
      notice.style.cssText = 'position:fixed;inset:0;display:flex;flex-direction:column;align-items:center;' +
        'justify-content:center;gap:24px;padding:32px;box-sizing:border-box;background:#0a5a8c;color:#fff;' +
        'font:600 20px system-ui,sans-serif;text-align:center;z-index:10';
      document.body.appendChild(notice);
    }
    notice.textContent = '';
    var text = document.createElement('p');
    text.id = 'splashdash-save-notice-text';
    text.style.margin = '0';
    text.textContent = message;
    notice.appendChild(text);
    if (button) {
      var take = document.createElement('button');
      take.id = 'splashdash-take-over';
      take.textContent = button;
      take.style.cssText = 'font:700 20px system-ui,sans-serif;padding:14px 28px;border:0;border-radius:12px;' +
        'background:#ffd23f;color:#123;touch-action:manipulation';
      take.addEventListener('click', function () { takeOver(take); });
      notice.appendChild(take);
    }
    var loading = document.getElementById('loading');
    if (loading) loading.classList.add('done');
  };
})();
