#!/usr/bin/env bash
# The program under a headless Wayland compositor (weston). Without XWayland it runs as a
# Wayland client: the corners outside its shape show the desktop behind them, it says once that
# its position cannot be kept, says nothing else, and stores no position it could not know.
# With XWayland it runs as an X client, which places itself and stays on top. A
# StatusNotifierItem host that comes after the applet gets its item, as on X.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$HOME"
unset DISPLAY QT_QPA_PLATFORM
start_private_bus

# Starts weston on a socket of its own, with the options given: no panel (whose clock changes
# the screen), a plain background.
printf '[shell]\npanel-position=none\nbackground-color=0xff204060\nstartup-animation=none\nanimation=none\n' >"$work/weston.ini"
start_weston() {
    local socket=$1
    shift
    weston --backend=headless-backend.so --use-pixman --debug --idle-time=0 \
        --config="$work/weston.ini" \
        --socket="$socket" "$@" >"$work/$socket.log" 2>&1 &
    pids+=($!)
    wait_for_seconds 30 test -S "$XDG_RUNTIME_DIR/$socket" ||
        fail "weston did not start: $(cat "$work/$socket.log")"
}
# A screenshot of the compositor's output into the file.
screenshot() {
    rm -f "$work"/wayland-screenshot-*.png
    (cd "$work" && weston-screenshooter) >/dev/null 2>&1 || return 1
    mv "$work"/wayland-screenshot-*.png "$1"
}

export WAYLAND_DISPLAY=wayland-plain
start_weston "$WAYLAND_DISPLAY"
sleep 0.5
wait_for screenshot "$work/before.png" || fail "no screenshot of the empty desktop"
"$applet" --mixer=sim:full --registry "$work/wayland.reg" 2>>"$work/applet.log" &
applet_pid=$!
pids+=("$applet_pid")
# The window is where the screen changed.
window_box() {
    screenshot "$work/after.png" || return 1
    box=$(convert "$work/before.png" "$work/after.png" -compose difference -composite \
        -threshold 0 -trim -format '%w %h %X %Y' info:)
    [ "${box%% *}" -gt 40 ]
}
wait_for window_box || { cp $work/*.png /tmp/; fail "the window did not appear on the compositor ($box)"; }
read -r width height x y <<<"$box"
x=${x#+} y=${y#+}
[ "$width" -eq 80 ] && [ "$height" -eq 134 ] || fail "the window changed ${width}x$height pixels"
at() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | awk 'NR == 2 {print $3}'; }
for corner in "$x $((y + height - 1))" "$((x + width - 1)) $((y + height - 1))"; do
    read -r cx cy <<<"$corner"
    [ "$(at "$work/before.png" "$cx" "$cy")" = "$(at "$work/after.png" "$cx" "$cy")" ] ||
        fail "the corner at $cx,$cy hides the desktop: $(at "$work/after.png" "$cx" "$cy")"
done
check
[ -z "$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.ListNames | grep -o 'org.kde.StatusNotifierItem-[0-9-]*')" ] ||
    fail "without a host the applet registered an item"
start_sni_host --no-strut # struts are X's
wait_for_seconds 5 bash -c "$(declare -f watcher_property sni_items); [ \"\$(sni_items | wc -l)\" -eq 1 ]" ||
    fail "a host that came later got no item: $(watcher_property RegisteredStatusNotifierItems)"
check
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly on Wayland"
[ "$(wc -l <"$work/applet.log")" -eq 1 ] && grep -q "^kestrelwave: .*position" "$work/applet.log" ||
    fail "on Wayland it said: $(cat "$work/applet.log")"
check
grep -q '"X"=\|"Y"=' "$work/wayland.reg" && fail "a position it could not know was stored"
grep -q '"FAlwaysOnTop"' "$work/wayland.reg" || fail "the other settings were not saved"
check

# Where the desktop portal offers global shortcuts, the volume keys are bound through it, and
# a key it reports reaches the sound server.
start_sound_server
start_helper portal /usr/bin/python3 "$(dirname "$0")/global_shortcuts_portal.py" mute
wait_for gdbus introspect --session --dest org.freedesktop.portal.Desktop \
    --object-path /org/freedesktop/portal/desktop || fail "the portal did not start: $(cat "$work/portal.log")"
: >"$work/applet.log"
"$applet" --registry "$work/portal.reg" 2>>"$work/applet.log" &
applet_pid=$!
pids+=("$applet_pid")
wait_for grep -q pressed "$work/portal.log" || fail "the portal was not asked for shortcuts: $(cat "$work/portal.log")"
for key in "raise-volume XF86AudioRaiseVolume" "lower-volume XF86AudioLowerVolume" "mute XF86AudioMute"; do
    grep -qx "bound $key" "$work/portal.log" || fail "not bound: $key; the portal saw: $(cat "$work/portal.log")"
done
check
wait_for sink_muted null yes || fail "the portal's mute key did not mute the sink"
check
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly with the portal"
stop_helper portal

# With XWayland the applet is an X client.
: >"$work/applet.log"
export WAYLAND_DISPLAY=wayland-x
start_weston "$WAYLAND_DISPLAY" --xwayland
wait_for grep -q "xserver listening on display" "$work/$WAYLAND_DISPLAY.log" ||
    fail "weston started no XWayland: $(cat "$work/$WAYLAND_DISPLAY.log")"
export DISPLAY=$(grep -o "xserver listening on display :[0-9]*" "$work/$WAYLAND_DISPLAY.log" | grep -o ":[0-9]*")
"$applet" --mixer=sim:full --registry "$work/xwayland.reg" 2>>"$work/applet.log" &
applet_pid=$!
pids+=("$applet_pid")
wait_for applet_window || fail "the applet did not run as an X client under XWayland"
check
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly under XWayland"
grep -q '"X"=dword:' "$work/xwayland.reg" || fail "as an X client it kept no position"
check
passed "desktop Wayland"
