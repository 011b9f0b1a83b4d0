#!/usr/bin/env bash
# Runs one program on a display of its own: an Xvfb started for it (start_private_xvfb in
# setup.sh) and stopped by its own id after it. The program's exit status is the script's. ctest
# runs the render tests this way; perf-figures.py runs itself this way.
#   scripts/private-xvfb.sh PROGRAM [ARGS...]
set -euo pipefail
source "$(dirname "$0")/setup.sh"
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
env -u WAYLAND_DISPLAY DISPLAY="$private_display" SPLASHDASH_PRIVATE_DISPLAY="$private_display" "$@" || status=$?
exit "$status"
