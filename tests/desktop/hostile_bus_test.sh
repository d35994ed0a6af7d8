#!/usr/bin/env bash
# A client of the session bus that sends what it likes, against the real program on a private
# bus with a StatusNotifierItem host and a sound server: a scroll of an absurd size turns the
# volume its own way, a property of no item is answered with an error, clicks on a menu item
# behind a modal window open no second window, and a sink's description with an ampersand shows
# as it is in both menus.
set -euo pipefail

applet=$1
here=$(dirname "$0")
source "$here/common.sh"
start_x_server
start_window_manager
start_private_bus
start_accessibility_bus
start_sni_host
start_sound_server
pactl load-module module-null-sink sink_name=tj sink_properties=device.description=Tom\&Jerry >/dev/null
pactl set-sink-volume null 50%

start_applet --registry "$work/registry.reg"
wait_for sni_items || fail "the applet registered no item"
service=$(sni_items)
hostile() { /usr/bin/python3 "$here/hostile_bus.py" "$service" "$@"; }

hostile scroll 2147483647
wait_for sink_volume_is null 100 || fail "a scroll far up left $(pactl get-sink-volume null)"
hostile scroll -2147483648
wait_for sink_volume_is null 0 || fail "a scroll far down left $(pactl get-sink-volume null)"
check

answer=$(hostile property 987654)
[ "$answer" = "error org.freedesktop.DBus.Error.InvalidArgs" ] ||
    fail "GetProperty of no item: $answer"
check

# Two clicks on Options...: one dialog, and the second click brings it to the front.
hostile click "Options..." 2
wait_for xdotool search --onlyvisible --name '^Options$' || fail "no options dialog"
sleep 0.5
[ "$(xdotool search --onlyvisible --name '^Options$' | wc -l)" -eq 1 ] ||
    fail "$(xdotool search --onlyvisible --name '^Options$' | wc -l) options dialogs"
hostile click "About..." 20
sleep 0.5
[ -z "$(xdotool search --onlyvisible --name '^About Kestrelwave$')" ] ||
    fail "an about box opened behind the options dialog"
press Options Cancel
wait_for bash -c '[ -z "$(xdotool search --onlyvisible --name "^Options$")" ]' ||
    fail "the options dialog did not close"
check

# The ampersand is the sink's, no access key: the host's label and the face's menu item.
/usr/bin/python3 "$here/dbus_menu.py" "$service" labels | grep -qxF "Sound card/Tom&Jerry [ ]" ||
    fail "the host's menu: $(/usr/bin/python3 "$here/dbus_menu.py" "$service" labels | grep Sound)"
xdotool mousemove $((left + 40)) $((top + 20)) click 3
wait_for popup_menu_open || fail "the face's menu did not open"
xdotool key Down Down Down Down Down Right
sleep 0.5
accessible tree Kestrelwave >"$work/tree"
grep -q "menu item 'Tom&Jerry'" "$work/tree" || fail "the face's menu: $(grep "menu item" "$work/tree")"
xdotool key Escape Escape
check

kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"
passed "desktop hostile bus"
