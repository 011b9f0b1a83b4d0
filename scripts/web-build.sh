#!/usr/bin/env bash
# Builds the web page under build-web/page/ (splashdash.html, .js, .wasm, .data): the
# dependencies first (cached, see web-deps.sh), then the game with Debian's emscripten.
#   scripts/web-build.sh [ROOT]        prints the page folder on its last line
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="${1:-$(dirname "$here")}"
source "$here/setup.sh"
splashdash_install_packages "${SPLASHDASH_PACKAGES[@]}" "${SPLASHDASH_WEB_PACKAGES[@]}"
# emcc's optimising passes load Debian's acorn from its node module folder.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
deps="$("$here/web-deps.sh" | tail -n1)"
werror=OFF
[ -n "${CI:-}" ] && werror=ON
emcmake cmake -S "$root" -B "$root/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPLASHDASH_WERROR="$werror" \
  -DSPLASHDASH_WEB_DEPS="$deps" >&2
cmake --build "$root/build-web" -j "${SPLASHDASH_JOBS:-$(nproc)}" --target splashdash >&2
echo "$root/build-web/page"
