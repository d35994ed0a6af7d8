#!/usr/bin/env bash
# Which sound server the tests and benchmarks run a private copy of, decided in this one place
# from what the machine has: PulseAudio wherever it is installed (Debian lets a machine have
# both), else PipeWire with its pulse layer where that is installed, else PulseAudio, which the
# set-up then installs. Prints "pulseaudio" or "pipewire". KESTRELWAVE_SOUND_SERVER names one of
# the two instead, for a machine that has both (the benchmarks run on each); it must be installed.
#   sound-server-kind.sh [--installed]   with --installed: each kind the machine has, a line each
set -euo pipefail
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
has_pipewire() { installed pipewire-pulse && installed wireplumber; }
if [ "${1:-}" = --installed ]; then
    if installed pulseaudio || command -v pulseaudio >/dev/null 2>&1; then echo pulseaudio; fi
    if has_pipewire; then echo pipewire; fi
    exit 0
fi
case "${KESTRELWAVE_SOUND_SERVER:-}" in
"") ;;
pulseaudio | pipewire)
    if ! bash "$0" --installed | grep -qx "$KESTRELWAVE_SOUND_SERVER"; then
        echo "sound-server-kind.sh: $KESTRELWAVE_SOUND_SERVER is not installed" >&2
        exit 1
    fi
    echo "$KESTRELWAVE_SOUND_SERVER"
    exit 0
    ;;
*)
    echo "sound-server-kind.sh: KESTRELWAVE_SOUND_SERVER is pulseaudio or pipewire" >&2
    exit 1
    ;;
esac
if installed pulseaudio || command -v pulseaudio >/dev/null 2>&1; then
    echo pulseaudio
elif installed pipewire-pulse; then
    echo pipewire
else
    echo pulseaudio
fi
