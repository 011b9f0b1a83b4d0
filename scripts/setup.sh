#!/usr/bin/env bash
# Installs the Debian packages the build needs (those that are missing), then configures and
# builds under build/ with all cores. Sourced by run.sh and test.sh.
set -euo pipefail

SPLASHDASH_PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev libbullet-dev libglm-dev nlohmann-json3-dev libstb-dev
  fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
  libgles-dev libegl-dev libgl1-mesa-dri xvfb xauth python3
)

# The web build and its browser test (scripts/web-build.sh, tests/web/).
SPLASHDASH_WEB_PACKAGES=(emscripten nodejs chromium fonttools dpkg-dev brotli)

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

splashdash_build() {
  local root="$1"; shift
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  cmake -S "$root" -B "$root/build" -G Ninja -DSPLASHDASH_WERROR="$werror" "$@" >&2
  cmake --build "$root/build" -j "$(nproc)" >&2
}
