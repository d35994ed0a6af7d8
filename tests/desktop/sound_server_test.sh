#!/usr/bin/env bash
# The real program on a private PulseAudio daemon, through ALSA's "default" device and through
# the server's own protocol (the default): a real pointer click on the mute button mutes the
# sink and dims the face at once, a second click turns both back on. Then the "Sound card" menu
# switches to another sink at once and stores the choice.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server
start_window_manager
start_sound_server other
pactl set-sink-volume other 50%

dial_is_not() { [ "$(pixel "$dial_x" "$dial_y")" != "$1" ]; }

# Clicks mute twice and sees the sink and the face follow.
mute_and_back() {
    local sink=$1 bright dimmed
    # A pixel of the dial, away from the knob, and the middle of the mute button.
    dial_x=$((left + 40)) dial_y=$((top + 63))
    wait_for test -n "$(pixel "$dial_x" "$dial_y")" || fail "the screen cannot be read"
    bright=$(pixel "$dial_x" "$dial_y")
    xdotool mousemove $((left + 70)) $((top + 62)) click 1
    wait_for sink_muted "$sink" yes || fail "the click did not mute $sink"
    check
    wait_for dial_is_not "$bright" || fail "the dial stayed $bright after $sink was muted"
    check
    dimmed=$(pixel "$dial_x" "$dial_y")
    xdotool click 1
    wait_for sink_muted "$sink" no || fail "the second click did not turn $sink on"
    check
    wait_for dial_is_not "$dimmed" || fail "the dial stayed dimmed after the sound came back"
    [ "$(pixel "$dial_x" "$dial_y")" = "$bright" ] || fail "the dial is not bright again"
    check
}

ends_cleanly() {
    kill -TERM "$applet_pid"
    wait "$applet_pid" || fail "the applet did not end cleanly after SIGTERM"
    [ -s "$work/applet.log" ] && fail "the applet printed: $(cat "$work/applet.log")"
    check
}

for mixer in --mixer=alsa:default ""; do
    pactl set-sink-volume null 50%
    start_applet $mixer --registry "$work/registry.reg"
    mute_and_back null
    ends_cleanly
done

# The pad's right rim is the speakers' right on a sink that lists its right channel first, and a
# click on a 5.1 sink silences none of its speakers.
pactl load-module module-null-sink sink_name=rev channel_map=front-right,front-left >/dev/null
pactl load-module module-null-sink sink_name=surround channel_map=surround-51 >/dev/null
channel() { pactl get-sink-volume "$1" | tr ',' '\n' | sed -n "s/.*$2: *\([0-9]*\) \/.*/\1/p"; }
right_louder() { [ "$(channel "$1" front-right)" -gt "$(channel "$1" front-left)" ]; }
for sink in rev surround; do
    pactl set-sink-volume "$sink" 50%
    start_applet --mixer=pulse:$sink --registry "$work/registry.reg"
    xdotool mousemove $((left + 70)) $((top + 94)) click 1
    wait_for right_louder "$sink" || fail "the pad's right rim did not turn $sink to the right"
    check
    for position in rear-left rear-right front-center lfe; do
        [ "$sink" = surround ] || break
        [ "$(channel surround "$position")" -gt 0 ] || fail "a click silenced the $position speaker"
    done
    check
    ends_cleanly
done

# An outside volume change paints the knob's old and new places, not the whole shaped window
# (which the X server counts as a rectangle for every run of the shape).
start_applet --registry "$work/registry.reg"
sleep 0.5
# Sets the sink to each volume given, a tenth of a second apart, and says how many rectangles
# were drawn on the screen meanwhile.
drawn_by_volumes() {
    coproc damage { "$(dirname "$applet")/bench/damage_count"; }
    read -r _ <&"${damage[0]}"
    for volume in "$@"; do
        pactl set-sink-volume null "$volume"
        sleep 0.1
    done
    sleep 0.3
    exec {damage[1]}>&-
    read -r drawn <&"${damage[0]}"
    wait "$damage_PID"
    echo "$drawn"
}
rectangles=$(drawn_by_volumes 30000 31000 32000 33000 34000 35000 36000 37000 38000 39000)
# Each change paints the knob's old and new places and the readout.
[ "$rectangles" -le 30 ] || fail "10 outside changes drew $rectangles rectangles on the screen"
check
# Changes too small to move the knob or the percentage leave the face as it is: nothing is drawn.
pactl set-sink-volume null 30000
sleep 0.3
rectangles=$(drawn_by_volumes $(seq 30020 20 30200))
[ "$rectangles" -eq 0 ] || fail "10 changes that leave the face as it was drew $rectangles rectangles"
check
# At rest no pool of threads is kept: the loop, the X connection's reader and D-Bus's.
sleep 1.5
threads=$(ls "/proc/$applet_pid/task" | wc -l)
[ "$threads" -le 3 ] || fail "$threads threads at rest: $(cat /proc/"$applet_pid"/task/*/comm)"
check
ends_cleanly

# Sound card: Default, the two sinks (null, other), then ALSA's devices.
start_applet --registry "$work/registry.reg"
xdotool mousemove $((left + 40)) $((top + 20)) click 3
wait_for popup_menu_open || fail "the popup menu did not open"
choose_other_sink ||
    fail "choosing the other sink was not stored"
check
mute_and_back other
sink_muted null no || fail "the sink switched from was muted"
ends_cleanly

# The chosen sink gone at the next start: the applet starts on the default all the same, says so
# once, and keeps the choice for a start that finds it.
pactl unload-module "$(pactl list short modules | awk '/sink_name=other/ {print $1}')"
start_applet --registry "$work/registry.reg"
mute_and_back null
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly on the default"
# The sink's own reason, and what is done about it.
[ "$(wc -l <"$work/applet.log")" -eq 2 ] && grep -q '"other" cannot be opened' "$work/applet.log" &&
    grep -q "pulse:other, is not there; the default is used" "$work/applet.log" ||
    fail "without the chosen sink it said: $(cat "$work/applet.log")"
grep -q '"MixerDevice"="pulse:other"' "$work/registry.reg" || fail "the choice was not kept"
check
passed "desktop sound server"
