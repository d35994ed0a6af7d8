#!/usr/bin/env bash
# The options dialog on a real X server of its own: opened from the popup menu, a scheme file
# loaded through the file dialog, Apply, and the skin on screen in the scheme's background.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server

# A scheme whose background is red 48, green 80, blue 160; the other colours black.
{ printf '\004Test'; head -c 251 /dev/zero; printf '\060\120\240\000'; head -c 32 /dev/zero; } \
    >"$work/test.kcs"
[ "$(stat -c %s "$work/test.kcs")" -eq 292 ] || fail "the scheme file is not 292 bytes"

start_applet --mixer=sim:full --registry "$work/registry.reg"
sleep 0.3

# A face pixel of the neutral grey shows the background colour itself.
face_pixel() {
    import -window root -crop "1x1+$((left + 3))+$((top + 26))" -depth 8 txt:- | tail -n 1 |
        grep -o '#[0-9A-F]\{6\}'
}
[ "$(face_pixel)" = "#C0C0C0" ] || fail "the face starts as $(face_pixel), not the default grey"

dialog_window() { xdotool search --onlyvisible --name "^$1\$" | head -n 1; }
xdotool mousemove $((left + 40)) $((top + 20)) click 3
sleep 0.5
xdotool key Down Down Down Down Return
wait_for dialog_window Options || fail "Options... did not open the dialog"
options=$(dialog_window Options)
read -r dx dy < <(position "$options")
xdotool mousemove $((dx + 127)) $((dy + 249)) click 1
wait_for dialog_window "Open KestrelWave color scheme file" || fail "Load opened no file dialog"
files=$(dialog_window "Open KestrelWave color scheme file")
xdotool windowfocus --sync "$files" type --delay 20 "$work/test.kcs"
xdotool key Return
sleep 0.5
xdotool mousemove $((dx + 310)) $((dy + 306)) click 1
sleep 0.5
[ "$(face_pixel)" = "#3050A0" ] || fail "after Apply the face is $(face_pixel), not #3050A0"

xdotool mousemove $((dx + 138)) $((dy + 306)) click 1
wait_for bash -c "! xdotool search --onlyvisible --name '^Options\$'" || fail "OK did not close"
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"
grep -q '"FBkgColor"=dword:00a05030' "$work/registry.reg" || fail "the colour was not stored"

echo "desktop options: 3 passed, 0 failed"
