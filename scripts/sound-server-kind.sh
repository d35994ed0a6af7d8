#!/usr/bin/env bash
# Which sound server the tests and benchmarks run a private copy of, decided in this one place
# from what the machine has: PulseAudio wherever it is installed (Debian lets a machine have
# both), else PipeWire with its pulse layer where that is installed, else PulseAudio, which the
# set-up then installs. Prints "pulseaudio" or "pipewire".
set -euo pipefail
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
if installed pulseaudio || command -v pulseaudio >/dev/null 2>&1; then
    echo pulseaudio
elif installed pipewire-pulse; then
    echo pipewire
else
    echo pulseaudio
fi
