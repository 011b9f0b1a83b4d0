#!/usr/bin/env python3
"""Serves the web release on 127.0.0.1 as a static host would, and prints its address on a line
of its own.

A file goes out as its precompressed .br or .gz copy to a browser that accepts that encoding,
with its MIME type (application/wasm for the game's code); names that carry a content hash may
be kept for a year, the rest (index.html, sw.js, the manifest) are revalidated on each load
(Last-Modified), so a new release is picked up at once. Only the release's own files are
served: nothing outside its folder, no listing.
usage: serve.py RELEASE_DIR [--port N] [--log FILE]   (port 8080 unless given; 0 picks a free
one; --log appends each request's path to FILE)
"""
import argparse
import http.server
import os
import re
import sys
import threading

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
         ".webmanifest": "application/manifest+json"}
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
ENCODINGS = ((".br", "br"), (".gz", "gzip"))


class ReleaseHandler(http.server.SimpleHTTPRequestHandler):
    log_file = None
    log_lock = threading.Lock()

    def log_message(self, format, *args):  # quiet: the page's address is the one line we print
        pass

    def do_GET(self):
        request_path = self.path.split("?", 1)[0].split("#", 1)[0]
        if self.log_file:
            with self.log_lock, open(self.log_file, "a") as log:
                log.write(request_path + "\n")
        path = self.translate_path(request_path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        name = os.path.basename(path)
        if not os.path.isfile(path) or name.endswith((".gz", ".br")):
            self.send_error(404)
            return
        accepted = [e.strip().split(";")[0] for e in self.headers.get("Accept-Encoding", "").split(",")]
        body_path, encoding = path, None
        for suffix, coding in ENCODINGS:
            if coding in accepted and os.path.isfile(path + suffix):
                body_path, encoding = path + suffix, coding
                break
        stat = os.stat(body_path)
        modified = self.date_time_string(int(stat.st_mtime))
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.end_headers()
            return
        with open(body_path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", modified)
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if HASHED.search(name) else "no-cache")
        self.end_headers()
        self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser(description="Serve the Splashdash web release on 127.0.0.1")
    parser.add_argument("release_dir")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--log")
    a = parser.parse_args()
    if not 0 <= a.port <= 65535:
        parser.error("--port takes 0 to 65535")
    if not os.path.isfile(os.path.join(a.release_dir, "index.html")):
        parser.error("no index.html in " + a.release_dir + " (build the web release first: scripts/web-build.sh)")
    ReleaseHandler.log_file = a.log
    handler = lambda *args, **kw: ReleaseHandler(*args, directory=a.release_dir, **kw)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler)
    print("http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
