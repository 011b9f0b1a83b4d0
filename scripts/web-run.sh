#!/usr/bin/env bash
# ./run.sh --web [--port N]: builds the web release and serves it on 127.0.0.1 (port 8080 unless
# given); the page's address is printed on a line of its own. Ctrl-C stops the server.
# ./run.sh --web --release DIR: builds the release into DIR for a static host, serves nothing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
port=8080
release=""
usage="usage: ./run.sh --web [--port N] | ./run.sh --web --release DIR"
while [ $# -gt 0 ]; do
  case "$1" in
    --port) [ $# -ge 2 ] || { echo "--port needs a number" >&2; exit 2; }; port="$2"; shift 2 ;;
    --release) [ $# -ge 2 ] || { echo "--release needs a folder" >&2; exit 2; }; release="$2"; shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
if [ -n "$release" ]; then
  exec "$here/web-build.sh" --release "$release"
fi
page="$("$here/web-build.sh" | tail -n1)"
exec python3 "$(dirname "$here")/web/serve.py" "$page" --port "$port"
