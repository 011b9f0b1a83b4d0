#!/usr/bin/env bash
# Checks what can be checked of the Android app without the Android SDK and NDK:
# - the manifest, resources and Gradle files (tools/check_project.py), against the SDL version
#   of Debian's libsdl2 the build compiles;
# - build.sh --prepare: the sources it fetches, the data assets and their indexes, the icons;
# - Debian's aapt compiles and links the manifest and resources (icons included) against the
#   framework resources;
# - the NDK CMake file configures, against a stand-in toolchain with the host compilers;
# - its libmain.so target links, with the same stand-in, against the host build's libraries.
#   android/tools/check.sh [ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
android="$root/android"
work="$root/build-android-check"

source "$root/scripts/setup.sh"
splashdash_install_packages aapt android-framework-res dpkg-dev libsdl2-dev

# 2.26.5+dfsg-1 -> 2.26.5
sdl_version="$(dpkg-query -W -f='${Version}' libsdl2-dev | sed -E 's/^[0-9]+://; s/[+~-].*//')"
python3 "$android/tools/check_project.py" "$android" "$sdl_version"

"$android/build.sh" --prepare
generated="$android/generated"
python3 - "$generated" "$root/data" <<'EOF'
import os, struct, sys
generated, data = sys.argv[1], sys.argv[2]
sizes = {"mdpi": 48, "hdpi": 72, "xhdpi": 96, "xxhdpi": 144, "xxxhdpi": 192}
for density, size in sizes.items():
    with open(os.path.join(generated, "res", "mipmap-" + density, "ic_launcher.png"), "rb") as f:
        head = f.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR" or struct.unpack(">II", head[16:24]) != (size, size):
        sys.exit("icon for %s is not a %dx%d PNG" % (density, size, size))
assets = os.path.join(generated, "assets", "data")
for folder, dirs, files in os.walk(data):
    packed = os.path.join(assets, os.path.relpath(folder, data))
    want = sorted(f for f in files if not (folder == data and f == "README.md"))
    with open(os.path.join(packed, "index.txt")) as f:
        listed = f.read().split("\n")[:-1]
    if listed != want:
        sys.exit("%s/index.txt lists %s, the folder holds %s" % (packed, listed, want))
    for name in want:
        with open(os.path.join(folder, name), "rb") as a, open(os.path.join(packed, name), "rb") as b:
            if a.read() != b.read():
                sys.exit("asset %s differs from data/" % name)
print("android assets: data indexed and copied, icons drawn")
EOF

rm -rf "$work"
mkdir -p "$work"
# The manifest as the Gradle plugin merges it: the package is app/build.gradle's namespace.
namespace="$(sed -n "s/^ *namespace '\(.*\)'.*/\1/p" "$android/app/build.gradle")"
sed "s|<manifest |<manifest package=\"$namespace\" |" "$android/app/src/main/AndroidManifest.xml" >"$work/AndroidManifest.xml"
aapt package -f -M "$work/AndroidManifest.xml" -S "$android/app/src/main/res" \
  -S "$generated/res" --auto-add-overlay -A "$generated/assets" --min-sdk-version 21 --target-sdk-version 35 \
  -I /usr/share/android-framework-res/framework-res.apk -F "$work/resources.apk" >&2
aapt dump badging "$work/resources.apk" >"$work/badging.txt"
grep -qx "launchable-activity: name='com.splashdash.game.SplashdashActivity'.*" "$work/badging.txt" ||
  { echo "aapt: no launchable SplashdashActivity" >&2; exit 1; }
grep -q "^ *uses-implied-feature: name='android.hardware.screen.portrait'" "$work/badging.txt" ||
  { echo "aapt: the activity is not portrait" >&2; exit 1; }
[ "$(grep -c '^uses-permission:' "$work/badging.txt")" -eq 1 ] ||
  { echo "aapt: more permissions than VIBRATE" >&2; exit 1; }
aapt list "$work/resources.apk" | grep -qx 'assets/data/tracks/index.txt' ||
  { echo "aapt: the track index is not packed" >&2; exit 1; }
echo "android resources: aapt links the manifest, resources and assets"

# The NDK build's CMake file, configured (never built) against the stand-in toolchain.
stub="$work/stub-ndk"
mkdir -p "$stub/sources/android/cpufeatures"
: >"$stub/sources/android/cpufeatures/cpu-features.c"
: >"$stub/sources/android/cpufeatures/cpu-features.h"
mapfile -t defines < <(sed 's/^/-D/' "$generated/sources.properties")
STUB_NDK="$stub" cmake -S "$android/app/jni" -B "$work/jni" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$android/tools/stub-ndk-toolchain.cmake" \
  -DSPLASHDASH_SDL2_VERSION="$sdl_version" "${defines[@]}" >"$work/jni.log" 2>&1 ||
  { cat "$work/jni.log" >&2; echo "the NDK CMake file does not configure" >&2; exit 1; }
targets="$(ninja -C "$work/jni" -t targets all)"
for t in main SDL2 SDL2_mixer BulletDynamics splashdash_game splashdash_app; do
  grep -q "^$t: " <<<"$targets" || { echo "the NDK CMake file makes no target $t" >&2; exit 1; }
done
grep -q 'src/core/android/SDL_android.c' "$work/jni/build.ninja" ||
  { echo "SDL was not configured for Android" >&2; exit 1; }
echo "android NDK CMake: configures with SDL2, SDL2_mixer, Bullet and the game (stand-in toolchain)"

# libmain.so linked: the same target, with the stand-in toolchain and the host compilers, against
# the game's libraries as the host's build (build/) made them and the host's SDL2 and Bullet; the
# phone's system libraries are empty stand-ins. A source missing from the phone's build leaves a
# symbol undefined and fails here.
host_libraries="$root/build/splashdash-libraries.cmake"
[ -f "$host_libraries" ] ||
  { echo "android link check: $host_libraries is missing: build the game in build/ first" >&2; exit 1; }
mkdir -p "$stub/lib"
for lib in GLESv3 EGL log android; do cc -shared -o "$stub/lib/lib$lib.so" -x c /dev/null; done
STUB_NDK="$stub" cmake -S "$android/app/jni" -B "$work/link" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$android/tools/stub-ndk-toolchain.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSPLASHDASH_HOST_LIBRARIES="$host_libraries" -DSPLASHDASH_SDL2_VERSION="$sdl_version" "${defines[@]}" \
  >"$work/link.log" 2>&1 && cmake --build "$work/link" --target main >>"$work/link.log" 2>&1 ||
  { cat "$work/link.log" >&2; echo "libmain.so does not link (stand-in toolchain, host libraries)" >&2; exit 1; }
echo "android libmain.so: links with every symbol defined (host compilers and libraries)"
echo "android checks: passed"
