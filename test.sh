#!/usr/bin/env bash
# Builds Splashdash and runs every test CI runs: the unit and scene tests, the game through its
# command line, and a soak of autoplayed races under AddressSanitizer and UBSan.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
source "$root/scripts/setup.sh"
splashdash_install_packages

# The sanitized game for the soak and the fuzz targets (headless only, its own build folder),
# built with clang so the code stays portable to the Android and web toolchains, clang too.
splashdash_configure sanitized
splashdash_build_preset sanitized

splashdash_build "$root" -DSPLASHDASH_SOAK_BINARY="$root/build-asan/apps/splashdash"
"$root/scripts/cross-race.sh" arm64 "$root"
"$root/android/tools/check.sh" "$root"
"$root/tests/web/run.sh"  # the web build, played in headless Chromium
export MESA_SHADER_CACHE_DISABLE=true
cd "$root/build"
ctest --output-on-failure -j "$(nproc)"
ctest --test-dir "$root/build-asan" -L fuzz --output-on-failure -j "$(nproc)"
