#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the applet need, where they
# are missing. Without root and without sudo it prints the command to run instead.
set -euo pipefail

packages=(
    cmake ninja-build g++ make pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
    qt6-base-dev libgl-dev fonts-dejavu-core
    xvfb xauth x11-utils xdotool imagemagick openbox trayer
    dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0
    libasound2-dev alsa-utils pulseaudio pulseaudio-utils libasound2-plugins
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "kestrelwave: missing packages; as root, run:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi

echo "kestrelwave: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
