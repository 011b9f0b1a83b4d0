#!/usr/bin/env bash
# Measures the windowed game's memory mid-race: plays seed 3 at 540x960 under Xvfb (Mesa's
# software GL standing in for a phone's GPU) with the bot and prints the report's memory line,
# written 30 s into the race: the resident total and the part in the GL driver's own mappings.
# Runs in real time (about 40 s), so it is not part of test.sh. Driver settings given in the
# environment apply to that run only (e.g. LP_NUM_THREADS=4, a phone's number of cores).
# Usage: scripts/measure-memory.sh [BUILD_DIR] [SEED]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
seed="${2:-3}"
out="$(mktemp -d)"
xpid=""
gpid=""
cleanup() {
    if [ -n "$gpid" ]; then kill "$gpid" 2>/dev/null || true; wait "$gpid" 2>/dev/null || true; fi
    if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi
    rm -rf "$out"
}
trap cleanup EXIT

source "$root/scripts/setup.sh"
start_private_xvfb measure-memory "$out"

DISPLAY="$private_display" SDL_AUDIODRIVER=dummy \
    "$build/apps/splashdash" --autoplay --races 1 --seed "$seed" --window 540x960 --report \
    --save-dir "$out/save" >"$out/report" 2>"$out/log" &
gpid=$!
# The menu, the countdown and 30 s of race: well under three minutes even on a loaded machine.
for _ in $(seq 1800); do
    if grep -qs '"event":"memory"' "$out/report"; then
        grep '"event":"memory"' "$out/report"
        exit 0
    fi
    kill -0 "$gpid" 2>/dev/null || break
    sleep 0.1
done
echo "measure-memory: no memory line (the game's log follows)" >&2
tail -20 "$out/log" >&2
exit 1
