#!/usr/bin/env bash
# Builds Splashdash and starts it; arguments go to the game (for example --headless --frames 600).
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
# ./run.sh --web [--port N]: the web release, built and served on 127.0.0.1; --release DIR
# writes it for a static host instead.
[ "${1:-}" = "--web" ] && { shift; exec "$root/scripts/web-run.sh" "$@"; }
source "$root/scripts/setup.sh"
splashdash_install_packages
splashdash_build "$root"
# Without a sound device SDL falls back to its dummy audio driver.
exec "$root/build/apps/splashdash" "$@"
