#!/usr/bin/env bash
# The browser test: builds the web page (scripts/web-build.sh; the dependencies come from the
# cache once built) and plays it in headless Chromium with touch (browser_test.py). Its files
# (screenshot, report, stored save) land in build-web/test/. Pass --bench for the render figures.
# SPLASHDASH_WEB_TEST=0 switches it off, and it then says so.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if [ "${SPLASHDASH_WEB_TEST:-1}" = 0 ]; then
  echo "web: the browser test is SKIPPED: switched off by SPLASHDASH_WEB_TEST=0"
  exit 0
fi
page="$("$root/scripts/web-build.sh" "$root" | tail -n1)"
python3 "$root/tests/web/browser_test.py" "$page" "$root/build-web/test" "$@"
