#!/usr/bin/env bash
# The real program on a private PulseAudio null sink through ALSA's "default" device: a real
# pointer click on the mute button turns the card's Master off and dims the face at once; a
# second click turns it back on and the face with it.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server
start_sound_server
amixer -q -D default set Master 50% unmute

start_applet --mixer=alsa:default --registry "$work/registry.reg"
# A pixel of the dial, away from the knob, and the middle of the mute button.
dial_x=$((left + 40)) dial_y=$((top + 63))
wait_for test -n "$(pixel "$dial_x" "$dial_y")" || fail "the screen cannot be read"
bright=$(pixel "$dial_x" "$dial_y")

master_is() { amixer -D default get Master | grep -q "\[$1\]"; }
dial_is_not() { [ "$(pixel "$dial_x" "$dial_y")" != "$1" ]; }

xdotool mousemove $((left + 70)) $((top + 62)) click 1
wait_for master_is off || fail "the click did not mute the card"
check
wait_for dial_is_not "$bright" || fail "the dial stayed $bright after the card was muted"
check
dimmed=$(pixel "$dial_x" "$dial_y")

xdotool click 1
wait_for master_is on || fail "the second click did not turn the sound on"
check
wait_for dial_is_not "$dimmed" || fail "the dial stayed dimmed after the sound came back"
[ "$(pixel "$dial_x" "$dial_y")" = "$bright" ] || fail "the dial is not bright again"
check

kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly after SIGTERM"
[ -s "$work/applet.log" ] && fail "the applet printed: $(cat "$work/applet.log")"
check
passed "desktop sound server"
