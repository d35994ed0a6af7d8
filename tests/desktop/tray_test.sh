#!/usr/bin/env bash
# The tray icon on a real tray host (trayer) under a private X server: the icon appears, a
# click hides the window after the double-click interval and another brings it back, a double
# click mutes (the icon changes), the secondary button opens the menu whose Exit saves and ends,
# the wheel over the icon turns the sound server's volume and the middle button mutes it; and
# without a tray host the applet runs on and says nothing.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server

mapped() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
unmapped() { ! mapped "$1"; }

# Without a tray host first: nothing alarming on standard error.
start_applet --mixer=sim:full --registry "$work/registry.reg"
# Minimize without a notification area (and without a window manager) leaves the window shown.
menu_item 1
sleep 0.5 # it goes on running without one, and nothing is to happen
kill -0 "$applet_pid" || fail "the applet ended without a tray host"
mapped "$window" || fail "Minimize without a notification area lost the window"
menu_item 1 # Restore, so that the next start is not hidden
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"
[ ! -s "$work/applet.log" ] || fail "without a tray host it said: $(cat "$work/applet.log")"
check

# The tray host, and a double click that mutes.
start_x_tray
sed -i 's/"FDoubleClickMute"=dword:00000000/"FDoubleClickMute"=dword:00000001/' "$work/registry.reg"
start_applet --mixer=sim:full --registry "$work/registry.reg"
wait_for tray_icon || fail "no tray icon appeared"
icon=$(tray_icon)
wait_for mapped "$icon" || fail "the tray icon is not shown"
read -r icon_x icon_y < <(position "$icon")

# The clicks wait out the double-click interval between them, which is a matter of time.
xdotool mousemove $((icon_x + 11)) $((icon_y + 11)) click 1
sleep 0.2
mapped "$window" || fail "the window hid before the double-click interval"
wait_for unmapped "$window" || fail "a click did not hide the window"
sleep 0.6
xdotool click 1
wait_for mapped "$window" || fail "a second click did not show the window"
check
sleep 0.6

import -window root -crop "22x22+$icon_x+$icon_y" "$work/icon-before.png"
icon_changed() {
    import -window root -crop "22x22+$icon_x+$icon_y" "$work/icon-after.png"
    local difference
    difference=$(compare -metric AE "$work/icon-before.png" "$work/icon-after.png" null: 2>&1 || true)
    [ "${difference%% *}" -gt 0 ]
}
xdotool click --repeat 2 --delay 60 1
wait_for icon_changed || fail "a double click did not change the tray icon to muted"
mapped "$window" || fail "a double click changed the window"
check

# The menu from the secondary button; its last item is Exit.
xdotool click 3
wait_for popup_menu_open || fail "the secondary button opened no menu"
xdotool key Up Return
wait_for bash -c "! kill -0 $applet_pid" || fail "Exit from the tray menu did not end the applet"
wait "$applet_pid" || fail "the applet failed at Exit"
grep -q '"X"=dword:' "$work/registry.reg" || fail "Exit did not save"
check

# The wheel and the middle button over the icon, on the sound server, and its Sound card menu.
start_sound_server other
pactl set-sink-volume null 50%
start_applet --registry "$work/registry.reg"
wait_for tray_icon || fail "no tray icon appeared on the sound server"
icon=$(tray_icon)
wait_for mapped "$icon" || fail "the tray icon is not shown"
read -r icon_x icon_y < <(position "$icon")
xdotool mousemove $((icon_x + 11)) $((icon_y + 11)) click 4
wait_for sink_volume_is null 55 || fail "a notch up over the icon left $(pactl get-sink-volume null)"
xdotool click 5 click 5
wait_for sink_volume_is null 45 || fail "two notches down over the icon left $(pactl get-sink-volume null)"
check
xdotool click 2
wait_for sink_muted null yes ||
    fail "the middle button over the icon did not mute"
check
xdotool click 3
wait_for popup_menu_open || fail "the secondary button over the icon opened no menu"
choose_other_sink ||
    fail "choosing the other sink in the tray's menu was not stored"
xdotool click 2
wait_for sink_muted other yes ||
    fail "after the switch the middle button did not mute the other sink"
check
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"

passed "desktop tray"
