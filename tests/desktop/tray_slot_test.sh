#!/usr/bin/env bash
# The XEmbed icon in a tall panel, with trayer 44 pixels high under a private X server: the icon
# asks for a square slot as tall as the panel gives (trayer keeps the width an icon asks for) and
# draws its art at twice its size there; docked again into a panel of 24, it is 22 square again.
# With a scale factor of 2 the slot of that panel is 22 square too, the art in it as at 1.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server
start_window_manager

# The icon's window in the panel, "WIDTHxHEIGHT+X+Y" on the screen: the applet's one window
# between 16 and 64 pixels each way.
slot() {
    xwininfo -root -tree | awk '/"Kestrelwave"/ {
        split($(NF - 1), place, "+"); split(place[1], size, "x")
        if (size[1] >= 16 && size[1] <= 64 && size[2] >= 16 && size[2] <= 64) print place[1] $NF }'
}
slot_is() { [[ "$(slot)" == "$1"+* ]]; }
tall_tray() {
    start_helper trayer trayer --edge top --align right --widthtype request --height "$1" \
        --SetDockType true
    await_helper trayer xdotool search --onlyvisible --class trayer
}

tall_tray 44
start_applet --mixer=sim:full --registry "$work/registry.reg"
wait_for slot_is 42x42 || fail "in a panel of 44 the icon's slot is $(slot)"
sleep 0.5
geometry=$(slot)
read -r x y < <(sed 's/^[0-9]*x[0-9]*+\([0-9]*\)+\([0-9]*\)$/\1 \2/' <<<"$geometry")
import -window root -crop "42x42+$x+$y" "$work/slot.png"
drawn=$(convert "$work/slot.png" -trim -format "%w %h" info:)
read -r width height <<<"$drawn"
[ "$width" -gt 22 ] && [ "$width" -le 32 ] && [ "$height" -gt 22 ] && [ "$height" -le 32 ] ||
    fail "the art in a 42 pixel slot is drawn $drawn"
check

stop_helper trayer
tall_tray 24
wait_for slot_is 22x22 || fail "docked again in a panel of 24 the icon's slot is $(slot)"
check

# The slot's picture, after a moment to be drawn.
slot_picture() {
    sleep 0.5
    local x y
    read -r x y < <(slot | sed 's/^[0-9]*x[0-9]*+\([0-9]*\)+\([0-9]*\)$/\1 \2/')
    import -window root -crop "22x22+$x+$y" +repage "$work/$1.png"
}
slot_picture scale1
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"
QT_SCALE_FACTOR=2 start_applet --mixer=sim:full --registry "$work/registry.reg"
wait_for slot_is 22x22 || fail "at a scale factor of 2 in a panel of 24 the slot is $(slot)"
slot_picture scale2
differing=$(compare -metric AE "$work/scale1.png" "$work/scale2.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "at a scale factor of 2, $differing pixels of the slot differ from 1's"
check

kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"
passed "desktop tray slot"
