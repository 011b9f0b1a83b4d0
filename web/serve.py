#!/usr/bin/env python3
"""Serves the built web page on 127.0.0.1 and prints its address on a line of its own.

Files go out gzipped to browsers that accept it (as a phone would get them from a real host),
and are revalidated on each load (Last-Modified), so a rebuilt page is picked up at once.
usage: serve.py PAGE_DIR [--port N]   (port 8080 unless given; 0 picks a free one)
"""
import argparse
import gzip
import http.server
import os
import sys

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json"}


class PageHandler(http.server.SimpleHTTPRequestHandler):
    gzipped = {}  # path -> (mtime, bytes)

    def log_message(self, format, *args):  # quiet: the page's address is the one line we print
        pass

    def do_GET(self):
        path = self.translate_path(self.path.split("?", 1)[0])
        if os.path.isdir(path):
            path = os.path.join(path, "splashdash.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return
        stat = os.stat(path)
        modified = self.date_time_string(int(stat.st_mtime))
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.end_headers()
            return
        body = open(path, "rb").read()
        encoding = None
        if "gzip" in self.headers.get("Accept-Encoding", ""):
            cached = self.gzipped.get(path)
            if not cached or cached[0] != stat.st_mtime:
                cached = (stat.st_mtime, gzip.compress(body, 9))
                self.gzipped[path] = cached
            body, encoding = cached[1], "gzip"
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", modified)
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser(description="Serve the Splashdash web page on 127.0.0.1")
    parser.add_argument("page_dir")
    parser.add_argument("--port", type=int, default=8080)
    a = parser.parse_args()
    if not 0 <= a.port <= 65535:
        parser.error("--port takes 0 to 65535")
    if not os.path.isfile(os.path.join(a.page_dir, "splashdash.html")):
        parser.error("no splashdash.html in " + a.page_dir + " (build the web target first)")
    handler = lambda *args, **kw: PageHandler(*args, directory=a.page_dir, **kw)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler)
    print("http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
