#!/usr/bin/env bash
# The applet on a real X server of its own: the shaped 80 x 134 window appears in the bottom
# right corner, SIGTERM ends it the orderly way with the settings saved, and without a sound
# card it says so, ends when the box is closed and leaves the settings file as it was.
set -euo pipefail

applet=$1
work=$(mktemp -d)
xvfb_pid=""
applet_pid=""
cleanup() {
    [ -n "$applet_pid" ] && kill "$applet_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits up to ten seconds for a condition given as a command.
wait_for() {
    for _ in $(seq 100); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$HOME"

applet_window() { xdotool search --onlyvisible --name '^Kestrelwave$' | head -n 1; }

# The window on the simulated card.
"$applet" --mixer=sim:full --registry "$work/registry.reg" 2>"$work/applet.log" &
applet_pid=$!
wait_for applet_window || fail "no window appeared"
window=$(applet_window)
info=$(xwininfo -id "$window")
grep -q 'Width: 80$' <<<"$info" || fail "window width: $info"
grep -q 'Height: 134$' <<<"$info" || fail "window height: $info"
grep -q 'Absolute upper-left X:  944$' <<<"$info" || fail "window left: $info"
grep -q 'Absolute upper-left Y:  634$' <<<"$info" || fail "window top: $info"
xwininfo -id "$window" -shape | grep -q 'Window shape extents:  81x135+0+0' ||
    fail "the window has no shape"

kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly after SIGTERM"
applet_pid=""
grep -q '"X"=dword:000003b0' "$work/registry.reg" || fail "the position was not saved"
grep -q '"FStartMinimized"=dword:00000000' "$work/registry.reg" || fail "the options were not saved"

# No sound card: the message box, then the end; the settings file is untouched.
cp "$work/registry.reg" "$work/before.reg"
"$applet" --mixer=sim:nocard --registry "$work/registry.reg" 2>"$work/nocard.log" &
applet_pid=$!
wait_for applet_window || fail "no message box appeared"
box=$(applet_window)
xwininfo -id "$box" | grep -q 'Width: 80$' && fail "the main window showed without a sound card"
xdotool windowfocus --sync "$box" key Return
wait_for bash -c "! kill -0 $applet_pid" || fail "the applet did not end after the message box"
wait "$applet_pid" || fail "the applet failed after the message box"
applet_pid=""
cmp -s "$work/before.reg" "$work/registry.reg" || fail "the settings file changed"

echo "desktop applet: 2 passed, 0 failed"
