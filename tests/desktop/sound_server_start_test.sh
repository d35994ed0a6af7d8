#!/usr/bin/env bash
# The sound server as a login brings it: one that starts twenty seconds after the applet is
# waited for, and the applet works on it; one that is lost and comes back takes its error box
# away again, and the face takes the wheel, with no warning of the toolkit's on the way; and where none ever comes, the applet says "Sound
# card not found" after its wait of thirty seconds, naming the server on standard error, and the
# box stays until it is closed.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server
mkdir -p "$HOME/.config/pulse"
echo "autospawn = no" >"$HOME/.config/pulse/client.conf"

# A window of the applet's title other than its 80 x 134 face: a box.
box_id() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Kestrelwave$'); do
        xdotool getwindowgeometry "$id" | grep -q 'Geometry: 80x134$' || { echo "$id"; return 0; }
    done
    return 1
}
box_open() { box_id >/dev/null; }
face_shown() { xdotool search --onlyvisible --name '^Kestrelwave$' >/dev/null && ! box_open; }
wheel_up_on_face() {
    read -r left top < <(position "$(applet_window)")
    xdotool mousemove $((left + 40)) $((top + 70)) click 4
}

# Late by twenty seconds, as logins without a socket-activated server may be.
"$applet" --registry "$work/registry.reg" 2>>"$work/applet.log" &
applet_pid=$!
pids+=("$applet_pid")
sleep 20
kill -0 "$applet_pid" || fail "the applet ended before the sound server came"
box_open && fail "the applet gave up before the sound server came"
start_sound_server
pactl set-sink-volume null 50%
wait_for face_shown || fail "the face did not come with the sound server"
box_open && fail "a box came with the late sound server"
wheel_up_on_face
wait_for sink_volume_is null 55 || fail "a notch up on the face left $(pactl get-sink-volume null)"
check

# Lost and back: the box goes by itself, and the face turns the volume again.
kill "$sound_server_pid"
wait "$sound_server_pid" 2>/dev/null || true
wait_for box_open || fail "the lost server showed no box"
start_sound_server
pactl set-sink-volume null 30%
wait_for_seconds 20 bash -c "$(declare -f box_id box_open); ! box_open" ||
    fail "the box stayed after the sound server came back"
wheel_up_on_face
wait_for sink_volume_is null 35 || fail "after the box went, a notch up left $(pactl get-sink-volume null)"
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"
# The connections tried while the server was away, each on the descriptor the one before
# closed, leave nothing for the toolkit to warn of.
! grep -q "socket notifiers" "$work/applet.log" ||
    fail "the toolkit warned $(grep -c "socket notifiers" "$work/applet.log") times: $(grep -m 1 "socket notifiers" "$work/applet.log")"
check

# Never there: "Sound card not found" after the wait, and the server named on standard error.
kill "$sound_server_pid"
wait "$sound_server_pid" 2>/dev/null || true
: >"$work/applet.log"
started=$(date +%s)
"$applet" --mixer=pulse --registry "$work/registry.reg" 2>>"$work/applet.log" &
applet_pid=$!
pids+=("$applet_pid")
wait_for_seconds 40 box_open || fail "no box came without a sound server"
waited=$(($(date +%s) - started))
[ "$waited" -ge 29 ] || fail "the box came after $waited s, before the wait for a server was over"
sleep 5
box_open || fail "the box went by itself"
grep -q "the sound server cannot be reached" "$work/applet.log" ||
    fail "standard error does not name the server: $(cat "$work/applet.log")"
face_shown && fail "the face showed without a sound card"
xdotool windowfocus --sync "$(box_id)" key Return
wait_for bash -c "! kill -0 $applet_pid" || fail "OK on \"Sound card not found\" did not end the applet"
check
passed "desktop sound server at the start"
