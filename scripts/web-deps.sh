#!/usr/bin/env bash
# Builds SDL2, SDL2_mixer and Bullet for the web with Debian's emscripten, from Debian's source
# packages at the versions the desktop build links, as static libraries.
#
#   scripts/web-deps.sh        prints the install prefix (include/, lib/) on its last line
#
# The result is cached under ${XDG_CACHE_HOME:-$HOME/.cache}/splashdash/web/, keyed by the
# emscripten version, each package's version and this recipe's revision; a finished prefix is
# reused as it is. Only what the game uses is built: no codecs (the game's sounds are made in
# memory), no threads, no demos or extras.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/splashdash"
# Raise when the flags below change, so old caches are not reused.
recipe=2
jobs="${SPLASHDASH_JOBS:-$(nproc)}"

die() { echo "web-deps: $*" >&2; exit 1; }
command -v emcmake >/dev/null || die "emscripten is missing (apt-get install emscripten)"

mapfile -t sources < <("$here/fetch-sources.sh" libsdl2 libsdl2-mixer bullet)
[ ${#sources[@]} -eq 3 ] || die "fetching the source packages failed"
emver="$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')"
[ -n "$emver" ] || die "cannot read the emscripten version"
key="emcc-$emver-r$recipe"
for s in "${sources[@]}"; do key="$key-$(basename "$s" | tr '+~' '__')"; done
prefix="$cache/web/deps-$(printf '%s' "$key" | sha1sum | cut -c1-12)"

if [ -f "$prefix/.built" ]; then
  echo "$prefix"
  exit 0
fi

echo "web-deps: building SDL2, SDL2_mixer and Bullet for the web into $prefix ($key)" >&2
work="$prefix.work"
rm -rf "$work" "$prefix"
mkdir -p "$work"
export CFLAGS="-O2" CXXFLAGS="-O2"
# emcc's optimising passes load Debian's acorn from its node module folder.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -Wno-dev)

build() {  # name, source folder, cmake options...
  local name="$1" src="$2"; shift 2
  echo "web-deps: $name" >&2
  emcmake cmake -S "$src" -B "$work/$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; die "configuring $name failed (log: $work/$name.log)"; }
  cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/$name" >>"$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; die "building $name failed (log: $work/$name.log)"; }
}

# SDL as the page uses it: no software blitters, RLE or YUV surfaces (its lean build; the game
# draws with GL alone and never blits a surface), and none of the subsystems the page leaves to
# the browser or has no use for: gamepads, haptics (the page vibrates through the browser),
# sensors, power, the 2D renderer, the disk and offscreen drivers.
CFLAGS="$CFLAGS -DSDL_LEAN_AND_MEAN=1" build sdl2 "${sources[0]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
  -DSDL_POWER=OFF -DSDL_RENDER=OFF -DSDL_DISKAUDIO=OFF -DSDL_OFFSCREEN=OFF
build sdl2_mixer "${sources[1]}" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=OFF -DSDL2MIXER_GME=OFF -DSDL2MIXER_WAVPACK=OFF
build bullet "${sources[2]}" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
  -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF

for lib in libSDL2.a libSDL2_mixer.a libBulletDynamics.a libBulletCollision.a libLinearMath.a; do
  [ -f "$prefix/lib/$lib" ] || die "$lib was not installed"
done
printf '%s\n' "$key" >"$prefix/.built"
rm -rf "$work"
echo "$prefix"
