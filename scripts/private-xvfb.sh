#!/usr/bin/env bash
# A display of one's own: an Xvfb on a display it picks itself, stopped by its own id.
#
# Sourced by the scripts that play the windowed game: `start_private_xvfb NAME FOLDER` starts it
# and sets `xpid` (the Xvfb's own id, for the caller's cleanup to stop) and `private_display`;
# NAME prefixes the error, FOLDER holds the display file.
#
# Run as a command, it runs one program on such a display and stops the Xvfb after it (ctest's
# render tests, perf-figures.py); the program's exit status is the script's:
#   scripts/private-xvfb.sh PROGRAM [ARGS...]
start_private_xvfb() {
    local name="$1" folder="$2"
    if ! command -v Xvfb >/dev/null 2>&1; then
        echo "$name: Xvfb is missing (scripts/setup.sh installs xvfb)" >&2
        return 1
    fi
    Xvfb -displayfd 3 -screen 0 1280x2048x24 -nolisten tcp 3>"$folder/display" 2>/dev/null &
    xpid=$!
    for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
    [ -s "$folder/display" ] || { echo "$name: Xvfb did not start" >&2; return 1; }
    private_display=":$(cat "$folder/display")"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    [ $# -gt 0 ] || { echo "usage: private-xvfb.sh PROGRAM [ARGS...]" >&2; exit 2; }
    folder="$(mktemp -d)"
    xpid=""
    stop_xvfb() {
        if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi
        rm -rf "$folder"
    }
    trap stop_xvfb EXIT
    start_private_xvfb private-xvfb "$folder"
    status=0
    env -u WAYLAND_DISPLAY DISPLAY="$private_display" "$@" || status=$?
    exit "$status"
fi
