#!/usr/bin/env bash
# Plays one autoplayed race in the game's window under Xvfb, with SDL's disk audio driver
# writing what the device would have played, and checks that recording for clipped samples and
# clicks (tests/tools/check_audio.py). Runs in real time (about 100 s), so it is not part of
# test.sh; the headless capture of the same mixer is (ctest game_race_audio).
# Usage: scripts/check-window-audio.sh [BUILD_DIR] [SEED]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
seed="${2:-3}"
out="$(mktemp -d)"
xpid=""
cleanup() {
    if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi
    rm -rf "$out"
}
trap cleanup EXIT

source "$root/scripts/setup.sh"
start_private_xvfb check-window-audio "$out"

DISPLAY="$private_display" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/race.raw" \
    "$build/apps/splashdash" --autoplay --races 1 --seed "$seed" --save-dir "$out/save" >&2
python3 "$root/tests/tools/check_audio.py" --raw 44100 2 "$out/race.raw"
