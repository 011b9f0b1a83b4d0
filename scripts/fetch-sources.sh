#!/usr/bin/env bash
# Fetches Debian source packages at the versions the desktop build links, for the cross builds
# (web, Android) that compile them from source.
#
#   scripts/fetch-sources.sh [SOURCE_PACKAGE...]    (default: libsdl2 libsdl2-mixer bullet)
#
# Prints one unpacked source folder per package, on a line of its own:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/splashdash/src/<pkg>-<debian version>
# A folder already there is reused as it is. The version is the one of the installed binary
# package built from that source (its -dev package first); when none is installed, apt's
# candidate. apt runs with a private sources list and state folder under the cache, derived from
# the system's own entries, so the system's apt configuration stays untouched.
set -euo pipefail

cache="${XDG_CACHE_HOME:-$HOME/.cache}/splashdash"
src_root="$cache/src"
apt_root="$cache/apt"
packages=("$@")
[ ${#packages[@]} -eq 0 ] && packages=(libsdl2 libsdl2-mixer bullet)

die() { echo "fetch-sources: $*" >&2; exit 1; }

# The version of the installed binary package built from source $1, preferring its -dev package.
installed_version() {
  dpkg-query -W -f='${db:Status-Abbrev} ${source:Package} ${source:Version} ${Package}\n' 2>/dev/null |
    awk -v src="$1" '$1 == "ii" && $2 == src { print ($4 ~ /-dev(:|$)/ ? 0 : 1), $3 }' |
    sort | head -n1 | cut -d' ' -f2
}

apt_opts=()
apt_ready=0
# Builds the private apt setup: every `deb` entry of the system's sources, as `deb-src`.
prepare_apt() {
  [ "$apt_ready" -eq 1 ] && return 0
  mkdir -p "$apt_root/lists/partial" "$apt_root/cache/archives/partial" "$apt_root/parts"
  local list="$apt_root/sources.list"
  : >"$list.new"
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$list.new"
  done
  local sources=()
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sources+=("$f")
  done
  if [ ${#sources[@]} -gt 0 ]; then
    # deb822 files: the same stanzas, typed as source entries.
    local parts="$apt_root/parts"
    rm -f "$parts"/*.sources
    for f in "${sources[@]}"; do
      sed -E 's/^(Types:).*/\1 deb-src/' "$f" >"$parts/$(basename "$f")"
    done
  fi
  mv "$list.new" "$list"
  apt_opts=(
    -o "Dir::Etc::SourceList=$list"
    -o "Dir::Etc::SourceParts=$apt_root/parts"
    -o "Dir::State::Lists=$apt_root/lists"
    -o "Dir::Cache=$apt_root/cache"
    -o "APT::Sandbox::User=root"
    -o "Debug::NoLocking=1"
  )
  apt_ready=1
}

apt_update() {
  prepare_apt
  echo "fetch-sources: updating the private source lists" >&2
  apt-get "${apt_opts[@]}" -qq update >&2 || die "apt-get update with the private source list failed"
}

# The source index knows version $2 of package $1.
source_known() {
  apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null | grep -qx "Version: $2"
}

command -v dpkg-source >/dev/null || die "dpkg-source is missing (apt-get install dpkg-dev)"

for pkg in "${packages[@]}"; do
  version="$(installed_version "$pkg")"
  if [ -z "$version" ]; then
    prepare_apt
    version="$(apt-cache "${apt_opts[@]}" showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | head -n1)"
    if [ -z "$version" ]; then
      apt_update
      version="$(apt-cache "${apt_opts[@]}" showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | head -n1)"
    fi
    [ -n "$version" ] || die "no installed package comes from source '$pkg' and apt knows no such source"
  fi
  dest="$src_root/$pkg-$version"
  if [ -f "$dest/.fetched" ]; then
    echo "$dest"
    continue
  fi
  prepare_apt
  if ! source_known "$pkg" "$version"; then
    apt_update
    source_known "$pkg" "$version" || die "the archive has no source '$pkg' at version $version"
  fi
  mkdir -p "$src_root"
  work="$(mktemp -d "$src_root/.fetch.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
  echo "fetch-sources: downloading $pkg $version" >&2
  (cd "$work" && apt-get "${apt_opts[@]}" -qq --download-only source "$pkg=$version" >&2) ||
    die "apt-get source $pkg=$version failed"
  dsc="$(ls "$work"/*.dsc | head -n1)"
  rm -rf "$dest.partial"
  (cd "$work" && dpkg-source --no-check -x "$dsc" "$dest.partial" >&2) || die "unpacking $dsc failed"
  # dpkg-source leaves copies of the upstream tarballs beside the folder it unpacks to.
  rm -f "$src_root/${pkg}_"*
  rm -rf "$dest"
  mv "$dest.partial" "$dest"
  touch "$dest/.fetched"
  rm -rf "$work"
  trap - EXIT
  echo "$dest"
done
