#!/usr/bin/env python3
"""Checks the Android project's files for what the phone build relies on.

The manifest and every resource file parse as XML; the manifest sets up a portrait, full-screen
game with no permission but VIBRATE and our own activity; the Gradle files ask for minSdk 21 or
higher and both ARM ABIs, and name SDL_VERSION (the release of the SDL the build compiles).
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
    package = manifest.get("package")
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

    gradle = (android / "app/build.gradle").read_text()
    min_sdk = re.search(r"minSdkVersion\s+(\d+)", gradle)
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
