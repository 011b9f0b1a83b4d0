#!/usr/bin/env bash
# Builds the headless game for 64-bit ARM Linux with Debian's cross compiler (the arm64
# libraries through multiarch), plays seeded autoplayed races under qemu-user and checks the
# report against the native game's (build/apps/splashdash must be built).
#   scripts/arm64-race.sh [ROOT]
# Prints a SKIP line and succeeds when the cross packages cannot be installed.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
races=2
seed=3
packages=(g++-aarch64-linux-gnu qemu-user libbullet-dev:arm64)

skip() { echo "SKIP arm64 race under qemu: $*"; exit 0; }

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

install_packages() {
  local missing=() p
  for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || skip "missing ${missing[*]}, and neither root nor sudo to install them"
    sudo=(sudo)
  fi
  echo "Installing the arm64 cross packages: ${missing[*]}" >&2
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${sudo[@]}" dpkg --add-architecture arm64 || skip "dpkg --add-architecture arm64 failed"
  fi
  "${sudo[@]}" apt-get update -qq >&2 || skip "apt-get update failed"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2 ||
    skip "apt-get install ${missing[*]} failed"
}

install_packages
native="$root/build/apps/splashdash"
[ -x "$native" ] || { echo "arm64 race: the native game $native is not built" >&2; exit 1; }

werror=OFF
[ -n "${CI:-}" ] && werror=ON
build="$root/build-arm64"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/scripts/aarch64-linux-gnu.cmake" \
  -DSPLASHDASH_APP=OFF -DSPLASHDASH_TESTS=OFF -DSPLASHDASH_WERROR="$werror" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$build" -j "$(nproc)" --target splashdash >&2

out="$build/races"
rm -rf "$out"
mkdir -p "$out/native" "$out/arm64"
flags=(--headless --autoplay --races "$races" --report --seed "$seed")
"$native" "${flags[@]}" --save-dir "$out/native" >"$out/native/report.txt"
qemu-aarch64 -L /usr/aarch64-linux-gnu "$build/apps/splashdash" "${flags[@]}" --save-dir "$out/arm64" \
  >"$out/arm64/report.txt"
python3 "$root/tests/tools/check_races.py" "$races" "$out/native/save.json" <"$out/native/report.txt" >&2
python3 "$root/tests/tools/check_races.py" "$races" "$out/arm64/save.json" <"$out/arm64/report.txt" >&2
python3 "$root/tests/tools/compare_races.py" "$out/native/report.txt" "$out/arm64/report.txt"
echo "arm64 race under qemu: passed ($races races, seed $seed)"
