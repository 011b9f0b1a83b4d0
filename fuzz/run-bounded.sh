#!/bin/sh
# One bounded fuzz run: replays every seed and regression, then fuzzes for RUNS inputs from a
# fresh working corpus (new finds stay in the build folder; seeds are never written).
#   run-bounded.sh FUZZER WORKDIR RUNS SEED...   (a seed is a file or a folder)
set -eu
fuzzer="$1" work="$2" runs="$3"
shift 3
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
for seed in "$@"; do
  if [ -d "$seed" ]; then
    find "$seed" -maxdepth 1 -type f -exec cp {} "$work/corpus/" \;
  elif [ -f "$seed" ]; then
    cp "$seed" "$work/corpus/"
  fi
done
# -runs bounds the work; -max_total_time only guards a very slow machine.
exec "$fuzzer" -seed=1 -runs="$runs" -max_total_time=300 -timeout=20 -rss_limit_mb=2048 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$work/corpus"
