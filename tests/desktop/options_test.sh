#!/usr/bin/env bash
# The options dialog on a real X server of its own: opened from the popup menu, a scheme file
# loaded through the file dialog, Apply, and the skin on screen in the scheme's background. The
# dialog's buttons are pressed by their captions through the accessibility bus.
set -euo pipefail

# A session bus of its own, which ends with the script.
[ -n "${KESTRELWAVE_PRIVATE_BUS:-}" ] || KESTRELWAVE_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server
start_accessibility_bus

# A scheme whose background is red 48, green 80, blue 160; the other colours black.
{ printf '\004Test'; head -c 251 /dev/zero; printf '\060\120\240\000'; head -c 32 /dev/zero; } \
    >"$work/test.kcs"
[ "$(stat -c %s "$work/test.kcs")" -eq 292 ] || fail "the scheme file is not 292 bytes"

start_applet --mixer=sim:full --registry "$work/registry.reg"

# A face pixel of the neutral grey shows the background colour itself.
face_pixel() { pixel $((left + 3)) $((top + 26)); }
face_is() { [ "$(face_pixel)" = "$1" ]; }
wait_for face_is "#C0C0C0" || fail "the face starts as $(face_pixel), not the default grey"
check

dialog_window() { xdotool search --onlyvisible --name "^$1\$" | head -n 1; }
menu_item 4
wait_for dialog_window Options || fail "Options... did not open the dialog"
check
press Options Load
wait_for dialog_window "Open KestrelWave color scheme file" || fail "Load opened no file dialog"
files=$(dialog_window "Open KestrelWave color scheme file")
xdotool windowfocus --sync "$files" type --delay 20 "$work/test.kcs"
xdotool key Return
wait_for bash -c "! xdotool search --onlyvisible --name '^Open KestrelWave color scheme file\$'" ||
    fail "the file dialog did not close"
press Options Apply
wait_for face_is "#3050A0" || fail "after Apply the face is $(face_pixel), not #3050A0"
check

press Options OK
wait_for bash -c "! xdotool search --onlyvisible --name '^Options\$'" || fail "OK did not close"
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"
grep -q '"FBkgColor"=dword:00a05030' "$work/registry.reg" || fail "the colour was not stored"
check

passed "desktop options"
