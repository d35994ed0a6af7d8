#!/usr/bin/env bash
# A private sound server for the tests, in the present XDG_RUNTIME_DIR and HOME and never the
# user's own, of the kind scripts/sound-server-kind.sh decides: PulseAudio, or PipeWire with its
# pulse layer and its session manager. It has a null sink for each NAME[:DESCRIPTION] given, and runs until it is
# terminated. The callers wait until pactl lists the last sink.
set -euo pipefail

sinks=()
for sink in "$@"; do
    name=${sink%%:*}
    description=${sink#*:}
    sinks+=("module-null-sink sink_name=$name sink_properties=device.description=$description")
done

if [ "$(bash "$(dirname "$0")/../../scripts/sound-server-kind.sh")" = pulseaudio ]; then
    loads=()
    for sink in "${sinks[@]}"; do loads+=(--load="$sink"); done
    exec pulseaudio --daemonize=no --exit-idle-time=-1 -n "${loads[@]}" \
        --load=module-native-protocol-unix
fi

children=()
stop() {
    kill "${children[@]}" 2>/dev/null || true
    wait
    exit 0
}
trap stop TERM INT
# Each waits for the socket of the one before.
waits_for() {
    for _ in $(seq 100); do
        [ -S "$1" ] && return 0
        sleep 0.05
    done
    echo "sound_server.sh: $1 did not appear" >&2
    stop
}
pipewire &
children+=($!)
waits_for "$XDG_RUNTIME_DIR/pipewire-0"
# The session manager, which names the default sink, wants a session bus: a private one when
# the caller has none.
if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    wireplumber &
else
    dbus-run-session -- wireplumber &
fi
children+=($!)
pipewire-pulse &
children+=($!)
waits_for "$XDG_RUNTIME_DIR/pulse/native"
for sink in "${sinks[@]}"; do
    # shellcheck disable=SC2086 # the module's arguments are words of their own
    pactl load-module $sink >/dev/null
done
wait
