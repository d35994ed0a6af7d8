#!/usr/bin/env bash
# The applet on a real X server of its own: the shaped 80 x 134 window appears in the bottom
# right corner, SIGTERM ends it the orderly way with the settings saved, and without a sound
# card it says so, ends when the box is closed and leaves the settings file as it was.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server

# The window on the simulated card.
"$applet" --mixer=sim:full --registry "$work/registry.reg" 2>"$work/applet.log" &
applet_pid=$!
pids+=("$applet_pid")
wait_for applet_window || fail "no window appeared"
window=$(applet_window)
info=$(xwininfo -id "$window")
grep -q 'Width: 80$' <<<"$info" || fail "window width: $info"
grep -q 'Height: 134$' <<<"$info" || fail "window height: $info"
grep -q 'Absolute upper-left X:  944$' <<<"$info" || fail "window left: $info"
grep -q 'Absolute upper-left Y:  634$' <<<"$info" || fail "window top: $info"
xwininfo -id "$window" -shape | grep -q 'Window shape extents:  81x135+0+0' ||
    fail "the window has no shape"
check

kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly after SIGTERM"
grep -q '"X"=dword:000003b0' "$work/registry.reg" || fail "the position was not saved"
grep -q '"FStartMinimized"=dword:00000000' "$work/registry.reg" || fail "the options were not saved"
check

# No sound card: the message box, then the end; the settings file is untouched.
cp "$work/registry.reg" "$work/before.reg"
"$applet" --mixer=sim:nocard --registry "$work/registry.reg" 2>"$work/nocard.log" &
applet_pid=$!
pids+=("$applet_pid")
wait_for applet_window || fail "no message box appeared"
box=$(applet_window)
xwininfo -id "$box" | grep -q 'Width: 80$' && fail "the main window showed without a sound card"
xdotool windowfocus --sync "$box" key Return
wait_for bash -c "! kill -0 $applet_pid" || fail "the applet did not end after the message box"
wait "$applet_pid" || fail "the applet failed after the message box"
cmp -s "$work/before.reg" "$work/registry.reg" || fail "the settings file changed"

check
passed "desktop applet"
