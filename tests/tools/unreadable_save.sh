#!/bin/sh
# A save file the game may not read is not corrupt: the game plays a race on defaults, says why,
# and neither moves the file aside nor writes over it.
#   unreadable_save.sh GAME WORK_DIR
set -eu
game="$1" d="$2"
rm -rf "$d"
mkdir -p "$d"
chmod 777 "$d"
printf '{"TrackLevel": 3, "RaceLevel": 2}\n' > "$d/save.json"
chmod 000 "$d/save.json"
as=""  # root reads anything: play as nobody
[ "$(id -u)" = 0 ] && as="setpriv --reuid=65534 --regid=65534 --clear-groups"
$as "$game" --headless --autoplay --races 1 --seed 2 --save-dir "$d" > /dev/null 2> "$d/log.txt"
grep -q "cannot read $d/save.json" "$d/log.txt"
chmod 600 "$d/save.json"
test "$(cat "$d/save.json")" = '{"TrackLevel": 3, "RaceLevel": 2}'
test ! -e "$d/save.json.corrupt"
