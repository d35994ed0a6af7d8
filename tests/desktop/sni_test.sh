#!/usr/bin/env bash
# The tray icon in a notification area that speaks StatusNotifierItem: a real watcher and host
# (status-notifier-watcher, gtk-sni-tray-standalone) on a private session bus under Xvfb. The
# item is registered, its tooltip carries the volume, the wheel over it turns the sound server's
# volume, the middle button mutes, the host's menu (drawn from the item's dbusmenu) runs Mute,
# and a click hides the window and another shows it.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server
start_private_bus
start_sni_host
start_sound_server other
pactl set-sink-volume null 50%

start_applet --registry "$work/registry.reg"
item() { sni_items; }
wait_for item || fail "the applet registered no item"
service=$(item)
tooltip() {
    gdbus call --session --dest "$service" --object-path /StatusNotifierItem \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem ToolTip |
        grep -o "'Kestrelwave', '[^']*'"
}
tooltip_is() { [ "$(tooltip)" = "'Kestrelwave', '$1'" ]; }
wait_for tooltip_is "Volume 50 %" || fail "the tooltip is $(tooltip)"
check

# The host draws the icon at the start of its bar.
xdotool mousemove 15 14
sleep 0.3
xdotool click 4
wait_for sink_volume_is null 55 || fail "a notch up over the item left $(pactl get-sink-volume null)"
wait_for tooltip_is "Volume 55 %" || fail "after a notch up the tooltip is $(tooltip)"
xdotool click 5 click 5
wait_for sink_volume_is null 45 || fail "two notches down over the item left $(pactl get-sink-volume null)"
check
xdotool click 2
wait_for sink_muted null yes || fail "the middle button over the item did not mute"
wait_for tooltip_is "Muted" || fail "muted, the tooltip is $(tooltip)"
check

# The host's menu: Minimize, Mute, ...
xdotool click 3
sleep 0.8
xdotool key Down Down Return
wait_for sink_muted null no || fail "Mute in the host's menu did not turn the sound on"
check

xdotool click 1
wait_for bash -c '[ -z "$(xdotool search --onlyvisible --name "^Kestrelwave$")" ]' ||
    fail "a click on the item did not hide the window"
sleep 0.6
xdotool click 1
wait_for applet_window || fail "a second click on the item did not show the window"
check

# A host that asks the item for its menu gets the applet's own.
gdbus call --session --dest "$service" --object-path /StatusNotifierItem \
    --method org.kde.StatusNotifierItem.ContextMenu 200 200 >/dev/null
wait_for popup_menu_open || fail "ContextMenu showed no menu"
xdotool key Escape
check

# The host's Sound card submenu: Default, null, other.
xdotool click 3
sleep 0.8
choose_other_sink ||
    fail "choosing the other sink in the host's menu was not stored"
xdotool click 2
wait_for sink_muted other yes ||
    fail "after the switch the middle button did not mute the other sink"
check

kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"
[ ! -s "$work/applet.log" ] || fail "the applet said: $(cat "$work/applet.log")"
check

# A double click on the item mutes, where the options say so.
sed -i 's/"FDoubleClickMute"=dword:00000000/"FDoubleClickMute"=dword:00000001/' "$work/registry.reg"
start_applet --registry "$work/registry.reg"
wait_for item || fail "the applet registered no item the second time"
xdotool mousemove 15 14 click --repeat 2 --delay 60 1
wait_for sink_muted other no ||
    fail "a double click on the item did not turn the sound on"
applet_window >/dev/null || fail "a double click hid the window"
check
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly the second time"
passed "desktop StatusNotifierItem"
