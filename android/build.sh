#!/usr/bin/env bash
# Builds the Android app and installs it on the attached phone:
#   android/build.sh [GRADLE_TASK...]        (default: installDebug; assembleDebug only builds)
#   android/build.sh bundleRelease           (the store's signed app bundle, in
#                                              app/build/outputs/bundle/release/)
#   android/build.sh --prepare               (writes android/generated/ and stops; without the
#                                              Java glue it warns and writes the rest)
# Needs the Android SDK (ANDROID_HOME) with platform 35, its NDK and CMake, Java 17, Gradle 8.9
# or newer (or a wrapper in android/), and apt source access for scripts/fetch-sources.sh.
# A release is signed with the key the environment names: SPLASHDASH_KEYSTORE (the keystore
# file), SPLASHDASH_KEYSTORE_PASSWORD, SPLASHDASH_KEY_ALIAS and SPLASHDASH_KEY_PASSWORD.
# SDL2_ANDROID_PROJECT names the android-project folder of the SDL release the app is set up
# for, when Debian's libsdl2 source (which leaves that folder out) does not hold it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
generated="$here/generated"

die() { echo "android/build.sh: $*" >&2; exit 1; }

# A release needs its key before anything long starts (Gradle refuses one without it too).
for task in "$@"; do
  case "$task" in
    *Release*)
      for key in SPLASHDASH_KEYSTORE SPLASHDASH_KEYSTORE_PASSWORD SPLASHDASH_KEY_ALIAS SPLASHDASH_KEY_PASSWORD; do
        [ -n "${!key:-}" ] || die "$task signs with the release key: set $key (see the README)"
      done
      [ -f "$SPLASHDASH_KEYSTORE" ] || die "SPLASHDASH_KEYSTORE names no file: $SPLASHDASH_KEYSTORE"
      ;;
  esac
done

version="$(sed -n 's/^splashdash\.sdl2\.version=//p' "$here/gradle.properties")"
[ -n "$version" ] || die "gradle.properties names no splashdash.sdl2.version"

# The native libraries from Debian's source packages, the same ones the web build compiles.
mapfile -t dirs < <("$root/scripts/fetch-sources.sh" libsdl2 libsdl2-mixer bullet glm nlohmann-json3 libstb)
[ ${#dirs[@]} -eq 6 ] || die "fetch-sources.sh did not give six source folders"
sdl="${dirs[0]}"
sdl_version="$(sed -n 's/^#define SDL_\(MAJOR_VERSION\|MINOR_VERSION\|PATCHLEVEL\) *\([0-9]*\).*/\2/p' \
  "$sdl/include/SDL_version.h" | paste -sd.)"
[ "$sdl_version" = "$version" ] ||
  die "Debian's libsdl2 source is SDL $sdl_version, gradle.properties wants $version"

# SDL's Java glue, from the same SDL release.
glue=""
for project in "$sdl/android-project" "${SDL2_ANDROID_PROJECT:-}"; do
  if [ -n "$project" ] && [ -f "$project/app/src/main/java/org/libsdl/app/SDLActivity.java" ]; then
    glue="$project/app/src/main/java/org/libsdl/app"
    break
  fi
done
missing_glue="no SDL Java glue: Debian's libsdl2 source leaves out android-project/; set
  SDL2_ANDROID_PROJECT to the android-project folder of the SDL $version release"
if [ -z "$glue" ]; then
  [ "${1:-}" = "--prepare" ] || die "$missing_glue"
  echo "android/build.sh: warning: $missing_glue" >&2
else
  IFS=. read -r major minor patch <<<"$version"
  for part in "MAJOR_VERSION = $major;" "MINOR_VERSION = $minor;" "MICRO_VERSION = $patch;"; do
    grep -q "SDL_$part" "$glue/SDLActivity.java" || die "$glue is not the Java glue of SDL $version"
  done
fi

rm -rf "$generated.new"
mkdir -p "$generated.new/java/org/libsdl/app" "$generated.new/assets" "$generated.new/res"
[ -z "$glue" ] || cp "$glue"/*.java "$generated.new/java/org/libsdl/app/"

# The game's data as assets; every folder gets the index the game lists it by.
cp -r "$root/data" "$generated.new/assets/data"
rm -f "$generated.new/assets/data/README.md"
find "$generated.new/assets/data" -type d | while read -r folder; do
  (cd "$folder" && find . -maxdepth 1 -type f ! -name index.txt -printf '%f\n' | LC_ALL=C sort >index.txt)
done

python3 "$here/tools/make_icon.py" "$generated.new/res"

{
  echo "SPLASHDASH_SDL2_SOURCE=${dirs[0]}"
  echo "SPLASHDASH_SDL2_MIXER_SOURCE=${dirs[1]}"
  echo "SPLASHDASH_BULLET_SOURCE=${dirs[2]}"
  echo "SPLASHDASH_GLM_SOURCE=${dirs[3]}"
  echo "SPLASHDASH_NLOHMANN_JSON_SOURCE=${dirs[4]}"
  echo "SPLASHDASH_STB_SOURCE=${dirs[5]}"
} >"$generated.new/sources.properties"
rm -rf "$generated"
mv "$generated.new" "$generated"
echo "android/build.sh: wrote $generated" >&2
[ "${1:-}" = "--prepare" ] && exit 0

gradle=(gradle)
[ -x "$here/gradlew" ] && gradle=("$here/gradlew")
command -v "${gradle[0]}" >/dev/null || die "no Gradle: install Gradle 8.9 or newer, or add a wrapper to android/"
[ -n "${ANDROID_HOME:-${ANDROID_SDK_ROOT:-}}" ] || die "set ANDROID_HOME to the Android SDK"
cd "$here"
if [ $# -eq 0 ]; then set -- installDebug; fi
"${gradle[@]}" "$@"
