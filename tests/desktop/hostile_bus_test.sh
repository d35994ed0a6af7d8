#!/usr/bin/env bash
# A client of the session bus that sends what it likes, against the real program on a private
# bus with a StatusNotifierItem host and a sound server: a scroll of an absurd size turns the
# volume its own way, a property of no item is answered with an error, clicks on a menu item
# behind a modal window open no second window, a sink's description with an ampersand shows as
# it is in both menus, and floods of calls whose answers are never read leave the face answering
# and the applet's memory as it was.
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

# Floods of 20,000 calls of each kind from a client that reads no answer: the face's mute button
# still answers a click during each, and the applet holds no pile of answers. The answer time
# is printed; the sanitizers' quarantine keeps freed memory, so memory is judged in the plain
# build only. A host that asks once the flood has gone gets the pictures again.
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$applet_pid/status"; }
for kind in AboutToShow GetLayout Scroll GetAll; do
    before=$(rss_kb)
    coproc FLOOD { hostile flood "$kind" 20000; }
    read -r sent <&"${FLOOD[0]}"
    [ "$sent" = sent ] || fail "the $kind flood was not sent"
    muted=$(pactl get-sink-mute null)
    started=$(date +%s%N)
    xdotool mousemove $((left + 70)) $((top + 62)) click 1
    wait_for bash -c "[ \"\$(pactl get-sink-mute null)\" != '$muted' ]" ||
        fail "the face's mute button did not answer during a flood of $kind"
    echo "a flood of $kind: the click answered in $((($(date +%s%N) - started) / 1000000)) ms"
    sleep 3
    grown=$(($(rss_kb) - before))
    echo "a flood of $kind: the applet grew by $grown kB"
    [ -n "${ASAN_OPTIONS:-}" ] || [ "$grown" -lt 16384 ] ||
        fail "a flood of $kind that is never read grew the applet by $grown kB"
    exec {FLOOD[1]}>&-
    wait "$FLOOD_PID" || true
    check
done
wait_for bash -c "[ \"\$(/usr/bin/python3 '$here/hostile_bus.py' '$service' pictures)\" = 6 ]" ||
    fail "after the floods the item gives $(hostile pictures) pictures"
check

kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"
passed "desktop hostile bus"
