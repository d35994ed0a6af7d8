#!/usr/bin/env bash
# Installs the package into a fresh Debian 12 (a minimal debootstrap in a folder, as root) with
# apt-get, as a new user would, and runs the installed program there under Xvfb: it shows its
# window, says nothing, finds its help page and schemes, and ends cleanly on SIGTERM.
#   scripts/fresh-debian-check.sh PACKAGE.deb [FOLDER]
set -euo pipefail

deb=$(readlink -f "$1")
root=${2:-$(mktemp -d)}
[ "$(id -u)" -eq 0 ] || { echo "run as root: debootstrap and chroot need it" >&2; exit 1; }
command -v debootstrap >/dev/null ||
    apt-get install -y --no-install-recommends --no-remove debootstrap >/dev/null
[ -x "$root/usr/bin/apt-get" ] ||
    debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$root.log"
cp "$deb" "$root/root/"
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
trap 'umount "$root/proc" 2>/dev/null || true' EXIT
chroot "$root" /bin/bash -euo pipefail -c "
export DEBIAN_FRONTEND=noninteractive HOME=/root XDG_RUNTIME_DIR=/tmp/runtime
apt-get update -qq
apt-get install -y -qq ./root/$(basename "$deb") >/root/install.log
apt-get install -y -qq --no-install-recommends xvfb xdotool >/root/tools.log
mkdir -m 700 -p \$XDG_RUNTIME_DIR
Xvfb :7 -screen 0 640x480x24 >/dev/null 2>&1 &
export DISPLAY=:7
sleep 1
kestrelwave --mixer=sim:full --registry /root/registry.reg 2>/root/applet.log &
pid=\$!
for _ in \$(seq 50); do xdotool search --onlyvisible --name '^Kestrelwave\$' >/dev/null && break; sleep 0.1; done
xdotool search --onlyvisible --name '^Kestrelwave\$' >/dev/null || { echo 'no window' >&2; exit 1; }
kill -TERM \$pid
wait \$pid
[ ! -s /root/applet.log ] || { echo \"it said: \$(cat /root/applet.log)\" >&2; exit 1; }
test -f /usr/share/kestrelwave/kestrelwave.html
ls /usr/share/kestrelwave/schemes/*.kcs >/dev/null
kill %1
echo \"fresh Debian 12: installed with apt-get, ran, ended cleanly (\$(kestrelwave --version))\"
"
