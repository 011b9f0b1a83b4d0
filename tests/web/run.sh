#!/usr/bin/env bash
# The browser test: builds the web release (scripts/web-build.sh; the dependencies come from the
# cache once built) and a second release of the same build (its script marked, so its files
# differ) for the update check, then plays them in headless Chromium with touch
# (browser_test.py). Its files (screenshots, report, stored save) land in build-web/test/. Pass
# --bench for the render figures. SPLASHDASH_WEB_TEST=0 switches it off, and it then says so.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if [ "${SPLASHDASH_WEB_TEST:-1}" = 0 ]; then
  echo "web: the browser test is SKIPPED: switched off by SPLASHDASH_WEB_TEST=0"
  exit 0
fi
release="$("$root/scripts/web-build.sh" "$root" | tail -n1)"
next="$root/build-web/test/next-release"
python3 "$root/web/make_release.py" "$root/build-web/page" "$root/build-web/icons" "$next" \
  --version-file "$root/version.properties" --strings "$root/data/strings" --label "the next release, for the update check"
python3 "$root/tests/web/browser_test.py" "$release" "$next" "$root/build-web/test" "$@"
