#!/usr/bin/env bash
# Builds the headless game for ARM Linux with Debian's cross compiler (the libraries of that
# architecture through multiarch), plays seeded autoplayed races under qemu-user and checks the
# report against the native game's (build/apps/splashdash must be built).
#   scripts/cross-race.sh arm64|armhf [ROOT]
# arm64 is the phone's 64-bit CPU (test.sh runs it); armhf stands in for 32-bit armeabi-v7a.
# Installs the cross packages it needs, and fails when they cannot be installed.
set -euo pipefail
arch="${1:-}"
root="${2:-$(cd "$(dirname "$0")/.." && pwd)}"
case "$arch" in
  arm64) triple=aarch64-linux-gnu qemu=qemu-aarch64 ;;
  armhf) triple=arm-linux-gnueabihf qemu=qemu-arm ;;
  *) echo "usage: cross-race.sh arm64|armhf [ROOT]" >&2; exit 2 ;;
esac
races=2
seed=3
packages=("g++-$triple" qemu-user "libbullet-dev:$arch")

source "$root/scripts/setup.sh"
splashdash_install_packages "${packages[@]}"
native="$root/build/apps/splashdash"
[ -x "$native" ] || { echo "$arch race: the native game $native is not built" >&2; exit 1; }

build="$root/build-$arch"
splashdash_configure "$arch"
splashdash_build_preset "$arch"
# Linked as the phone's libmain.so is (cmake/PageAlignment.cmake): for 16 KB memory pages.
[ "$arch" != arm64 ] || python3 "$root/android/tools/check_page_alignment.py" "$build/apps/splashdash" >&2

out="$build/races"
rm -rf "$out"
mkdir -p "$out/native" "$out/$arch"
flags=(--headless --autoplay --races "$races" --report --seed "$seed")
"$native" "${flags[@]}" --save-dir "$out/native" >"$out/native/report.txt"
"$qemu" -L "/usr/$triple" "$build/apps/splashdash" "${flags[@]}" --save-dir "$out/$arch" >"$out/$arch/report.txt"
python3 "$root/tests/tools/check_races.py" "$races" "$out/native/save.json" <"$out/native/report.txt" >&2
python3 "$root/tests/tools/check_races.py" "$races" "$out/$arch/save.json" <"$out/$arch/report.txt" >&2
python3 "$root/tests/tools/compare_races.py" "$out/native/report.txt" "$out/$arch/report.txt"
echo "$arch race under qemu: passed ($races races, seed $seed)"
