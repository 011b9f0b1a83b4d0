#!/usr/bin/env bash
# ./run.sh --web [--port N]: builds the web page and serves it on 127.0.0.1 (port 8080 unless
# given); the page's address is printed on a line of its own. Ctrl-C stops the server.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --port) [ $# -ge 2 ] || { echo "--port needs a number" >&2; exit 2; }; port="$2"; shift 2 ;;
    *) echo "usage: ./run.sh --web [--port N]" >&2; exit 2 ;;
  esac
done
page="$("$here/web-build.sh" | tail -n1)"
exec python3 "$(dirname "$here")/web/serve.py" "$page" --port "$port"
