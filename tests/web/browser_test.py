#!/usr/bin/env python3
"""Plays the web release in a real headless Chromium, driven through the DevTools protocol (over
--remote-debugging-pipe), in a 540x960 phone viewport with touch, served by web/serve.py:

0. with a notched phone's insets (48 px top, 34 px bottom) the menu's controls sit inside them;
1. the menu line arrives; a touch tap on START starts the race (race_start), unlocks the sound
   and asks for full screen and a portrait lock;
2. the screen wake lock is held while the race runs and let go while back has it paused;
3. in the race's first seconds the page going hidden pauses it and IndexedDB holds the save;
4. history.back() resumes it and the browser's own back pauses it, as the back key does, and
   the page stays;
5. resumed, a touch drag steers (the player's offset across the road changes) and a screenshot
   of the race is not blank;
6. a landscape phone viewport pauses the race, covers it with the "turn upright" text and lets
   the wake lock go;
7. Chromium finds the page installable (manifest, icons, worker) and the worker's cache holds
   every file of the release; the page loaded no file outside it;
8. with the server stopped and the network emulated offline, a reload reaches the menu and a tap
   on START starts a race;
9. the server comes back with a second release at the same address: the next start runs that
   release's files only, the save read back, the first release's cache gone;
10. an autoplayed two-race run (in a 360x640 viewport) ends with race_end lines, each followed
   by its frames line, that check_races.py accepts, against the save as stored in IndexedDB,
   and vibration (on by default) called navigator.vibrate;
11. after a reload the saved progress is read back (the menu line shows the plays);
12. back on the bare menu (and a beforeunload the page comes back from) leaves the frames
   running, and START still starts a race;
13. in the settings panel the vibration switch pulses when turned on, not when turned off;
14. a tap on the name field brings up the page's input over it; text typed there and a tap away
   commit the name, and a reload reads it back;
15. a start-up the game refuses (a bad option in the link) shows the page's failure text;
16. with German as the browser's language, the page's loading and "turn upright" texts are the
   German table's;
17. with WebGL 2 refused, the page shows its message and never loads the game;
18. a second tab is told the game is open elsewhere while the first keeps saving, and takes the
   game over on its button;
19. a challenge link builds the sender's level, plays it, and leaves the progress but the play
   count as it was.

usage: browser_test.py RELEASE_DIR NEXT_RELEASE_DIR OUT_DIR [--bench] [--only KEY,KEY]
Prints the figures it measures (load to menu, and with --bench the render_bench lines at
540x960 and at a phone's pixel ratio of 3) as "web:" lines. Stops the server and the browser
it starts by their own process ids.
"""
import base64
import fcntl
import json
import os
import pathlib
import queue
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
CHECK_RACES = ROOT / "tests" / "tools" / "check_races.py"
SAVE_PATH = "/libsdl/Splashdash/Splashdash/save.json"
# Failure deadlines only: every wait returns as soon as its event comes.
LOAD_TIMEOUT = 120
RACES_TIMEOUT = 600


class Failure(Exception):
    pass


def chromium_binary():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            # Debian's /usr/bin/chromium is a wrapper script; run the browser itself so that
            # its process id is the one we stop.
            real = pathlib.Path("/usr/lib/chromium/chromium")
            return str(real) if name == "chromium" and real.exists() else path
    raise Failure("no chromium on PATH (apt-get install chromium)")


class DevTools:
    """The DevTools protocol over the browser's pipe: commands on fd 3, replies on fd 4."""

    def __init__(self, profile):
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def child_fds():
            # Out of the way first, so neither end lands on the other's number.
            high_r = fcntl.fcntl(to_browser_r, fcntl.F_DUPFD, 10)
            high_w = fcntl.fcntl(from_browser_w, fcntl.F_DUPFD, 10)
            os.dup2(high_r, 3)
            os.dup2(high_w, 4)

        args = [chromium_binary(), "--headless", "--no-sandbox", "--remote-debugging-pipe",
                "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist",
                "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--mute-audio",
                "--autoplay-policy=user-gesture-required", "--user-data-dir=" + str(profile),
                "--window-size=540,960", "about:blank"]
        self.process = subprocess.Popen(args, preexec_fn=child_fds,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=open(profile / "chromium.log", "wb"), close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next_id = 0
        self._replies = {}
        self._reply_ready = threading.Condition()
        self.events = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                self.events.put(None)
                with self._reply_ready:
                    self._reply_ready.notify_all()
                return
            buffer += chunk
            while b"\0" in buffer:
                raw, buffer = buffer.split(b"\0", 1)
                message = json.loads(raw)
                if "id" in message:
                    with self._reply_ready:
                        self._replies[message["id"]] = message
                        self._reply_ready.notify_all()
                else:
                    self.events.put(message)

    def send(self, method, params=None, session=None, timeout=60):
        self._next_id += 1
        number = self._next_id
        message = {"id": number, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._reply_ready:
            while number not in self._replies:
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    raise Failure("no answer from the browser to " + method)
                self._reply_ready.wait(left)
            reply = self._replies.pop(number)
        if "error" in reply:
            raise Failure(method + " failed: " + json.dumps(reply["error"]))
        return reply.get("result", {})

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Page:
    """One tab in a phone viewport; its console lines are collected as they come."""

    def __init__(self, devtools, scale=1, width=540, height=960):
        self.dt = devtools
        self.target = target = devtools.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = devtools.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for method in ("Runtime.enable", "Page.enable"):
            self.send(method)
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": True})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.context = None   # the execution context of the current document
        self.lines = []       # (timestamp ms, text) of every console line
        self.report = []      # the game's JSON lines, parsed
        self._seen = 0

    def send(self, method, params=None, timeout=60):
        return self.dt.send(method, params, self.session, timeout)

    def evaluate(self, expression, timeout=60):
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True, "returnByValue": True},
                           timeout)
        if "exceptionDetails" in result:
            raise Failure("page script failed: " + json.dumps(result["exceptionDetails"])[:400])
        return result["result"].get("value")

    def navigate(self, query):
        self.report.clear()
        self._seen = 0
        # Lines of the page being left may still come: only the new document's count.
        self.context = None
        self.started = time.time() * 1000
        self.send("Page.navigate", {"url": self.address + query})

    def _pump(self, deadline):
        left = deadline - time.monotonic()
        if left <= 0:
            return False
        try:
            message = self.dt.events.get(timeout=left)
        except queue.Empty:
            return False
        if message is None:
            raise Failure("the browser went away")
        if message.get("sessionId") != self.session:
            return True
        if message["method"] == "Runtime.executionContextCreated":
            context = message["params"]["context"]
            # The newest document's: a page that starts itself again (a new release) follows.
            if context.get("auxData", {}).get("isDefault") and context.get("origin", "").startswith("http"):
                self.context = context["id"]
        elif message["method"] == "Runtime.consoleAPICalled":
            if message["params"].get("executionContextId") != self.context:
                return True
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in message["params"]["args"])
            self.lines.append((message["params"]["timestamp"], text))
            if text.startswith("{"):
                try:
                    event = json.loads(text)
                    event["_ts"] = message["params"]["timestamp"]
                    self.report.append(event)
                except json.JSONDecodeError:
                    pass
        elif message["method"] == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            if details.get("executionContextId") != self.context:
                return True
            raise Failure("the page threw: " + details.get("exception", {}).get("description", details.get("text", "?")))
        return True

    def wait_for(self, what, timeout, predicate):
        """The first report line from here on for which predicate holds."""
        deadline = time.monotonic() + timeout
        while True:
            while self._seen < len(self.report):
                event = self.report[self._seen]
                self._seen += 1
                if predicate(event):
                    return event
            if not self._pump(deadline):
                tail = "\n  ".join(t for _, t in self.lines[-15:])
                raise Failure("no %s within %d s; the page's last console lines:\n  %s" % (what, timeout, tail))

    def wait_console(self, text, timeout):
        deadline = time.monotonic() + timeout
        start = len(self.lines)
        while not any(text in t for _, t in self.lines[start:]):
            if not self._pump(deadline):
                raise Failure("no console line with %r within %d s" % (text, timeout))

    def next_frame(self):
        self.evaluate("new Promise(r => requestAnimationFrame(() => r(0)))")

    def state(self):
        self.evaluate("Module.ccall('SplashdashReportState', null, [], [])")
        return self.wait_for("state line", 30, lambda e: e.get("event") == "state")

    def canvas_scale(self):
        # Canvas pixels per CSS pixel.
        return self.evaluate("Module.canvas.width / Module.canvas.clientWidth")

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, rect):
        """A touch tap at the middle of a rectangle in canvas pixels from the top left."""
        scale = self.canvas_scale()
        x, y = (rect[0] + rect[2] / 2) / scale, (rect[1] + rect[3] / 2) / scale
        self.touch("touchStart", x, y)
        self.next_frame()
        self.touch("touchEnd", x, y)
        self.next_frame()

    def until(self, what, predicate, frames=300):
        """The first state line within a few seconds of frames for which predicate holds."""
        for _ in range(frames):
            state = self.state()
            if predicate(state):
                return state
            self.next_frame()
        raise Failure("%s: the last state line was %s" % (what, json.dumps({k: v for k, v in state.items() if k != "_ts"})))

    def close(self):
        self.dt.send("Target.closeTarget", {"targetId": self.target})

    def screenshot(self, path):
        data = base64.b64decode(self.send("Page.captureScreenshot", {"format": "png"})["data"])
        path.write_bytes(data)
        return data


def png_colours(data):
    """Distinct colours (sampled) of an 8-bit RGB or RGBA PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("the screenshot is not a PNG")
    pos, idat, width, height, kind = 8, b"", 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
            if depth != 8 or kind not in (2, 6):
                raise Failure("unexpected screenshot format")
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 3 if kind == 2 else 4
    raw, stride = zlib.decompress(idat), width * channels
    previous, colours = bytearray(stride), set()
    for row in range(height):
        line = raw[row * (stride + 1):(row + 1) * (stride + 1)]
        filt, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if filt == 1:
                cur[i] = (cur[i] + a) & 255
            elif filt == 2:
                cur[i] = (cur[i] + b) & 255
            elif filt == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = cur
        if row % 8 == 0:
            for x in range(0, width, 8):
                colours.add(bytes(cur[x * channels:x * channels + 3]))
    return colours


def stored_save(page):
    """save.json as IndexedDB holds it (what a reload reads back)."""
    return page.evaluate("""new Promise((resolve, reject) => {
        const open = indexedDB.open('/libsdl');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
            const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('%s');
            get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
            get.onerror = () => reject(get.error);
        };
    })""" % SAVE_PATH)


# Wraps navigator.vibrate in every document of the session, so the test sees each call, keeps
# each screen wake lock the page is granted, so it sees which are held, and notes each request
# for full screen and an orientation lock and its answer.
VIBRATE_SPY = """
window.splashdashScreenAsks = [];
{
    const requestFullscreen = Element.prototype.requestFullscreen;
    Element.prototype.requestFullscreen = function (options) {
        window.splashdashScreenAsks.push('fullscreen');
        return requestFullscreen.call(this, options);
    };
    const lockOrientation = ScreenOrientation.prototype.lock;
    ScreenOrientation.prototype.lock = function (orientation) {
        window.splashdashScreenAsks.push('lock ' + orientation);
        return lockOrientation.call(this, orientation).then(
            () => { window.splashdashScreenAsks.push('locked'); },
            e => { window.splashdashScreenAsks.push('refused'); throw e; });
    };
}
window.splashdashVibrations = [];
navigator.vibrate = function (pattern) { window.splashdashVibrations.push(pattern); return true; };
window.splashdashWakeLocks = [];
if (navigator.wakeLock) {
    const request = navigator.wakeLock.request.bind(navigator.wakeLock);
    navigator.wakeLock.request = type => request(type).then(lock => { window.splashdashWakeLocks.push(lock); return lock; });
}
"""


def set_visibility(page, value):
    """The page's visibility as a phone's browser reports it when the tab goes to the background
    or comes back; the page's own visibilitychange handlers (and SDL's) run on it."""
    page.evaluate("""(function (v) {
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => v});
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => v === 'hidden'});
        document.dispatchEvent(new Event('visibilitychange'));
    })('%s')""" % value)


def file_save(page):
    """save.json as the game's file system holds it."""
    return page.evaluate("FS.analyzePath('%s').exists ? new TextDecoder().decode(FS.readFile('%s')) : null"
                         % (SAVE_PATH, SAVE_PATH))


def hidden_pauses_and_saves(page):
    if page.state()["paused"]:
        raise Failure("the race was paused before the page went hidden")
    set_visibility(page, "hidden")
    state = page.state()
    if not state["paused"]:
        raise Failure("the page went hidden mid-race and the race is not paused")
    # Once the copy started by the save is done, IndexedDB holds what the game wrote.
    written = file_save(page)
    if not written:
        raise Failure("no save.json in the game's files after the page went hidden")
    for _ in range(300):
        if stored_save(page) == written:
            break
        page.next_frame()
    else:
        raise Failure("IndexedDB does not hold the save written when the page went hidden")
    set_visibility(page, "visible")
    page.next_frame()
    if not page.state()["paused"]:
        raise Failure("coming back to the page resumed the race by itself")


def back_is_the_back_key(page):
    page.evaluate("window.splashdashSameDocument = true")
    where = page.evaluate("location.href")
    # The race is paused (see above): history.back() resumes it, and back again pauses it.
    page.evaluate("history.back()")
    before = page.until("back did not resume the paused race", lambda s: not s["paused"])["distance"]
    # Paused in its first seconds, the race runs on through the rest of the countdown.
    page.until("the resumed race did not run", lambda s: s["distance"] > before + 0.5, frames=900)
    # Now the browser's own back, as the phone's back gesture goes.
    history = page.send("Page.getNavigationHistory")
    if history["currentIndex"] < 1:
        raise Failure("the page keeps no history entry of its own for back")
    page.send("Page.navigateToHistoryEntry", {"entryId": history["entries"][history["currentIndex"] - 1]["id"]})
    page.until("the browser's back did not pause the race", lambda s: s["paused"])
    if page.evaluate("window.splashdashSameDocument === true && location.href") != where:
        raise Failure("back left the page (now at %s)" % page.evaluate("location.href"))


def is_menu(e):
    return e.get("event") == "menu"


def play_by_touch(page, out):
    page.navigate("?report=1&seed=3")
    menu = page.wait_for("menu line", LOAD_TIMEOUT, is_menu)
    print("web: page load to menu line %.0f ms" % (menu["_ts"] - page.started), flush=True)
    # START shows once the level is ready.
    start = None
    for _ in range(600):
        start = page.state()["startButton"]
        if start:
            break
        page.next_frame()
    if not start:
        raise Failure("START never showed")
    scale = page.canvas_scale()
    x, y = (start[0] + start[2] / 2) / scale, (start[1] + start[3] / 2) / scale
    page.touch("touchStart", x, y)
    page.next_frame()
    page.touch("touchEnd", x, y)
    page.wait_for("race_start after the tap on START", 60, lambda e: e.get("event") == "race_start")
    audio = page.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")
    if audio != "running":
        raise Failure("the sound is not unlocked after the tap (audio context: %s)" % audio)
    # The first tap asks for full screen, then an upright lock (headless Chromium grants the
    # first and refuses the second, which the page lets pass).
    for _ in range(60):
        asks = page.evaluate("window.splashdashScreenAsks")
        if len(asks) >= 3:
            break
        page.next_frame()
    if asks[:2] != ["fullscreen", "lock portrait"] or not page.evaluate("!!document.fullscreenElement"):
        raise Failure("the first tap asked the browser for %s" % asks)


def drag_steers_and_draws(page, out):
    # The back check left the race paused: back resumes it.
    page.evaluate("history.back()")
    page.until("back did not resume the paused race", lambda s: not s["paused"])
    before = page.state()["offset"]
    # A drag to the right across a third of the screen, a step per frame.
    page.touch("touchStart", 200, 600)
    page.next_frame()
    for step in range(1, 13):
        page.touch("touchMove", 200 + step * 15, 600)
        page.next_frame()
    page.touch("touchEnd", 380, 600)
    page.next_frame()
    after = page.state()["offset"]
    if abs(after - before) < 0.5:
        raise Failure("a drag did not steer: offset %.3f before, %.3f after" % (before, after))
    print("web: drag steered the runner from %.2f to %.2f" % (before, after), flush=True)

    for _ in range(30):
        page.next_frame()
    shot = out / "race.png"
    colours = png_colours(page.screenshot(shot))
    if len(colours) < 24:
        raise Failure("the race screenshot %s is blank (%d colours)" % (shot, len(colours)))


def play_autoplay(page, out):
    # A small phone's viewport: the software GPU draws the two races in half the time.
    page.send("Emulation.setDeviceMetricsOverride", {"width": 360, "height": 640, "deviceScaleFactor": 1, "mobile": True})
    page.navigate("?autoplay=1&races=2&report=1&seed=3")
    page.wait_for("menu line", LOAD_TIMEOUT, is_menu)
    for n in (1, 2):
        page.wait_for("race_end %d of the autoplayed run" % n, RACES_TIMEOUT, lambda e: e.get("event") == "race_end")
    if not page.evaluate("window.splashdashVibrations.length"):
        raise Failure("two races with vibration on never called navigator.vibrate")
    page.wait_console("splashdash: save stored", 60)
    save = stored_save(page)
    if not save:
        raise Failure("no save.json in IndexedDB after the races")
    (out / "save.json").write_text(save)
    lines = "".join(json.dumps({k: v for k, v in e.items() if k != "_ts"}) + "\n"
                    for e in page.report if e.get("event") in ("menu", "race_start", "race_end", "frames"))
    (out / "report.txt").write_text(lines)
    # The page times its frames: each race's frames line must follow its end, well formed.
    check = subprocess.run([sys.executable, str(CHECK_RACES), "2", str(out / "save.json"), "--timed"], input=lines,
                           text=True, capture_output=True)
    if check.returncode != 0:
        raise Failure("check_races rejected the browser's races: " + check.stderr.strip())
    return [e for e in page.report if e.get("event") == "race_end"][-1]


def reload_reads_back(page, last):
    page.send("Emulation.setDeviceMetricsOverride", {"width": 540, "height": 960, "deviceScaleFactor": 1, "mobile": True})
    page.navigate("?report=1")
    menu = page.wait_for("menu line after the reload", LOAD_TIMEOUT, is_menu)
    startup = next((e for e in page.report if e.get("event") == "startup"), None)
    if startup:
        print("web: " + json.dumps({k: v for k, v in startup.items() if k != "_ts"}), flush=True)
    ready = page.evaluate("Module.splashdashReadyAt")
    print("web: page load to menu line, files cached: %.0f ms (the game started at %.0f ms, menu at frame %d)" %
          (menu["_ts"] - page.started, ready, menu["frame"]), flush=True)
    got = (menu["totalPlays"], menu["trackLevel"], menu["raceLevel"])
    want = (last["totalPlays"], last["trackLevel"], last["raceLevel"])
    if got != want:
        raise Failure("after a reload the menu shows plays/track/race %s, the races saved %s" % (got, want))


def back_on_the_menu_plays_on(page):
    """Back on the bare menu, and a page that says it is being left (beforeunload) yet comes back
    from the browser's page cache: the frames go on and START still starts a race."""
    page.navigate("?report=1")
    page.wait_for("menu line", LOAD_TIMEOUT, is_menu)
    field = page.until("the menu is not up", lambda s: s["startButton"] and s["nameField"])["nameField"]
    # A tap away from every control (above the name field): the page's history entry for back
    # comes with the first gesture, as on a phone.
    scale = page.canvas_scale()
    x, y = (field[0] + field[2] / 2) / scale, (field[1] + field[3] / 2) / scale - 150
    page.touch("touchStart", x, y)
    page.next_frame()
    page.touch("touchEnd", x, y)
    page.next_frame()
    page.evaluate("window.splashdashSameDocument = true")
    before = page.state()["frame"]
    page.evaluate("history.back()")
    page.evaluate("window.dispatchEvent(new Event('beforeunload'))")
    state = page.until("the frames stopped after back on the menu", lambda s: s["frame"] > before + 30)
    if not page.evaluate("window.splashdashSameDocument === true"):
        raise Failure("back on the menu left the page")
    page.tap(state["startButton"])
    page.wait_for("race_start after back on the menu", 60, lambda e: e.get("event") == "race_start")
    # The steps after this one start from the menu.
    page.navigate("?report=1")
    page.wait_for("menu line after the reload", LOAD_TIMEOUT, is_menu)


def vibration_switch(page):
    """The switch in the settings panel: turned off it gives no pulse, turned on it gives one."""
    settings = page.until("no settings button on the menu", lambda s: s["settingsButton"])["settingsButton"]
    page.tap(settings)
    # The panel slides in: tap its switch once it has come to rest on the screen.
    previous = [None]

    def resting(state):
        rect, previous[0] = state["vibrateButton"], previous[0]
        still = bool(rect) and rect == previous[0] and rect[0] >= 0
        previous[0] = rect
        return still
    page.until("the settings panel did not open", resting)
    for want_off, want_calls in ((True, 0), (False, 1)):
        page.evaluate("window.splashdashVibrations = []")
        page.tap(page.state()["vibrateButton"])
        state = page.until("the vibration switch did not turn", lambda s: s["vibrateOff"] == want_off)
        calls = page.evaluate("window.splashdashVibrations")
        if len(calls) != want_calls:
            raise Failure("turning vibration %s called navigator.vibrate %s" % ("off" if want_off else "on", calls))
    print("web: the vibration switch: off gave no pulse, on gave %s" % calls, flush=True)


NAME = "Ada"


def name_field(page):
    """A tap on the name field brings up the page's input over it; typing and tapping away
    commits the name, and a reload reads it back."""
    field = page.until("no name field on the menu", lambda s: s["nameField"])["nameField"]
    page.tap(field)
    entry = None
    for _ in range(120):
        entry = page.evaluate("""(function () {
            const e = document.getElementById('text-entry'), r = e.getBoundingClientRect();
            return document.activeElement === e && getComputedStyle(e).display !== 'none' ? [r.x, r.y, r.width, r.height] : null;
        })()""")
        if entry:
            break
        page.next_frame()
    if not entry:
        raise Failure("a tap on the name field did not bring up the page's text input")
    scale = page.canvas_scale()
    mid = ((field[0] + field[2] / 2) / scale, (field[1] + field[3] / 2) / scale)
    if not (entry[0] <= mid[0] <= entry[0] + entry[2] and entry[1] <= mid[1] <= entry[1] + entry[3]):
        raise Failure("the text input %s is not over the name field %s" % (entry, [v / scale for v in field]))
    # A phone's keyboard replaces the selection with what is typed.
    page.evaluate("document.getElementById('text-entry').select()")
    page.send("Input.insertText", {"text": NAME})
    # Away from every control: the middle of the screen, above the name field.
    page.touch("touchStart", mid[0], mid[1] - 150)
    page.next_frame()
    page.touch("touchEnd", mid[0], mid[1] - 150)
    page.until("the typed name was not taken", lambda s: s["name"] == NAME)
    if page.evaluate("getComputedStyle(document.getElementById('text-entry')).display") != "none":
        raise Failure("the text input stays up after the tap away")
    for _ in range(300):
        stored = stored_save(page)
        if stored and json.loads(stored).get("PlayerName") == NAME:
            break
        page.next_frame()
    else:
        raise Failure("IndexedDB does not hold the typed name")
    page.navigate("?report=1")
    page.wait_for("menu line after the reload", LOAD_TIMEOUT, is_menu)
    name = page.state()["name"]
    if name != NAME:
        raise Failure("after a reload the name is %r, %r was typed" % (name, NAME))


def second_tab(devtools, page, address):
    """A second tab of the page starts no second game on the save: it says, in the player's
    language, that the game is open elsewhere, while the first tab plays on and keeps saving.
    Its button then takes the game over: the first tab writes, lets go and says the game carries
    on elsewhere, and the second reloads and reads the first tab's last progress."""
    second = Page(devtools)
    second.address = address
    second.navigate("?report=1")
    notice_text = """(function (id) {
        const t = document.getElementById(id);
        return t && t.offsetParent !== null ? t.textContent : null;
    })('%s')"""
    notice = None
    for _ in range(LOAD_TIMEOUT * 20):
        notice = second.evaluate(notice_text % "splashdash-save-notice-text")
        if notice:
            break
        second.next_frame()
    if not notice or "already open in another window or tab" not in notice:
        raise Failure("the second tab says %r instead of that the game is open elsewhere" % notice)
    if second.evaluate("!!document.getElementById('splashdash-take-over')") is not True:
        raise Failure("the second tab offers no way to take the game over")
    if any(is_menu(e) for e in second.report):
        raise Failure("the second tab started a game of its own")

    # The first tab keeps saving: its vibration switch, turned, reaches IndexedDB.
    page.send("Page.bringToFront")
    settings = page.until("no settings button on the menu", lambda s: s["settingsButton"])["settingsButton"]
    page.tap(settings)
    previous = [None]

    def resting(state):
        rect = state["vibrateButton"]
        still = bool(rect) and rect == previous[0] and rect[0] >= 0
        previous[0] = rect
        return still
    turned = not page.until("the settings panel did not open", resting)["vibrateOff"]
    page.tap(page.state()["vibrateButton"])
    page.until("the vibration switch did not turn", lambda s: s["vibrateOff"] == turned)
    for _ in range(300):
        stored = stored_save(page)
        if stored and json.loads(stored).get("VibrateOff") == turned:
            break
        page.next_frame()
    else:
        raise Failure("with a second tab open the first tab's save no longer reaches IndexedDB")

    # The take-over: the second tab's own reload is a new document, read afresh.
    second.context, second._seen = None, 0
    second.report.clear()
    second.send("Page.bringToFront")
    second.evaluate("document.getElementById('splashdash-take-over').click()")
    second.wait_for("menu line after the take-over", LOAD_TIMEOUT, is_menu)
    taken = second.state()
    if taken["vibrateOff"] != turned:
        raise Failure("the tab that took over reads vibrateOff %s, the first tab last saved %s" % (taken["vibrateOff"], turned))
    handed = page.evaluate(notice_text % "splashdash-save-notice-text")
    if not handed or "carries on in another window or tab" not in handed:
        raise Failure("the first tab says %r after the take-over" % handed)
    print("web: a second tab was told %r; the first kept saving, then handed over" % notice, flush=True)
    second.send("Page.close")


def challenge_code(track, track_level, seed, race, place, tenths, name):
    """A challenge code as the game makes one (the format is the game's; see game/ChallengeCode.h)."""
    digits = "0123456789abcdefghijklmnopqrstuvwxyz"
    seed36 = ""
    while True:
        seed36, seed = digits[seed % 36] + seed36, seed // 36
        if seed == 0:
            break
    body = "1.%d.%d.%s.%d.%d.%s." % (track, track_level, seed36, race, place, tenths)
    total, weight = 0, 1
    for byte in (body + name).encode("utf-8"):
        total, weight = (total + weight * byte) % 37, (weight * 2) % 37
    return body + (digits + "_")[total] + "." + name


def challenge_link(page):
    """A link with a friend's race: the page builds that race's level whatever it drew itself,
    plays it, and leaves the stored progress as it was."""
    page.navigate("?dump-level=1&report=1&seed=4")
    sender = page.wait_for("the sender's level line", LOAD_TIMEOUT, lambda e: e.get("event") == "level")
    menu = page.wait_for("the sender's menu line", LOAD_TIMEOUT, is_menu)
    before = json.loads(stored_save(page) or "{}")
    code = challenge_code(menu["trackLevelActual"], menu["trackLevel"], sender["levelSeed"], 1, 3, 612, "Zoë")
    page.navigate("?dump-level=1&report=1&autoplay=1&races=1&seed=77&challenge=" + urllib.parse.quote(code, safe=""))
    level = page.wait_for("the challenge's level line", LOAD_TIMEOUT, lambda e: e.get("event") == "level")
    if level["levelSeed"] != sender["levelSeed"] or level["items"] != sender["items"]:
        raise Failure("the challenge built another level: seed %s, %d items (the sender's: seed %s, %d items)" %
                      (level["levelSeed"], len(level["items"]), sender["levelSeed"], len(sender["items"])))
    page.wait_for("race_start of the challenge", LOAD_TIMEOUT, lambda e: e.get("event") == "race_start")
    end = page.wait_for("race_end of the challenge", RACES_TIMEOUT, lambda e: e.get("event") == "race_end")
    if not end.get("challenge", "").startswith(code[:code.index(".", 6)]):
        raise Failure("the challenge race's own code %r is not the sender's race %r" % (end.get("challenge"), code))
    page.wait_console("splashdash: save stored", 60)
    after = json.loads(stored_save(page) or "{}")
    kept = {k: (before.get(k), after.get(k)) for k in ("TrackLevel", "RaceLevel") if before.get(k) != after.get(k)}
    if kept or after.get("TotalPlays", 0) != before.get("TotalPlays", 0) + 1:
        raise Failure("a challenge race changed the progress %s or not only the play count (%s then %s)" %
                      (kept, before.get("TotalPlays"), after.get("TotalPlays")))
    print("web: challenge %s built the sender's %d items and left the progress %s" %
          (code, len(level["items"]), {k: after.get(k) for k in ("TrackLevel", "RaceLevel", "TotalPlays")}), flush=True)


def insets_keep_controls_clear(page):
    """A notched phone's insets (48 px top, 34 px bottom) reach the game: the menu's controls sit
    below the notch and above the home bar."""
    page.send("Emulation.setSafeAreaInsetsOverride", {"insets": {"top": 48, "bottom": 34}})
    try:
        page.navigate("?report=1")
        page.wait_for("menu line with insets", LOAD_TIMEOUT, is_menu)
        state = page.until("the menu is not up", lambda s: s["startButton"] and s["settingsButton"] and s["nameField"])
        scale = page.canvas_scale()
        top, bottom = 48 * scale, (960 - 34) * scale
        for control in ("settingsButton", "nameField", "startButton"):
            x, y, w, h = state[control]
            if y < top - 0.5 or y + h > bottom + 0.5:
                raise Failure("with a notch's insets the %s [%.1f, %.1f, %.1f, %.1f] reaches outside %.0f..%.0f"
                              % (control, x, y, w, h, top, bottom))
    finally:
        page.send("Emulation.setSafeAreaInsetsOverride", {"insets": {}})


WAKE_HELD = "window.splashdashWakeLocks.some(lock => !lock.released)"


def wake_lock_follows_the_race(page):
    """The screen wake lock is held while the race runs and let go while it is paused."""
    def until_lock(held, what):
        for _ in range(240):
            if page.evaluate(WAKE_HELD) == held:
                return
            page.next_frame()
        raise Failure(what)
    until_lock(True, "no screen wake lock is held while the race runs")
    page.evaluate("history.back()")  # the back key pauses
    page.until("back did not pause the race", lambda s: s["paused"])
    until_lock(False, "the screen wake lock is still held with the race paused")
    page.evaluate("history.back()")
    page.until("back did not resume the race", lambda s: not s["paused"])
    until_lock(True, "the resumed race holds no screen wake lock")


def sideways_pauses(page):
    """A phone turned sideways mid-race: the page covers the game and the race pauses."""
    if page.state()["paused"]:
        raise Failure("the race was paused before the phone turned")
    page.send("Emulation.setDeviceMetricsOverride", {"width": 844, "height": 390, "deviceScaleFactor": 1, "mobile": True,
                                                     "screenOrientation": {"type": "landscapePrimary", "angle": 90}})
    try:
        page.until("turned sideways, the race runs on", lambda s: s["paused"], frames=120)
        if page.evaluate("getComputedStyle(document.getElementById('turn')).display") == "none":
            raise Failure("turned sideways, the page does not ask to turn the phone upright")
        for _ in range(120):
            if not page.evaluate(WAKE_HELD):
                break
            page.next_frame()
        else:
            raise Failure("turned sideways and paused, the screen wake lock is still held")
    finally:
        page.send("Emulation.setDeviceMetricsOverride", {"width": 540, "height": 960, "deviceScaleFactor": 1, "mobile": True,
                                                         "screenOrientation": {"type": "portraitPrimary", "angle": 0}})


def release_files(release):
    """The files a release's worker keeps (all it serves but the worker itself and its listing)."""
    return set(release["files"])


def kept_by_worker(page):
    """{cache name: [file names]} of the page's origin."""
    return page.evaluate("""caches.keys().then(names => Promise.all(names.map(name =>
        caches.open(name).then(c => c.keys()).then(keys => [name, keys.map(r => new URL(r.url).pathname.slice(1))]))))
        .then(pairs => Object.fromEntries(pairs))""")


def loaded_files(page):
    """The release files this document loaded (index.html and what it named)."""
    names = page.evaluate("performance.getEntriesByType('resource').map(e => new URL(e.name).pathname.slice(1))")
    return {"index.html"} | {n for n in names if n and n != "sw.js"}


def installable_and_kept(page, release):
    """Chromium finds the page installable, and the worker keeps every file of the release."""
    errors = page.send("Page.getInstallabilityErrors")["installabilityErrors"]
    if errors:
        raise Failure("Chromium finds the page not installable: %s" % json.dumps(errors))
    manifest = page.send("Page.getAppManifest")
    parsed = json.loads(manifest.get("data") or "{}")
    if manifest.get("errors") or parsed.get("orientation") != "portrait" or parsed.get("display") != "fullscreen":
        raise Failure("the manifest: %s, errors %s" % (manifest.get("data"), manifest.get("errors")))
    purposes = sorted(icon.get("purpose", "any") for icon in parsed.get("icons", []))
    if purposes != ["any", "any", "maskable"]:
        raise Failure("the manifest's icons: %s" % parsed.get("icons"))
    want = "splashdash-%s-%s" % (release["versionName"], release["id"])
    kept = {}
    for _ in range(600):
        kept = kept_by_worker(page)
        if set(kept.get(want, [])) == release_files(release):
            break
        page.next_frame()
    else:
        raise Failure("the worker's caches %s do not hold the release's files %s" % (kept, sorted(release_files(release))))
    mixed = loaded_files(page) - release_files(release)
    if mixed:
        raise Failure("the page loaded files of no release: %s" % sorted(mixed))


def offline_plays(page, server):
    """With the network off and the server stopped, a reload reaches the menu and START starts."""
    server.stop()
    page.send("Network.enable")
    page.send("Network.emulateNetworkConditions", {"offline": True, "latency": 0, "downloadThroughput": -1,
                                                   "uploadThroughput": -1})
    try:
        page.navigate("?report=1")
        page.wait_for("menu line offline", LOAD_TIMEOUT, is_menu)
        start = page.until("START did not show offline", lambda s: s["startButton"], frames=600)["startButton"]
        page.tap(start)
        page.wait_for("race_start offline", 60, lambda e: e.get("event") == "race_start")
    finally:
        page.send("Network.emulateNetworkConditions", {"offline": False, "latency": 0, "downloadThroughput": -1,
                                                       "uploadThroughput": -1})
        page.send("Network.disable")


def next_release_taken(page, server, first, second):
    """The host now serves a second release: the next start runs it whole, the save kept."""
    page.navigate("?report=1")
    before = page.wait_for("menu line before the new release", LOAD_TIMEOUT, is_menu)
    saved = stored_save(page)
    if not saved:
        raise Failure("no save in IndexedDB before the new release")
    server.start(second["dir"])
    page.navigate("?report=1")
    menu = page.wait_for("menu line after the new release", LOAD_TIMEOUT, is_menu)
    running = page.evaluate("window.splashdashRelease.id")
    if running != second["id"]:
        raise Failure("the start after a new release runs release %s, not the new %s" % (running, second["id"]))
    loaded = loaded_files(page)
    if not loaded <= release_files(second) or second["script"] not in loaded:
        raise Failure("the page of the new release loaded %s; the release has %s" % (sorted(loaded), sorted(release_files(second))))
    if stored_save(page) != saved or (menu["totalPlays"], menu["trackLevel"]) != (before["totalPlays"], before["trackLevel"]):
        raise Failure("the save did not come through the new release: %s before, %s after" % (saved, stored_save(page)))
    want = "splashdash-%s-%s" % (second["versionName"], second["id"])
    for _ in range(300):
        kept = kept_by_worker(page)
        if list(kept) == [want]:
            break
        page.next_frame()
    else:
        raise Failure("once the new release runs, the caches are %s (want only %s)" % (list(kept), want))
    print("web: release %s, then %s at the next start; the save kept" % (first["id"], second["id"]), flush=True)


def german_loading_text(devtools, address):
    """With German as the browser's language the page's own texts are German."""
    page = Page(devtools)
    page.address = address
    try:
        agent = devtools.send("Browser.getVersion")["userAgent"]
        page.send("Emulation.setUserAgentOverride", {"userAgent": agent, "acceptLanguage": "de-DE,de"})
        page.navigate("?report=1")
        # The texts are the page's own, there before the game (which another tab may hold).
        for _ in range(LOAD_TIMEOUT * 20):
            if page.evaluate("!!window.splashdashRelease && document.readyState !== 'loading'"):
                break
            page.next_frame()
        german = json.loads((ROOT / "data" / "strings" / "de.json").read_text(encoding="utf-8"))
        got = page.evaluate("[document.documentElement.lang, document.getElementById('status').textContent,"
                            " document.getElementById('turn').textContent]")
        want = ["de", german["PageLoading"], german["PageTurnUpright"]]
        if got != want:
            raise Failure("in German the page shows %s, want %s" % (got, want))
    finally:
        page.close()


def failure_text(page, frames):
    """The page's failure text once it shows (None if it never does within `frames`)."""
    for _ in range(frames):
        shown = page.evaluate("""(function () {
            const l = document.getElementById('loading');
            return l && l.classList.contains('failed') && getComputedStyle(l).display !== 'none'
                ? document.getElementById('status').textContent : null;
        })()""")
        if shown:
            return shown
        page.next_frame()
    return None


def failed_start_says_so(page):
    """A start-up the game refuses (here a link with a bad option) shows the page's failure text
    instead of a blank page; the next start plays again."""
    page.navigate("?seed=banana")
    english = json.loads((ROOT / "data" / "strings" / "en.json").read_text(encoding="utf-8"))
    shown = failure_text(page, LOAD_TIMEOUT * 20)
    if shown != english["PageStartFailed"]:
        raise Failure("a start-up that failed shows %r" % shown)
    page.navigate("?report=1")
    page.wait_for("menu line after the failed start", LOAD_TIMEOUT, is_menu)


REFUSE_WEBGL2 = """
HTMLCanvasElement.prototype.getContext = (function (get) {
    return function (type, attributes) { return /webgl2/i.test(type) ? null : get.call(this, type, attributes); };
})(HTMLCanvasElement.prototype.getContext);
"""


def no_webgl2_message(devtools, address, out):
    """A browser that refuses WebGL 2: the page says so in the player's language, and the game
    never loads."""
    page = Page(devtools)
    page.address = address
    try:
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": REFUSE_WEBGL2})
        page.navigate("?report=1")
        english = json.loads((ROOT / "data" / "strings" / "en.json").read_text(encoding="utf-8"))
        shown = failure_text(page, 600)
        if shown != english["PageNoWebGL2"]:
            raise Failure("with WebGL 2 refused the page shows %r" % shown)
        if page.evaluate("document.querySelectorAll('script[src]').length"):
            raise Failure("with WebGL 2 refused the page still loads the game")
        page.screenshot(out / "no-webgl2.png")
    finally:
        page.close()


def bench(devtools, address, scale):
    page = Page(devtools, scale)
    page.address = address
    page.navigate("?autoplay=1&bench=600&seed=3")
    line = page.wait_for("render_bench line", RACES_TIMEOUT, lambda e: e.get("event") == "render_bench")
    fps = 1000.0 / line["medianMs"] if line["medianMs"] > 0 else 0
    print("web: render_bench at pixel ratio %s: %s (%.0f fps from the median frame)" %
          (scale, json.dumps({k: v for k, v in line.items() if k != "_ts"}), fps), flush=True)


class Server:
    """serve.py on 127.0.0.1, started again on the same port (the same origin, so the same
    worker and saves) with another release, or stopped to take the network away."""

    def __init__(self):
        self.process = None
        self.port = 0

    def start(self, folder):
        self.stop()
        self.process = subprocess.Popen([sys.executable, str(ROOT / "web" / "serve.py"), str(folder), "--port", str(self.port)],
                                        stdout=subprocess.PIPE, text=True)
        address = self.process.stdout.readline().strip()
        if not address.startswith("http://127.0.0.1:"):
            raise Failure("the page server did not start")
        self.port = int(address.rsplit(":", 1)[1].rstrip("/"))
        return address

    def stop(self):
        if self.process:
            self.process.terminate()
            self.process.wait()
            self.process = None


def read_release(folder):
    listing = json.loads((folder / "release.json").read_text())
    script = [n for n in listing["files"] if n.startswith("splashdash.") and n.endswith(".js")]
    listing["files"] = {n: v for n, v in listing["files"].items() if n != "sw.js"}
    return dict(listing, dir=folder, script=script[0] if script else "")


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    first, second = read_release(pathlib.Path(sys.argv[1])), read_release(pathlib.Path(sys.argv[2]))
    out = pathlib.Path(sys.argv[3])
    out.mkdir(parents=True, exist_ok=True)
    profile = pathlib.Path(tempfile.mkdtemp(prefix="splashdash-chromium-"))
    server = Server()
    devtools = None
    try:
        address = server.start(first["dir"])
        devtools = DevTools(profile)
        page = Page(devtools)
        page.address = address
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": VIBRATE_SPY})
        page.send("Browser.grantPermissions", {"permissions": ["wakeLockScreen"], "origin": address.rstrip("/")})
        # The pause checks run in the race's first seconds: a runner nobody steers may fly off the
        # road at its first trampoline, and the race would end under them.
        steps = [("insets: a notched phone's insets keep the menu's controls clear of the notch",
                  lambda: insets_keep_controls_clear(page)),
                 ("touch: START starts the race and unlocks the sound", lambda: play_by_touch(page, out)),
                 ("wake: the screen is kept awake in the race, not while it is paused", lambda: wake_lock_follows_the_race(page)),
                 ("hidden: the page going to the background pauses the race and stores the save",
                  lambda: hidden_pauses_and_saves(page)),
                 ("back: the browser's back is the back key and the page stays", lambda: back_is_the_back_key(page)),
                 ("drag: a drag steers and the race is drawn", lambda: drag_steers_and_draws(page, out)),
                 ("sideways: a phone turned sideways pauses the race", lambda: sideways_pauses(page)),
                 ("install: installable, every file of the release kept by its worker",
                  lambda: installable_and_kept(page, first)),
                 ("offline: with no network a reload reaches the menu and START starts a race",
                  lambda: offline_plays(page, server)),
                 ("update: a new release is taken whole at the next start, the save kept",
                  lambda: next_release_taken(page, server, first, second))]
        last = {}
        steps.append(("autoplay: two races end as check_races expects", lambda: last.update(play_autoplay(page, out))))
        steps.append(("reload: the saved progress is read back", lambda: reload_reads_back(page, last)))
        steps.append(("menu-back: back on the bare menu, the game plays on and START still answers", lambda: back_on_the_menu_plays_on(page)))
        steps.append(("vibration: the switch gives a pulse only when turned on", lambda: vibration_switch(page)))
        steps.append(("name: typed in the page's input, kept over a reload", lambda: name_field(page)))
        steps.append(("failure: a start-up that fails says so", lambda: failed_start_says_so(page)))
        steps.append(("german: the page's own texts in the browser's language", lambda: german_loading_text(devtools, address)))
        steps.append(("webgl: without WebGL 2 the page says so and loads no game",
                      lambda: no_webgl2_message(devtools, address, out)))
        steps.append(("second tab: told the game is open elsewhere, the first keeps saving, then hands over",
                      lambda: second_tab(devtools, page, address)))
        steps.append(("challenge: a link with a friend's race plays that race beside the progress",
                      lambda: challenge_link(page)))
        if "--bench" in sys.argv:
            steps.append(("bench at 540x960", lambda: bench(devtools, address, 1)))
            steps.append(("bench at pixel ratio 3", lambda: bench(devtools, address, 3)))
        # --only KEY,KEY runs only the steps of those keys (the word before a step's colon).
        if "--only" in sys.argv:
            keys = sys.argv[sys.argv.index("--only") + 1].split(",")
            steps = [(name, step) for name, step in steps if name.split(":")[0] in keys]
        passed = failed = 0
        for name, step in steps:
            began = time.monotonic()
            try:
                step()
                passed += 1
                print("ok: %s (%.1f s)" % (name, time.monotonic() - began), flush=True)
            except Failure as e:
                failed += 1
                print("FAILED: %s\n  %s" % (name, e), flush=True)
                break
        print("browser: %d passed, %d failed" % (passed, failed))
        return 0 if failed == 0 and passed == len(steps) else 1
    except Failure as e:
        print("FAILED: " + str(e))
        return 1
    finally:
        if devtools:
            devtools.stop()
        server.stop()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
