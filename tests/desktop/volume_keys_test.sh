#!/usr/bin/env bash
# The keyboard's volume keys on a bare X desktop with a private sound server: raise, lower and
# mute reach the sink whatever has the focus, with NumLock on too. With the face hidden in the
# tray each change shows a notification (through dunst on a private session bus) that replaces
# the one before it; without the daemon nothing is shown or said. A key another program holds is left to it and named once.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server
# A bus that starts no daemon by itself, so that the dunst below is the only one.
start_private_bus without-activation
start_accessibility_bus
start_sound_server
start_x_tray
start_helper dunst dunst
dunst_running() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.freedesktop.Notifications | grep -q true
}
await_helper dunst dunst_running
start_helper monitor dbus-monitor --session \
    "type='method_call',interface='org.freedesktop.Notifications',member='Notify'"
pactl set-sink-volume null 50%

level() { pactl get-sink-volume null | grep -o '[0-9]*%' | head -n 1 | tr -d %; }
level_above() { [ "$(level)" -gt "$1" ]; }
level_below() { [ "$(level)" -lt "$1" ]; }

# Started hidden in the tray, so that the changes are notified.
cat >"$work/registry.reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\SOFTWARE\Marbleton Software\Kestrelwave]
"FStartMinimized"=dword:00000001
REG
"$applet" --registry "$work/registry.reg" 2>>"$work/applet.log" &
applet_pid=$!
pids+=("$applet_pid")
wait_for tray_icon || fail "the icon did not come to the tray"
sleep 0.5
[ -z "$(applet_window)" ] || fail "the face is not hidden"

before=$(level)
xdotool key XF86AudioRaiseVolume
wait_for level_above "$before" || fail "the raise key left the sink at $(level) %"
check
raised=$(level)
xdotool key XF86AudioLowerVolume XF86AudioLowerVolume
wait_for level_below "$raised" || fail "the lower key left the sink at $(level) %"
check
# NumLock on: the key is still the applet's.
xdotool key Num_Lock
xdotool key XF86AudioMute
wait_for sink_muted null yes || fail "the mute key did not mute the sink"
xdotool key Num_Lock
xdotool key XF86AudioMute
wait_for sink_muted null no || fail "the second press did not turn the sound on"
check

# Five notifications, one for each press: the first new, each later one replacing it.
notices() { grep -c 'member=Notify' "$work/monitor.log"; }
wait_for bash -c "[ \$(grep -c member=Notify '$work/monitor.log') -ge 5 ]" ||
    fail "$(notices) notifications for five presses"
# The arguments after each call: app name, replaces_id, icon, summary, body, ...
args() { awk -v n="$1" '/member=Notify/ {c++} c == n && /^   (string|uint32)/ {print}' "$work/monitor.log"; }
replaces() { args "$1" | sed -n '2s/.*uint32 //p'; }
body() { args "$1" | sed -n '5s/.*string "\(.*\)"/\1/p'; }
[ "$(replaces 1)" = 0 ] || fail "the first notification replaces $(replaces 1)"
for n in 2 3 4 5; do
    [ "$(replaces "$n")" != 0 ] && [ "$(replaces "$n")" = "$(replaces 2)" ] ||
        fail "notification $n replaces $(replaces "$n"), not the one shown"
done
check
[ "$(args 1 | sed -n '4s/.*string "\(.*\)"/\1/p')" = Kestrelwave ] || fail "the summary: $(args 1)"
[[ "$(body 1)" =~ ^Volume\ [0-9]+\ %$ ]] || fail "the first body: $(body 1)"
[ "$(body 4)" = Muted ] || fail "the body when muted: $(body 4)"
grep -A40 'member=Notify' "$work/monitor.log" | grep -q 'string "x-canonical-private-synchronous"' ||
    fail "no synchronous hint"
grep -A40 'member=Notify' "$work/monitor.log" | grep -A1 'string "value"' | grep -q 'int32' ||
    fail "no value hint"
check
# dunst tells the connection that wrote the last call when the bubble times out: the next press
# shows a new notification, not one that replaces a closed id, and the press after replaces it.
sleep 2.5
xdotool key XF86AudioRaiseVolume
wait_for bash -c "[ \$(grep -c member=Notify '$work/monitor.log') -ge 6 ]" ||
    fail "$(notices) notifications for six presses"
[ "$(replaces 6)" = 0 ] || fail "after the bubble closed, a notification replaces $(replaces 6)"
sleep 0.5
xdotool key XF86AudioLowerVolume
wait_for bash -c "[ \$(grep -c member=Notify '$work/monitor.log') -ge 7 ]" ||
    fail "$(notices) notifications for seven presses"
[ "$(replaces 7)" -gt "$(replaces 2)" ] ||
    fail "the press after replaces $(replaces 7), not the new notification"
check
# Another client that says to the applet the notification has closed is not heard: only the
# daemon closes it, and the next press still replaces it.
writer=$(grep member=Notify "$work/monitor.log" | sed -n '7s/.*sender=\([^ ]*\).*/\1/p')
dbus-send --session --type=signal --dest="$writer" /org/freedesktop/Notifications \
    org.freedesktop.Notifications.NotificationClosed uint32:"$(replaces 7)" uint32:2
sleep 0.3
xdotool key XF86AudioRaiseVolume
wait_for bash -c "[ \$(grep -c member=Notify '$work/monitor.log') -ge 8 ]" ||
    fail "$(notices) notifications for eight presses"
[ "$(replaces 8)" = "$(replaces 7)" ] ||
    fail "a close said by another client made the notification replace $(replaces 8)"
check

# A volume key held down keeps no hold on the keyboard: a letter typed meanwhile reaches the
# window with the focus, and the key's release goes there too.
start_helper typed xev -event keyboard
wait_for xdotool search --name 'Event Tester' || fail "xev did not open"
xdotool search --name 'Event Tester' windowfocus --sync
before=$(level)
xdotool keydown XF86AudioRaiseVolume
xdotool key a
xdotool keyup XF86AudioRaiseVolume
wait_for level_above "$before" || fail "the raise key held down left the sink at $(level) %"
wait_for bash -c "grep -B2 XF86AudioRaiseVolume '$work/typed.log' | grep -q ^KeyRelease" ||
    fail "the volume key's release did not reach the focused window"
grep -B2 'keysym 0x61, a)' "$work/typed.log" | grep -q '^KeyPress' ||
    fail "a letter typed while the volume key was held did not reach the focused window"
stop_helper typed
check
# Without a notification daemon the keys still work, and nothing is said. The raise key moved to
# another key code (as setxkbmap or another keyboard does) is followed there.
stop_helper dunst
code=$(xmodmap -pke | awk '/= XF86AudioRaiseVolume/ && !found {print $2; found = 1}')
spare=$(xmodmap -pke | awk 'NF == 3 {last = $2} END {print last}')
xmodmap -e "keycode $code =" -e "keycode $spare = XF86AudioRaiseVolume"
sleep 0.5
before=$(level)
xdotool key XF86AudioRaiseVolume
wait_for level_above "$before" || fail "the raise key on key code $spare did nothing"
sleep 0.5
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"
[ ! -s "$work/applet.log" ] || fail "the applet said: $(cat "$work/applet.log")"
check

# Another program holds the mute key: the applet leaves it, says so once, and keeps the others.
start_helper holder /usr/bin/python3 "$(dirname "$0")/hold_key.py" XF86AudioMute
wait_for grep -q held "$work/holder.log" || fail "the key could not be held: $(cat "$work/holder.log")"
start_applet --registry "$work/registry.reg.shown"
before=$(level)
xdotool key XF86AudioRaiseVolume
wait_for level_above "$before" || fail "with the mute key held elsewhere, raise did nothing"
xdotool key XF86AudioMute
sleep 0.5
sink_muted null no || fail "the applet muted through a key another program holds"
[ "$(grep -c 'XF86AudioMute' "$work/applet.log")" -eq 1 ] && [ "$(wc -l <"$work/applet.log")" -eq 1 ] ||
    fail "the applet said: $(cat "$work/applet.log")"
check
# The options dialog says so beside the option.
menu_item 4
accessible tree Options >"$work/options" || fail "no options dialog"
grep -q "label 'Taken by another program: XF86AudioMute'" "$work/options" ||
    fail "the Desktop page does not name the key taken: $(grep -i taken "$work/options")"
check
passed "desktop volume keys"
