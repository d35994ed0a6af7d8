#!/usr/bin/env bash
# Every sound from one face, on a private sound server with two outputs, a microphone and two
# playing applications, under Xvfb with a real StatusNotifierItem host: the host's menu (the
# item's dbusmenu) mutes and moves a stream, makes an output the default and mutes the
# microphone, and sets the face on a stream, which hands the face back when it ends; the face's
# own menu, opened with the pointer, mutes the microphone too, and so does its key. No opening
# of a menu makes a connection to the server, nor waits on a server that does not answer.
# The highest volume of an output holds at 150 % and at 60 %. Each step is checked with pactl.
set -euo pipefail

applet=$1
here=$(dirname "$0")
source "$here/common.sh"
start_x_server
start_window_manager
start_private_bus
start_sni_host
start_sound_server headphones:Headphones
pactl load-module module-null-source source_name=mic description=Microphone >/dev/null
pactl set-default-source mic
pactl set-sink-volume null 50%

start_helper tuner paplay --raw --property=application.name=Tuner /dev/zero
start_helper radio paplay --raw --property=application.name=Radio /dev/zero
streams() { pactl list short sink-inputs | wc -l; }
wait_for bash -c '[ "$(pactl list short sink-inputs | wc -l)" -eq 2 ]' ||
    fail "the players did not play: $(cat "$work/tuner.log")"
# A stream's index by its application, and its sink's name and mute.
stream_of() {
    pactl list sink-inputs | awk -v name="$1" '
        /^Sink Input #/ {index_ = substr($3, 2)}
        $0 ~ "application.name = \"" name "\"" {print index_}'
}
sink_name() { pactl list short sinks | awk -v index_="$1" '$1 == index_ {print $2}'; }
stream_sink() {
    sink_name "$(pactl list sink-inputs | awk -v index_="#$1" '
        /^Sink Input #/ {here_ = ($3 == index_)} here_ && /^\tSink:/ {print $2}')"
}
stream_on() { [ "$(stream_sink "$1")" = "$2" ]; }
stream_muted() {
    pactl list sink-inputs | awk -v index_="#$1" '
        /^Sink Input #/ {here_ = ($3 == index_)} here_ && /^\tMute:/ {print $2}' | grep -q "^$2$"
}
source_muted() { [ "$(pactl get-source-mute mic)" = "Mute: $1" ]; }
# The index the server gives the next client: each connection takes one.
next_client() { pactl info | awk '/^Client Index:/ {print $3 + 1}'; }
tuner=$(stream_of Tuner) radio=$(stream_of Radio)

start_applet --registry "$work/registry.reg"
wait_for sni_items || fail "the applet registered no item"
service=$(sni_items)
menu() { /usr/bin/python3 "$here/dbus_menu.py" "$service" "$@"; }
listed() { menu labels | grep -qxF "$1"; }

# The host's menu shows every target with its state, each as the server's answers come.
wait_for listed "Applications/Tuner/Control with the face [ ]" ||
    fail "the host's menu: $(menu labels)"
for item in "Sound card/Headphones [ ]" "Sound card/Default input [ ]" \
    "Sound card/Microphone [ ]" "Applications/Radio/Mute [ ]" \
    "Applications/Radio/null [x]" "Default output/null [x]" \
    "Mute microphone [ ]"; do
    wait_for listed "$item" || fail "no \"$item\" in the host's menu: $(menu labels)"
done
check

# Opening the menus makes no connection to the server (this pactl is the one client between)...
first=$(next_client)
for _ in 1 2 3; do menu labels >/dev/null; done
xdotool mousemove $((left + 40)) $((top + 20)) click 3
wait_for popup_menu_open || fail "the face's menu did not open"
xdotool key Escape
sleep 0.3
[ "$(next_client)" -eq $((first + 1)) ] ||
    fail "opening the menus connected to the server $(($(next_client) - first - 1)) times"
check
# ... and answers at once while the server answers nothing: a connection would wait a second.
kill -STOP "$sound_server_pid" $(pgrep -P "$sound_server_pid" || true)
if ! KESTRELWAVE_MENU_TIMEOUT=0.7 /usr/bin/python3 "$here/dbus_menu.py" "$service" labels >/dev/null; then
    kill -CONT "$sound_server_pid" $(pgrep -P "$sound_server_pid" || true)
    fail "the host's menu waited on a server that did not answer"
fi
kill -CONT "$sound_server_pid" $(pgrep -P "$sound_server_pid" || true)
check

# The host's clicks reach the server.
menu click "Applications/Tuner/Mute"
wait_for stream_muted "$tuner" yes || fail "Mute of Tuner did not mute its stream"
stream_muted "$radio" no || fail "Mute of Tuner muted Radio too"
menu click "Applications/Radio/Headphones"
wait_for stream_on "$radio" headphones || fail "Radio is on $(stream_sink "$radio"), not headphones"
check
menu click "Default output/Headphones"
wait_for bash -c '[ "$(pactl get-default-sink)" = headphones ]' || fail "the default output did not change"
wait_for stream_on "$tuner" headphones || fail "the new default did not take Tuner along"
check
menu click "Mute microphone"
wait_for source_muted yes || fail "Mute microphone in the host's menu did not mute it"
wait_for listed "Mute microphone [x]" || fail "the microphone's item is not checked: $(menu labels)"
check

# The face's own menu, with the pointer: Mute microphone is the last item before "Start with
# the desktop", counted from the bottom (Exit, About..., Start with the desktop).
xdotool mousemove $((left + 40)) $((top + 20)) click 3
wait_for popup_menu_open || fail "the face's menu did not open"
xdotool key Up Up Up Up Return
wait_for source_muted no || fail "Mute microphone in the face's menu did not turn it on"
check
# The microphone's key.
xdotool key XF86AudioMicMute
wait_for source_muted yes || fail "the microphone key did not mute it"
xdotool key XF86AudioMicMute
wait_for source_muted no || fail "the second press did not turn it on"
check

# The face on a stream: its mute button mutes the stream; when the stream ends, the face is
# back on the output it had, without a box.
menu click "Applications/Tuner/Control with the face"
wait_for listed "Applications/Tuner/Control with the face [x]" ||
    fail "the face is not on Tuner: $(menu labels)"
stream_muted "$tuner" yes || fail "Tuner is not muted any more"
xdotool mousemove $((left + 70)) $((top + 62)) click 1
wait_for stream_muted "$tuner" no || fail "the mute button did not reach the stream"
check
stop_helper tuner
wait_for listed "Sound card/Default [x]" || fail "the face did not come back: $(menu labels)"
xdotool mousemove $((left + 70)) $((top + 62)) click 1
wait_for sink_muted headphones yes || fail "back on the default, the mute button did not mute it"
xdotool click 1
wait_for sink_muted headphones no || fail "the second click did not turn the output on"
[ "$(xdotool search --onlyvisible --name '^Kestrelwave$' | wc -l)" -eq 1 ] ||
    fail "a box showed when the stream ended"
check
grep -q '"MixerDevice"="pulse-stream' "$work/registry.reg" && fail "a stream was stored"

# The face on the microphone: the wheel turns it.
menu click "Sound card/Microphone"
wait_for grep -q '"MixerDevice"="pulse-input:mic"' "$work/registry.reg" ||
    fail "choosing the microphone was not stored"
pactl set-source-volume mic 50%
xdotool mousemove $((left + 40)) $((top + 94)) click 4
wait_for bash -c 'pactl get-source-volume mic | grep -q "/ *55% /"' ||
    fail "a notch up on the face left the microphone at $(pactl get-source-volume mic)"
check
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"

# The highest volume: the face's top is 150 % of a sink, and 60 % of another, whose level set
# from outside above it reads as the top and stays.
write_volume_limits "$work/limits.reg" null=150 headphones=60
pactl set-default-sink null
pactl set-sink-volume null 100%
start_applet --registry "$work/limits.reg"
for _ in $(seq 12); do xdotool mousemove $((left + 40)) $((top + 94)) click 4; sleep 0.05; done
wait_for sink_volume_is null 150 || fail "the wheel stopped at $(pactl get-sink-volume null) with a limit of 150 %"
check
pactl set-sink-volume headphones 80%
pactl set-default-sink headphones
sleep 0.5
xdotool mousemove $((left + 40)) $((top + 94)) click 4
sleep 0.5
sink_volume_is headphones 80 || fail "a notch up at the top lowered 80 % to $(pactl get-sink-volume headphones)"
xdotool click 5
wait_for sink_volume_is headphones 57 || fail "a notch down from the top left $(pactl get-sink-volume headphones) under a limit of 60 %"
check
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"
[ ! -s "$work/applet.log" ] || fail "the applet said: $(cat "$work/applet.log")"
passed "desktop targets"
