#!/usr/bin/env bash
# Builds Splashdash and runs every test CI runs.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
source "$root/scripts/setup.sh"
splashdash_install_packages
splashdash_build "$root"
export MESA_SHADER_CACHE_DISABLE=true
cd "$root/build"
ctest --output-on-failure -j "$(nproc)"
