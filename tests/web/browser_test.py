#!/usr/bin/env python3
"""Plays the web build in a real headless Chromium, driven through the DevTools protocol (over
--remote-debugging-pipe), in a 540x960 phone viewport with touch:

1. the menu line arrives; a touch tap on START starts the race (race_start); a touch drag
   steers (the player's offset across the road changes); a screenshot of the race is not blank;
2. an autoplayed two-race run (in a 360x640 viewport) ends with race_end lines that check_races.py accepts, against
   the save as stored in IndexedDB;
3. after a reload the saved progress is read back (the menu line shows the plays).

usage: browser_test.py PAGE_DIR OUT_DIR [--bench]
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
        target = devtools.send("Target.createTarget", {"url": "about:blank"})["targetId"]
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
            if self.context is None and context.get("auxData", {}).get("isDefault") and context.get("origin", "").startswith("http"):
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
    page.wait_console("splashdash: save stored", 60)
    save = stored_save(page)
    if not save:
        raise Failure("no save.json in IndexedDB after the races")
    (out / "save.json").write_text(save)
    lines = "".join(json.dumps({k: v for k, v in e.items() if k != "_ts"}) + "\n"
                    for e in page.report if e.get("event") in ("menu", "race_start", "race_end"))
    (out / "report.txt").write_text(lines)
    check = subprocess.run([sys.executable, str(CHECK_RACES), "2", str(out / "save.json")], input=lines, text=True,
                           capture_output=True)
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


def bench(devtools, address, scale):
    page = Page(devtools, scale)
    page.address = address
    page.navigate("?autoplay=1&bench=600&seed=3")
    line = page.wait_for("render_bench line", RACES_TIMEOUT, lambda e: e.get("event") == "render_bench")
    fps = 1000.0 / line["medianMs"] if line["medianMs"] > 0 else 0
    print("web: render_bench at pixel ratio %s: %s (%.0f fps from the median frame)" %
          (scale, json.dumps({k: v for k, v in line.items() if k != "_ts"}), fps), flush=True)


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    page_dir, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    profile = pathlib.Path(tempfile.mkdtemp(prefix="splashdash-chromium-"))
    server = subprocess.Popen([sys.executable, str(ROOT / "web" / "serve.py"), str(page_dir), "--port", "0"],
                              stdout=subprocess.PIPE, text=True)
    devtools = None
    try:
        address = server.stdout.readline().strip()
        if not address.startswith("http://127.0.0.1:"):
            raise Failure("the page server did not start")
        devtools = DevTools(profile)
        page = Page(devtools)
        page.address = address
        steps = [("touch: START starts the race, a drag steers, the race is drawn", lambda: play_by_touch(page, out))]
        last = {}
        steps.append(("autoplay: two races end as check_races expects", lambda: last.update(play_autoplay(page, out))))
        steps.append(("reload: the saved progress is read back", lambda: reload_reads_back(page, last)))
        if "--bench" in sys.argv:
            steps.append(("bench at 540x960", lambda: bench(devtools, address, 1)))
            steps.append(("bench at pixel ratio 3", lambda: bench(devtools, address, 3)))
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
        server.terminate()
        server.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
