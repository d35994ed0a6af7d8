#!/usr/bin/env bash
# The applet as a screen reader reads and works it, through AT-SPI on a private bus with a
# private sound server: the face's sliders with their values and ranges, its buttons (Mute and
# the store latch toggle buttons with their check) and the
# indicator as a label; setting the volume and pressing Mute reach the sink; the open popup
# menu is in the tree with the Mute check; the options dialog's radio buttons are radio buttons.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server
start_private_bus
start_accessibility_bus
start_window_manager
start_sound_server
pactl set-sink-volume null 50%

tree() { accessible tree Kestrelwave >"$work/tree" || fail "no tree: $(cat "$work/tree")"; }
has() { grep -qx " *$1" "$work/tree"; }
shows() { tree && has "$1"; }

start_applet --registry "$work/registry.reg"
tree
for node in "slider 'Volume' value=50 min=0 max=100" "slider 'Balance' value=0 min=-100 max=100" \
    "toggle button 'Mute'" "push button 'Normalize'" "toggle button 'Store'" \
    "push button 'Preset 1'" "push button 'Preset 4'" "label 'Kestrelwave'"; do
    has "$node" || fail "no \"$node\" in: $(cat "$work/tree")"
done
# A sound server's sink has no tone controls, and none are offered.
grep -q "'Treble'\|'Bass'" "$work/tree" && fail "tone sliders without the controls: $(cat "$work/tree")"
check

accessible set Kestrelwave Volume 30
wait_for sink_volume_is null 30 || fail "the volume slider set the sink to $(pactl get-sink-volume null)"
wait_for shows "slider 'Volume' value=30 min=0 max=100" || fail "the slider reads: $(cat "$work/tree")"
wait_for shows "label 'Volume 30'" || fail "the indicator reads: $(grep label "$work/tree")"
check
accessible set Kestrelwave Balance 100
wait_for shows "slider 'Balance' value=100 min=-100 max=100" || fail "the balance reads: $(grep Balance "$work/tree")"
pactl get-sink-volume null | grep -q "front-left: 0 /" || fail "all right leaves the left at $(pactl get-sink-volume null)"
accessible set Kestrelwave Balance 0
check
# A change from outside is announced to the screen reader.
start_helper watch /usr/bin/python3 "$(dirname "$0")/accessible.py" watch Kestrelwave Volume
wait_for grep -q ready "$work/watch.log" || fail "the listener did not start: $(cat "$work/watch.log")"
pactl set-sink-volume null 60%
wait_for grep -q "accessible-value slider 'Volume' value=60" "$work/watch.log" ||
    fail "no announcement of the new volume: $(cat "$work/watch.log")"
check
# Each change is one announcement, its value: the readout that follows it is read when asked.
start_helper events /usr/bin/python3 "$(dirname "$0")/accessible.py" events Kestrelwave
wait_for grep -q ready "$work/events.log" || fail "the listener did not start: $(cat "$work/events.log")"
for percent in 61 62 63; do
    pactl set-sink-volume null "$percent%"
    sleep 1
done
stop_helper events
[ "$(grep -c '^object:' "$work/events.log")" -eq 3 ] &&
    [ "$(grep -c '^object:property-change:accessible-value' "$work/events.log")" -eq 3 ] ||
    fail "three changes made these announcements: $(grep '^object:' "$work/events.log")"
check
# Once the listener has gone, a change sends nothing on the accessibility bus.
address=$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
    sed -n 's/^ *string "\(.*\)"$/\1/p')
start_helper a11y-monitor dbus-monitor --address "$address" \
    "type='signal',interface='org.a11y.atspi.Event.Object'"
await_helper a11y-monitor grep -q NameAcquired "$work/a11y-monitor.log"
sleep 1
pactl set-sink-volume null 64%
wait_for shows "slider 'Volume' value=64 min=0 max=100" || fail "the slider reads: $(grep Volume "$work/tree")"
sleep 1
! grep -q 'member=PropertyChange' "$work/a11y-monitor.log" ||
    fail "a change with no listener was sent: $(grep -A3 member=PropertyChange "$work/a11y-monitor.log")"
check
accessible press Kestrelwave Mute
wait_for sink_muted null yes || fail "pressing Mute did not mute the sink"
wait_for shows "toggle button 'Mute' checked" || fail "the Mute button is not checked: $(grep Mute "$work/tree")"
accessible press Kestrelwave Store
wait_for shows "toggle button 'Store' checked" || fail "the store latch is not checked"
accessible press Kestrelwave Store
check

# The popup menu, open, is in the tree under the face, its Mute item checked.
xdotool mousemove $((left + 40)) $((top + 20)) click 3
wait_for popup_menu_open || fail "the popup menu did not open"
wait_for shows "popup menu ''" || fail "no popup menu in: $(cat "$work/tree")"
for item in "Minimize" "Mixer" "Options..." "Sound card" "Exit"; do
    grep -q "menu item '$item'" "$work/tree" || fail "no item $item in: $(cat "$work/tree")"
done
grep -q "menu item 'Mute' checked" "$work/tree" || fail "the Mute item is not checked: $(grep Mute "$work/tree")"
check

# From that menu, the options dialog: its two radio buttons are radio buttons, and its fields
# are named.
xdotool key Down Down Down Down Return
accessible tree Options >"$work/options" || fail "no options dialog"
for name in "Mute" "Launch the application: "; do
    grep -qx " *radio button '$name'\( checked\)\?" "$work/options" ||
        fail "no radio button \"$name\" in: $(grep -i "'$name'" "$work/options")"
done
check
# Each field is named by its own label, not by its group's title; the icon pickers by theirs.
for name in "Preset 1" "Preset 2" "Preset 3" "Preset 4" "Menu text" "Application to launch" \
    "Original" "Muted"; do
    [ "$(grep -c "'$name'" "$work/options")" -ge 1 ] ||
        fail "nothing named \"$name\" in: $(grep -E "^ *(text|table|list)" "$work/options")"
done
grep -q "text ' Tray icon double-click action '" "$work/options" &&
    fail "a field is named by its group's title"
check
# The icon pickers are lists of their icons, the chosen one selected; pressing one chooses it.
grep -A1 "list 'Original'" "$work/options" | grep -q "list item 'Icon 1' selected" ||
    fail "the picker of the icon: $(grep -A4 "list 'Original'" "$work/options")"
accessible press Options "Icon 3"
accessible tree Options >"$work/options"
grep -A3 "list 'Original'" "$work/options" | grep -q "list item 'Icon 3' selected" ||
    fail "pressing Icon 3 chose nothing: $(grep -A4 "list 'Original'" "$work/options")"
check
passed "desktop accessibility"
