#!/usr/bin/env bash
# Builds the web release: the dependencies first (cached, see web-deps.sh), then the game with
# Debian's emscripten into build-web/page/, then the static folder a host serves
# (web/make_release.py: hashed file names, precompressed copies, the offline worker).
#   scripts/web-build.sh [ROOT] [--release DIR]   the release goes to DIR (build-web/release/
#                                                 unless given); prints its folder on its last line
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
release=""
while [ $# -gt 0 ]; do
  case "$1" in
    --release) [ $# -ge 2 ] || { echo "--release needs a folder" >&2; exit 2; }; release="$2"; shift 2 ;;
    -*) echo "usage: scripts/web-build.sh [ROOT] [--release DIR]" >&2; exit 2 ;;
    *) root="$1"; shift ;;
  esac
done
release="${release:-$root/build-web/release}"
source "$here/setup.sh"
splashdash_install_packages "${SPLASHDASH_PACKAGES[@]}" "${SPLASHDASH_WEB_PACKAGES[@]}"
# emcc's optimising passes load Debian's acorn from its node module folder.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
deps="$("$here/web-deps.sh" | tail -n1)"
splashdash_configure web -DSPLASHDASH_WEB_DEPS="$deps"
splashdash_build_preset web
python3 "$root/web/make_release.py" "$root/build-web/page" "$root/build-web/icons" "$release" \
  --version-file "$root/version.properties" --strings "$root/data/strings" >&2
echo "$(cd "$release" && pwd)"
