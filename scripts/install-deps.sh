#!/usr/bin/env bash
# Installs the Debian packages the applet needs where they are missing: `run` what building and
# running it need, `package` also the packaging tools, `test` also what the tests and benchmarks
# need, `bench` also the tray volume applets the benchmarks compare it with. Nothing is ever removed: where a package would
# conflict with one installed (PulseAudio with a PipeWire desktop's sound stack, say), it says
# which and stops. Without root and without sudo it prints the command instead.
set -euo pipefail

mode=${1:-test}
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
packages=(cmake ninja-build g++ make pkg-config qt6-base-dev qt6-base-private-dev qt6-wayland libgl-dev libasound2-dev
    libpulse-dev libxcb1-dev libdbus-1-dev libwayland-dev wayland-protocols libxkbcommon-dev libatspi2.0-dev librsvg2-bin qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)
if [ "$mode" = package ] || [ "$mode" = test ] || [ "$mode" = bench ]; then
    packages+=(dpkg-dev file lintian)
fi
if [ "$mode" = test ] || [ "$mode" = bench ]; then
    packages+=(
        libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev fonts-dejavu-core
        xvfb xauth x11-utils x11-xserver-utils xdotool imagemagick openbox trayer
        haskell-status-notifier-item-utils haskell-gtk-sni-tray-utils libglib2.0-bin weston xwayland sway grim waybar xfce4-panel
        dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0 dunst adwaita-icon-theme python3-dbus python3-gi
        desktop-file-utils appstream dpkg-dev man-db
        alsa-utils pulseaudio-utils libxdamage-dev libglib2.0-dev
    )
    # The sound-server tests run a private server of the kind sound-server-kind.sh decides from
    # what the machine has: on a PipeWire desktop its pulse layer (PulseAudio would conflict with
    # it), otherwise PulseAudio.
    if [ "$(bash "$(dirname "$0")/sound-server-kind.sh")" = pipewire ]; then
        packages+=(pipewire pipewire-pulse wireplumber pipewire-alsa)
    else
        packages+=(pulseaudio libasound2-plugins)
    fi
    if [ "$mode" = bench ]; then packages+=(pnmixer volumeicon-alsa pasystray); fi
elif [ "$mode" != run ] && [ "$mode" != package ]; then
    echo "usage: $0 run|package|test|bench" >&2
    exit 2
fi

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "kestrelwave: missing packages; as root, run:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends --no-remove ${missing[*]}" >&2
    exit 1
fi

echo "kestrelwave: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
install=(apt-get install -y --no-install-recommends --no-remove)
# A trial first: what would have to go is named, and nothing is touched.
if ! "${as_root[@]}" "${install[@]}" --simulate "${missing[@]}" >/dev/null 2>&1; then
    echo "kestrelwave: installing ${missing[*]} would remove packages of this machine:" >&2
    "${as_root[@]}" apt-get install --simulate --no-install-recommends "${missing[@]}" 2>&1 |
        awk '/^Remv/ {print "  " $2}' >&2 || true
    echo "kestrelwave: nothing was installed or removed" >&2
    exit 1
fi
"${as_root[@]}" "${install[@]}" "${missing[@]}"
