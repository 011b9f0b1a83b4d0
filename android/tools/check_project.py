#!/usr/bin/env python3
"""Checks the Android project's files for what the phone build relies on.

The manifest and every resource file parse as XML; the manifest sets up a portrait, full-screen
game with no permission but VIBRATE and our own activity; the Gradle files target and compile
API 35 with an Android Gradle plugin of that generation (8.6 on), ask for minSdk 21 or higher and
both ARM ABIs, take the version from the repository's version.properties, sign a release only
with a key the environment names, and name SDL_VERSION (the release of the SDL the build compiles).
Usage: check_project.py ANDROID_FOLDER SDL_VERSION
"""
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

A = "{http://schemas.android.com/apk/res/android}"


def fail(message):
    print("check_project: " + message, file=sys.stderr)
    sys.exit(1)


def parse(path):
    try:
        return ET.parse(path).getroot()
    except ET.ParseError as e:
        fail("%s is not well-formed XML: %s" % (path, e))


def main():
    if len(sys.argv) != 3:
        fail("usage: check_project.py ANDROID_FOLDER SDL_VERSION")
    android, sdl_version = pathlib.Path(sys.argv[1]), sys.argv[2]
    main_dir = android / "app/src/main"

    for path in sorted((main_dir / "res").rglob("*.xml")):
        parse(path)
    manifest = parse(main_dir / "AndroidManifest.xml")
    gradle = (android / "app/build.gradle").read_text()
    # The Android Gradle plugin 8 takes the package from the namespace, never from the manifest.
    if manifest.get("package"):
        fail("the manifest names a package; app/build.gradle's namespace does")
    namespace = re.search(r"^\s*namespace\s+'([\w.]+)'", gradle, re.M)
    if not namespace:
        fail("app/build.gradle sets no namespace")
    package = namespace.group(1)
    permissions = sorted(p.get(A + "name") for p in manifest.iter("uses-permission"))
    if permissions != ["android.permission.VIBRATE"]:
        fail("the manifest asks for %s; only android.permission.VIBRATE is wanted" % permissions)
    application = manifest.find("application")
    if application is None:
        fail("the manifest has no application")
    if application.get(A + "theme") != "@android:style/Theme.NoTitleBar.Fullscreen":
        fail("the application's theme %r is not full screen without a title bar" % application.get(A + "theme"))
    activities = application.findall("activity")
    if len(activities) != 1:
        fail("the manifest has %d activities, one is wanted" % len(activities))
    activity = activities[0]
    if activity.get(A + "screenOrientation") != "portrait":
        fail("the activity's orientation is %r, not portrait" % activity.get(A + "screenOrientation"))
    name = activity.get(A + "name", "")
    class_name = package + name if name.startswith(".") else name
    source = main_dir / "java" / (class_name.replace(".", "/") + ".java")
    if not source.is_file():
        fail("the activity %s has no source at %s" % (class_name, source))
    if not re.search(r"\bextends\s+SDLActivity\b", source.read_text()):
        fail("%s does not extend SDLActivity" % source.name)
    actions = [a.get(A + "name") for a in activity.iter("action")]
    if "android.intent.action.MAIN" not in actions:
        fail("the activity is not the app's MAIN entry")

    for key in ("compileSdk", "targetSdk"):
        level = re.search(r"^\s*%s\s+(\d+)" % key, gradle, re.M)
        if not level or int(level.group(1)) != 35:
            fail("app/build.gradle's %s is %s, not 35" % (key, level.group(1) if level else None))
    plugin = re.search(r"com\.android\.tools\.build:gradle:(\d+)\.(\d+)", (android / "build.gradle").read_text())
    if not plugin or (int(plugin.group(1)), int(plugin.group(2))) < (8, 6):
        fail("build.gradle's Android Gradle plugin is older than 8.6, which API 35 needs")
    version = dict(re.findall(r"^(versionCode|versionName)=(.*)$", (android.parent / "version.properties").read_text(), re.M))
    if not version.get("versionCode", "").isdigit() or int(version["versionCode"]) < 1 or not version.get("versionName", "").strip():
        fail("version.properties gives no versionCode (a whole number from 1) and versionName")
    if "version.properties" not in gradle or not re.search(r"versionCode\s+release\.getProperty\('versionCode'\)", gradle):
        fail("app/build.gradle does not take the version from version.properties")
    if re.search(r"(storePassword|keyPassword|keyAlias)\s+'", gradle) or re.search(r"storeFile\s+file\('", gradle):
        fail("app/build.gradle names a signing key or password itself; the environment names them")
    min_sdk = re.search(r"^\s*minSdk\s+(\d+)", gradle, re.M)
    if not min_sdk or int(min_sdk.group(1)) < 21:
        fail("app/build.gradle sets no minSdkVersion of 21 or higher")
    abis = re.search(r"abiFilters\s+([^\n]+)", gradle)
    if not abis or set(re.findall(r"'([^']+)'", abis.group(1))) != {"arm64-v8a", "armeabi-v7a"}:
        fail("app/build.gradle does not build exactly arm64-v8a and armeabi-v7a")
    properties = (android / "gradle.properties").read_text()
    named = re.search(r"^splashdash\.sdl2\.version=(\S+)$", properties, re.M)
    if not named or named.group(1) != sdl_version:
        fail("gradle.properties names SDL %s, the build uses %s" % (named.group(1) if named else None, sdl_version))
    print("android project: manifest, resources and Gradle files check out (SDL %s)" % sdl_version)


if __name__ == "__main__":
    main()
