#!/usr/bin/env bash
# The scripts' one library, sourced by every script that installs, builds or opens a window:
#   splashdash_install_packages [PACKAGE...]   the missing Debian packages (waits out apt locks)
#   splashdash_configure PRESET [-DVAR=VALUE...] and splashdash_build_preset PRESET
#                                              a build of CMakePresets.json, with all cores
#   splashdash_build ROOT [-DVAR=VALUE...]     the desktop build (build/), as run.sh and test.sh use it
#   start_private_xvfb NAME FOLDER             a display of one's own (scripts/private-xvfb.sh)
# CI set in the environment turns warnings into errors (the presets read it).
set -euo pipefail
splashdash_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

SPLASHDASH_PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev libbullet-dev libglm-dev nlohmann-json3-dev libstb-dev
  fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
  libgles-dev libegl-dev libgl1-mesa-dri xvfb xauth python3
)

# The web build and its browser test (scripts/web-build.sh, tests/web/).
SPLASHDASH_WEB_PACKAGES=(emscripten nodejs node-terser chromium fonttools dpkg-dev brotli)

# Installs the given packages that are missing (the build's own list when none are given); a
# package of another architecture (libbullet-dev:arm64) adds that architecture to dpkg first.
# Fails when they cannot be installed: a check whose tools are missing has not passed.
splashdash_install_packages() {
  local missing=() wanted=("$@") p arch
  [ ${#wanted[@]} -eq 0 ] && wanted=("${SPLASHDASH_PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "error: missing packages (${missing[*]}) and neither root nor sudo is available to install them." >&2
      echo "Install them with: apt-get install ${missing[*]}" >&2
      return 1
    fi
  fi
  for p in "${missing[@]}"; do
    [[ "$p" == *:* ]] || continue
    arch="${p##*:}"
    [ "$arch" = "$(dpkg --print-architecture)" ] && continue
    dpkg --print-foreign-architectures | grep -qx "$arch" || "${sudo[@]}" dpkg --add-architecture "$arch"
  done
  splashdash_apt "${sudo[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive splashdash_apt "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2 ||
    { echo "error: could not install ${missing[*]}" >&2; return 1; }
}

# Runs an apt command, waiting while another install holds apt's or dpkg's lock (another build
# on the machine, an unattended upgrade) instead of failing at once: up to 20 minutes in all.
splashdash_apt() {
  local log status tries=0
  log="$(mktemp)"
  while :; do
    status=0
    "$@" -o DPkg::Lock::Timeout=60 2>"$log" || status=$?
    if [ "$status" -ne 0 ] && grep -qE 'Could not get lock|Unable to lock|is held by process' "$log" && [ $((tries += 1)) -lt 20 ]; then
      echo "apt is locked by another install; waiting for it ($tries)" >&2
      sleep 60
      continue
    fi
    cat "$log" >&2
    rm -f "$log"
    return "$status"
  done
}

# Configures the build of a preset (CMakePresets.json) of this checkout; extra arguments go to
# cmake (-DVAR=VALUE).
splashdash_configure() {
  local preset="$1"; shift
  (cd "$splashdash_root" && cmake --preset "$preset" "$@") >&2
}

# Builds a configured preset with all cores (SPLASHDASH_JOBS to choose).
splashdash_build_preset() {
  (cd "$splashdash_root" && cmake --build --preset "$1" -j "${SPLASHDASH_JOBS:-$(nproc)}") >&2
}

# The desktop build in ROOT/build: the game, its tests and benchmarks.
splashdash_build() {
  local root="$1"; shift
  [ "$(cd "$root" && pwd)" = "$splashdash_root" ] || { echo "splashdash_build: $root is not this checkout" >&2; return 1; }
  splashdash_configure desktop "$@"
  splashdash_build_preset desktop
}

# Starts an Xvfb of one's own on a display it picks itself and sets `xpid` (the Xvfb's own id,
# for the caller's cleanup to stop) and `private_display`. NAME prefixes the error; FOLDER holds
# the display file.
start_private_xvfb() {
  local name="$1" folder="$2"
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "$name: Xvfb is missing (scripts/setup.sh installs xvfb)" >&2
    return 1
  fi
  Xvfb -displayfd 3 -screen 0 1280x2048x24 -nolisten tcp 3>"$folder/display" 2>/dev/null &
  xpid=$!
  for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
  [ -s "$folder/display" ] || { echo "$name: Xvfb did not start" >&2; return 1; }
  private_display=":$(cat "$folder/display")"
}
