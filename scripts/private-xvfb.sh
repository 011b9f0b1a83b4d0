# Sourced by the scripts that play the windowed game: starts an Xvfb of their own on a display it
# picks itself, and sets `xpid` (the Xvfb's own id, for the caller's cleanup to stop) and
# `private_display`.
#   start_private_xvfb NAME FOLDER      NAME prefixes the error; FOLDER holds the display file
start_private_xvfb() {
    local name="$1" folder="$2"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$folder/display" 2>/dev/null &
    xpid=$!
    for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
    [ -s "$folder/display" ] || { echo "$name: Xvfb did not start" >&2; return 1; }
    private_display=":$(cat "$folder/display")"
}
