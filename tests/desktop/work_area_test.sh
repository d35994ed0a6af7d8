#!/usr/bin/env bash
# A bottom panel that starts after the applet, under openbox: the work area shrinks, the face it
# covers moves just inside it, and the place stored at the end is still the one the user chose.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server
start_window_manager
start_applet --mixer=sim --registry "$work/registry.reg"
sleep 0.5
[ "$top" -eq 634 ] || fail "the face started at $top, not in the bottom-right corner"
start_helper panel trayer --edge bottom --align left --widthtype percent --width 50 --height 48 \
    --SetDockType true --SetPartialStrut true
await_helper panel xdotool search --onlyvisible --class trayer
workarea_bottom() { xprop -root _NET_WORKAREA | awk -F', ' '{print $2 + $4}'; }
wait_for test "$(workarea_bottom)" -lt 768 || fail "the panel left the work area $(xprop -root _NET_WORKAREA)"
inside() {
    read -r left top < <(position "$(applet_window)")
    [ $((top + 134)) -le "$(workarea_bottom)" ]
}
wait_for inside || fail "the face stayed at $top under a work area ending at $(workarea_bottom)"
check
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"
grep -q '"Y"=dword:0000027a' "$work/registry.reg" ||
    fail "the place stored is not the chosen one: $(grep '"Y"' "$work/registry.reg")"
check
passed "desktop work area"
