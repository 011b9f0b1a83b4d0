#!/usr/bin/env bash
# Runs the fuzz targets for longer than test.sh does, keeping what they find between runs.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]    (default 600 s, every target)
# The corpus grows in build-asan/fuzz/long/NAME; crashes land in build-asan/fuzz/long/NAME-artifacts.
# A crash becomes a test case: copy it into fuzz/regressions/NAME/ with the fix.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/setup.sh"
splashdash_install_packages
seconds="${1:-600}"
[ $# -gt 0 ] && shift
build="$root/build-asan"
splashdash_configure sanitized
splashdash_build_preset sanitized
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(find "$build/fuzz" -maxdepth 1 -type f -executable -name 'fuzz_*' -printf '%f\n' | sort)
fi
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for t in "${targets[@]}"; do
  corpus="$build/fuzz/long/$t" artifacts="$build/fuzz/long/$t-artifacts"
  mkdir -p "$corpus" "$artifacts"
  # The seeds and regressions join the kept corpus (files named in fuzz/CMakeLists.txt).
  while read -r seed; do
    if [ -d "$seed" ]; then find "$seed" -maxdepth 1 -type f -exec cp -n {} "$corpus/" \;
    elif [ -f "$seed" ]; then cp -n "$seed" "$corpus/"; fi
  done < "$build/fuzz/$t.seeds"
  echo "== $t for ${seconds}s" >&2
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" 2>&1 | tail -n 20 >&2
done
