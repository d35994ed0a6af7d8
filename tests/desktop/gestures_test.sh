#!/usr/bin/env bash
# Gestures with a real pointer on a real X server of its own: a drag on the pad changes the
# simulated card's volume (stored into preset 1 with the store button, read back from the
# settings file), and a drag on the face moves the window, without a window manager and with
# openbox.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server


start_full() {
    start_applet --mixer=sim:full --registry "$work/registry.reg"
}

stop_applet() {
    kill -TERM "$applet_pid"
    wait "$applet_pid" || fail "the applet did not end cleanly"
}

# Presses at a point of the window, moves in steps to another and releases there.
drag() {
    local x0=$1 y0=$2 x1=$3 y1=$4
    read -r left top < <(position "$window")
    xdotool mousemove $((left + x0)) $((top + y0)) mousedown 1
    for step in 1 2 3 4; do
        xdotool mousemove $((left + x0 + (x1 - x0) * step / 4)) $((top + y0 + (y1 - y0) * step / 4))
        sleep 0.05
    done
    xdotool mouseup 1
    sleep 0.2
}

click() {
    read -r left top < <(position "$window")
    xdotool mousemove $((left + $1)) $((top + $2)) click 1
    sleep 0.1
}

# A drag up the pad's centre column to (39, 70), then store into preset 1.
start_full
drag 39 94 39 70
click 10 30
click 24 32
stop_applet
grep -A6 'Kestrelwave\\Preset1\]' "$work/registry.reg" | grep -q '"LeftVolume"=dword:0000de58' ||
    fail "the drag did not set the volume: $(grep -A6 'Preset1\]' "$work/registry.reg")"
check

# Drags the window by its face 300 left and 200 up; prints where it went from and to.
drag_face() {
    start_full
    read -r before_x before_y < <(position "$window")
    drag 2 40 -298 -160
    read -r after_x after_y < <(position "$window")
    stop_applet
}

# Without a window manager the applet moves the window itself, to the pixel.
drag_face
[ "$after_x" -eq $((before_x - 300)) ] && [ "$after_y" -eq $((before_y - 200)) ] ||
    fail "without a window manager the window went from $before_x,$before_y to $after_x,$after_y"
check

# With openbox the window manager moves it.
start_window_manager
drag_face
[ "$after_x" -lt $((before_x - 200)) ] && [ "$after_y" -lt $((before_y - 100)) ] ||
    fail "with openbox the window went from $before_x,$before_y to $after_x,$after_y"

check
passed "desktop gestures"
