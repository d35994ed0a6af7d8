#!/usr/bin/env bash
# Commands to the running applet, as a compositor's key bindings send them: the real program
# under Xvfb with a tray and a private sound server, each command through the real socket and
# each effect checked with pactl. Without an applet a command says so and changes nothing; a
# bad value names its option and changes nothing; the balance is kept; the output's limit
# holds; a change while the face is hidden shows a notification, and a run of changes while the
# daemon has not yet answered makes one more, of the last level, in place of the one shown.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server
start_private_bus without-activation
start_window_manager
start_x_tray
start_sound_server
pactl load-module module-null-source source_name=mic description=Microphone >/dev/null
pactl set-default-source mic
start_helper monitor dbus-monitor --session \
    "type='method_call',interface='org.freedesktop.Notifications',member='Notify'"
start_helper dunst dunst
pactl set-sink-volume null 50%
command() { "$applet" --registry "$work/registry.reg" "$@"; }
channel() { pactl get-sink-volume null | tr ',' '\n' | sed -n "s/.*$1: *[0-9]* \/ *\([0-9]*\)% .*/\1/p"; }

# None running: it says so, ends with 1, shows no window and changes nothing.
if command --volume=+5 2>"$work/none.log"; then fail "a command without an applet succeeded"; fi
[ "$(cat "$work/none.log")" = "kestrelwave: no applet is running for $work/registry.reg" ] ||
    fail "without an applet: $(cat "$work/none.log")"
[ -z "$(applet_window)" ] || fail "a command opened a window"
sink_volume_is null 50 || fail "without an applet the volume changed"
check

# As on GNOME: Qt takes its icon theme, Adwaita, whose volume pictures the notices show.
XDG_CURRENT_DESKTOP=GNOME start_applet --registry "$work/registry.reg"
[ "$(command --status)" = "50 %" ] || fail "the status: $(command --status)"
command --volume=+5
wait_for sink_volume_is null 55 || fail "--volume=+5 left $(pactl get-sink-volume null)"
command --volume=-10
wait_for sink_volume_is null 45 || fail "--volume=-10 left $(pactl get-sink-volume null)"
command --volume=30
wait_for sink_volume_is null 30 || fail "--volume=30 left $(pactl get-sink-volume null)"
[ "$(command --status)" = "30 %" ] || fail "the status at 30 %: $(command --status)"
check

# The balance is kept, as the wheel keeps it.
pactl set-sink-volume null 40% 20%
sleep 0.3
command --volume=+10
wait_for test "$(channel front-left)" = 50 || fail "the left channel: $(pactl get-sink-volume null)"
[ "$(channel front-right)" = 25 ] || fail "the balance was not kept: $(pactl get-sink-volume null)"
pactl set-sink-volume null 50%
check

# Mute and the microphone, each on, off and toggled.
command --mute
wait_for sink_muted null yes || fail "--mute did not mute"
[ "$(command --status)" = "50 % muted" ] || fail "the status muted: $(command --status)"
command --mute=on
sleep 0.3
sink_muted null yes || fail "--mute=on turned the sound on"
command --mute=off
wait_for sink_muted null no || fail "--mute=off did not turn the sound on"
command --mic-mute
wait_for bash -c '[ "$(pactl get-source-mute mic)" = "Mute: yes" ]' || fail "--mic-mute did not mute"
command --mic-mute=off
wait_for bash -c '[ "$(pactl get-source-mute mic)" = "Mute: no" ]' || fail "--mic-mute=off"
check

# A bad value names its option, ends with 2 and changes nothing.
for bad in --volume=loud --volume=150 --mute=maybe; do
    status=0
    command "$bad" 2>"$work/bad.log" || status=$?
    [ "$status" -eq 2 ] || fail "$bad ended with $status"
    grep -q -- "${bad%%=*}" "$work/bad.log" || fail "$bad said: $(cat "$work/bad.log")"
done
sink_volume_is null 50 && sink_muted null no || fail "a bad value changed the sink"
check

# The face hidden and shown as a click on the tray icon does; hidden, a change is notified.
command --toggle-face
wait_for bash -c '[ -z "$(xdotool search --onlyvisible --name "^Kestrelwave$")" ]' ||
    fail "--toggle-face did not hide the face"
before=$(grep -c member=Notify "$work/monitor.log" || true)
command --volume=+5
wait_for bash -c "[ \$(grep -c member=Notify '$work/monitor.log') -gt $before ]" ||
    fail "no notification of a change while hidden"
# A daemon that answers each notice two seconds late: a run of ten changes meanwhile makes one
# more, of the last level, in place of the one shown.
stop_helper dunst
start_helper slow /usr/bin/python3 "$(dirname "$0")/slow_notifications.py" 2
await_helper slow grep -qx ready "$work/slow.log"
for _ in $(seq 10); do command --volume=+1; done
level=$(command --status | grep -o '^[0-9]*')
wait_for bash -c "[ \$(grep -c '^notify' '$work/slow.log') -ge 2 ]" || fail "the run was not notified"
sleep 3
grep '^notify' "$work/slow.log" >"$work/notices"
[ "$(wc -l <"$work/notices")" -le 3 ] || fail "ten changes made $(wc -l <"$work/notices") notices"
# Each after the first replaces the one the daemon showed for the first.
shown=$(awk 'NR == 1 {print $4}' "$work/notices")
[ "$(tail -n 1 "$work/notices" | cut -d' ' -f2,3)" = "$shown $level" ] ||
    fail "the last notice is not the level $level in place of notice $shown: $(cat "$work/notices")"
picture=high
[ "$level" -ge 67 ] || picture=medium
[ "$level" -ge 34 ] || picture=low
[ "$(tail -n 1 "$work/notices" | cut -d' ' -f5)" = "audio-volume-$picture" ] ||
    fail "the notice of $level % shows $(tail -n 1 "$work/notices" | cut -d' ' -f5)"
# A daemon whose notifications close soon after they show: the next change asks for a new one,
# and never names one that is gone.
stop_helper slow
start_helper closing /usr/bin/python3 "$(dirname "$0")/slow_notifications.py" 0 close
await_helper closing grep -qx ready "$work/closing.log"
for _ in 1 2 3; do
    command --volume=+1
    sleep 1
done
wait_for bash -c "[ \$(grep -c '^notify' '$work/closing.log') -ge 3 ]" ||
    fail "three changes made these notices: $(cat "$work/closing.log")"
! grep -q '^notify [1-9]' "$work/closing.log" ||
    fail "a notice named one the daemon had closed: $(cat "$work/closing.log")"
check
command --toggle-face
wait_for applet_window || fail "--toggle-face did not show the face again"
check
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"

# The output's limit holds: ten notches up from 50 % stop at 60 %.
write_volume_limits "$work/limits.reg" null=60
pactl set-sink-volume null 50%
start_applet --registry "$work/limits.reg"
for _ in $(seq 10); do "$applet" --registry "$work/limits.reg" --volume=+5; done
wait_for sink_volume_is null 60 || fail "the limit of 60 % left $(pactl get-sink-volume null)"
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"
[ ! -s "$work/applet.log" ] || fail "the applet said: $(cat "$work/applet.log")"
check
passed "desktop commands"
