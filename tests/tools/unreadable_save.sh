#!/bin/sh
# A save file the game may not read is not corrupt: the game plays a race on defaults, says why,
# and neither moves the file aside nor writes over it.
#   unreadable_save.sh GAME WORK_DIR DATA_DIR
set -eu
game="$1" d="$2" data="$3"
rm -rf "$d"
mkdir -p "$d"
as=""  # root reads anything: play as nobody
if [ "$(id -u)" = 0 ]; then
    as="setpriv --reuid=65534 --regid=65534 --clear-groups"
    # The checkout may sit below a folder nobody cannot enter (a private temporary folder, a
    # home): give nobody its own copies of the game and the data in a folder it can reach.
    stage="$(mktemp -d)"
    trap 'rm -rf "$stage"' EXIT
    chmod 755 "$stage"
    cp "$game" "$stage/splashdash"
    cp -R "$data" "$stage/data"
    chmod -R a+rX "$stage"
    game="$stage/splashdash" data="$stage/data" d="$stage/save"
    mkdir -p "$d"
fi
chmod 777 "$d"
printf '{"TrackLevel": 3, "RaceLevel": 2}\n' > "$d/save.json"
chmod 000 "$d/save.json"
$as "$game" --headless --autoplay --races 1 --seed 2 --save-dir "$d" --data-dir "$data" > /dev/null 2> "$d/log.txt"
grep -q "cannot read $d/save.json" "$d/log.txt"
chmod 600 "$d/save.json"
test "$(cat "$d/save.json")" = '{"TrackLevel": 3, "RaceLevel": 2}'
! ls "$d" | grep -q "\.corrupt$"
