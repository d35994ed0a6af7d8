#!/usr/bin/env bash
# Runs the applet on the simulated card in a private virtual X server, saves a screenshot of
# the screen's bottom right corner, then ends the applet the orderly way.
set -euo pipefail

applet=$1
screenshot=$2
work=$(mktemp -d)
xvfb_pid=""
applet_pid=""
backdrop_pid=""
cleanup() {
    [ -n "$applet_pid" ] && kill "$applet_pid" 2>/dev/null || true
    [ -n "$backdrop_pid" ] && kill "$backdrop_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 640x400x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

# A coloured desktop, so that the window's shape shows against it: a picture shown first,
# under every window mapped after it.
convert -size 640x400 gradient:'#7fa0c8'-'#3a5a80' "$work/desktop.png"
display -geometry 640x400+0+0 "$work/desktop.png" &
backdrop_pid=$!
for _ in $(seq 50); do
    xdotool search --onlyvisible --class display >/dev/null 2>&1 && break
    sleep 0.1
done

"$applet" --mixer=sim:full --registry "$work/registry.reg" &
applet_pid=$!
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Kestrelwave$' >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 0.5
mkdir -p "$(dirname "$screenshot")"
import -window root "$work/screen.png"
convert "$work/screen.png" -crop 160x180+480+220 +repage "$screenshot"
kill -TERM "$applet_pid"
wait "$applet_pid"
applet_pid=""
echo "screenshot saved as $screenshot"
