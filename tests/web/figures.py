#!/usr/bin/env python3
"""The web build's download and smoothness figures, for page folders side by side in one run.

usage: tests/web/figures.py [--races N] LABEL=DIR[@SERVE_PY] [LABEL=DIR[@SERVE_PY] ...]

DIR is a web release (build-web/release), served by this tree's web/serve.py; an older build's
page folder can be given with the serve.py of its own tree after an @. For each, in headless
Chromium (412x915 at a pixel ratio of 2.625, a modest phone):
  bytes        each file as built, gzipped (-9) and brotli-compressed (quality 11), and the sum
  menu s       from the navigation to the game's menu line on an emulated 1.6 Mbit/s link with
               150 ms of latency (DevTools' Network.emulateNetworkConditions, cache off); with the
               time the last file arrived, the time the game was ready (files in, compiled) and
               when the loading bar passed each quarter
  frames       the frames lines of an autoplayed run of N races (seed 3; 5 unless given, none with 0)
  heap MB      the memory line 30 s into the first race and the page's wasm memory after the last

Brotli comes from Debian's python3-brotli: run it with /usr/bin/python3. The servers and browsers
it starts are stopped by their own process ids.
"""
import argparse
import gzip
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import browser_test  # noqa: E402  (the DevTools pipe and the page's console)

try:
    import brotli
except ImportError:
    brotli = None

LINK_BYTES_PER_SECOND = 1.6e6 / 8
LINK_LATENCY_MS = 150
WIDTH, HEIGHT, RATIO = 412, 915, 2.625


def file_sizes(page_dir):
    rows = []
    for path in sorted(pathlib.Path(page_dir).iterdir()):
        # The release's own compressed copies are measured here from the file they copy.
        if not path.is_file() or path.suffix in (".gz", ".br"):
            continue
        data = path.read_bytes()
        br = len(brotli.compress(data, quality=11)) if brotli else None
        rows.append((path.name, len(data), len(gzip.compress(data, 9)), br))
    return rows


class Server:
    def __init__(self, page_dir, serve_py):
        self.process = subprocess.Popen([sys.executable, str(serve_py), str(page_dir), "--port", "0"],
                                        stdout=subprocess.PIPE, text=True)
        self.address = self.process.stdout.readline().strip()
        if not self.address.startswith("http://127.0.0.1:"):
            raise browser_test.Failure("the page server did not start")

    def stop(self):
        self.process.terminate()
        self.process.wait()


def page_to_menu(devtools, address):
    page = browser_test.Page(devtools, RATIO, WIDTH, HEIGHT)
    page.address = address
    page.send("Network.enable")
    page.send("Network.setCacheDisabled", {"cacheDisabled": True})
    page.send("Network.emulateNetworkConditions", {"offline": False, "latency": LINK_LATENCY_MS,
                                                  "downloadThroughput": LINK_BYTES_PER_SECOND,
                                                  "uploadThroughput": LINK_BYTES_PER_SECOND})
    page.navigate("?report=1")
    started = time.monotonic()
    # The loading bar, sampled as the files come in (how full it is, and when).
    bar = []
    while not any(e.get("event") == "menu" for e in page.report):
        if time.monotonic() - started > browser_test.LOAD_TIMEOUT:
            raise browser_test.Failure("no menu line within %d s" % browser_test.LOAD_TIMEOUT)
        page._pump(time.monotonic() + 0.5)
        width = page.evaluate("(document.querySelector('#bar > div') || {style: {}}).style.width || ''")
        if width and (not bar or bar[-1][1] != width):
            bar.append((round(time.monotonic() - started, 1), width))
    menu = time.monotonic() - started
    timing = page.evaluate("""(() => {
        const files = performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'));
        return {lastFile: Math.max(...files.map(f => f.responseEnd)) / 1000,
                sent: files.reduce((n, f) => n + (f.transferSize || 0), 0),
                ready: (Module.splashdashReadyAt || 0) / 1000};
    })()""")
    page.send("Network.emulateNetworkConditions", {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    timing["bar"] = bar
    # One running game per origin: the autoplayed run's tab would be told the game is open here.
    page.send("Page.close")
    return menu, timing


def bar_marks(bar):
    """When the bar first reached a quarter, half, three quarters and all of its width."""
    marks = []
    for share in (25, 50, 75, 100):
        at = next((t for t, width in bar if float(width.rstrip("%")) >= share), None)
        marks.append("%d%% at %s" % (share, "%.1f s" % at if at is not None else "never"))
    return ", ".join(marks)


def autoplay(devtools, address, races):
    page = browser_test.Page(devtools, RATIO, WIDTH, HEIGHT)
    page.address = address
    page.navigate("?autoplay=1&report=1&seed=3&races=%d" % races)
    ends = 0
    while ends < races:
        page.wait_for("race_end line", browser_test.RACES_TIMEOUT, lambda e: e.get("event") == "race_end")
        ends += 1
    page.wait_for("frames line", 60, lambda e: e.get("event") == "frames")
    frames = [e for e in page.report if e.get("event") == "frames"]
    memory = [e for e in page.report if e.get("event") == "memory"]
    heap = page.evaluate("HEAP8.length / 1048576")
    return frames, memory, heap


def measure(label, page_dir, serve_py, races):
    print("== %s (%s)" % (label, page_dir), flush=True)
    total = [0, 0, 0]
    for name, raw, gz, br in file_sizes(page_dir):
        print("bytes %-24s %9d  gzip %8d  brotli %s" % (name, raw, gz, br), flush=True)
        total = [total[0] + raw, total[1] + gz, total[2] + (br or 0)]
    print("bytes %-24s %9d  gzip %8d  brotli %d" % ("total", *total), flush=True)
    profile = pathlib.Path(tempfile.mkdtemp(prefix="splashdash-figures-"))
    server = Server(page_dir, serve_py)
    devtools = None
    try:
        devtools = browser_test.DevTools(profile)
        menu, timing = page_to_menu(devtools, server.address)
        print("menu %.2f s on 1.6 Mbit/s + 150 ms (last file in at %.2f s, %d bytes as sent; game ready at %.2f s)" %
              (menu, timing["lastFile"], timing["sent"], timing["ready"]), flush=True)
        print("loading bar: %s" % bar_marks(timing["bar"]), flush=True)
        if races < 1:
            return
        frames, memory, heap = autoplay(devtools, server.address, races)
        for f in frames:
            print("frames race %s: median %.1f ms, p95 %.1f, p99 %.1f, longest %.1f, %d of %d over twice the median %s" %
                  (f["race"], f["medianMs"], f["p95Ms"], f["p99Ms"], f["longestMs"], f["overTwiceMedian"], f["frames"],
                   f.get("longest")), flush=True)
        for m in memory:
            print("memory 30 s into the first race: %s" % json.dumps({k: v for k, v in m.items() if k != "_ts"}), flush=True)
        print("heap %.1f MB of wasm memory after %d races" % (heap, races), flush=True)
    finally:
        if devtools:
            devtools.stop()
        server.stop()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--races", type=int, default=5)
    parser.add_argument("pages", nargs="+", metavar="LABEL=DIR[@SERVE_PY]")
    args = parser.parse_args()
    if not brotli:
        print("figures: no brotli module (apt-get install python3-brotli; run with /usr/bin/python3)", file=sys.stderr)
    for entry in args.pages:
        label, _, where = entry.partition("=")
        page_dir, _, serve_py = where.partition("@")
        measure(label, page_dir, serve_py or browser_test.ROOT / "web" / "serve.py", args.races)
    return 0


if __name__ == "__main__":
    sys.exit(main())
