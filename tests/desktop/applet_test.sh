#!/usr/bin/env bash
# The applet on a real X server of its own: the shaped 80 x 134 window appears in the bottom
# right corner, SIGTERM ends it the orderly way with the settings saved, and without a sound
# card it says so, ends when the box is closed and leaves the settings file as it was.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server

# The window on the simulated card.
"$applet" --mixer=sim:full --registry "$work/registry.reg" 2>"$work/applet.log" &
applet_pid=$!
pids+=("$applet_pid")
wait_for applet_window || fail "no window appeared"
window=$(applet_window)
info=$(xwininfo -id "$window")
grep -q 'Width: 80$' <<<"$info" || fail "window width: $info"
grep -q 'Height: 134$' <<<"$info" || fail "window height: $info"
grep -q 'Absolute upper-left X:  944$' <<<"$info" || fail "window left: $info"
grep -q 'Absolute upper-left Y:  634$' <<<"$info" || fail "window top: $info"
xwininfo -id "$window" -shape | grep -q 'Window shape extents:  81x135+0+0' ||
    fail "the window has no shape"
check

kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly after SIGTERM"
grep -q '"X"=dword:000003b0' "$work/registry.reg" || fail "the position was not saved"
grep -q '"FStartMinimized"=dword:00000000' "$work/registry.reg" || fail "the options were not saved"
check

# No sound card: the message box, then the end; the settings file is untouched.
cp "$work/registry.reg" "$work/before.reg"
"$applet" --mixer=sim:nocard --registry "$work/registry.reg" 2>"$work/nocard.log" &
applet_pid=$!
pids+=("$applet_pid")
wait_for applet_window || fail "no message box appeared"
box=$(applet_window)
xwininfo -id "$box" | grep -q 'Width: 80$' && fail "the main window showed without a sound card"
xdotool windowfocus --sync "$box" key Return
wait_for bash -c "! kill -0 $applet_pid" || fail "the applet did not end after the message box"
wait "$applet_pid" || fail "the applet failed after the message box"
cmp -s "$work/before.reg" "$work/registry.reg" || fail "the settings file changed"

check

# With tooltips on, one shows over the face while another window is the active one, as it
# mostly is for an applet.
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbleton Software\\Kestrelwave]\n"FShowTooltips"=dword:00000001\n' \
    >"$work/tips.reg"
start_applet --mixer=sim --registry "$work/tips.reg"
start_helper other xmessage -title other -geometry +10+10 other
wait_for xdotool search --onlyvisible --name '^other$' || fail "no other window"
xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "^other$" | head -n 1)"
xdotool mousemove $((left + 40)) $((top + 94))
sleep 0.2
xdotool mousemove $((left + 42)) $((top + 95))
wait_for beside_face_shown || fail "no tooltip over the inactive face"
stop_helper other
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"
check

# The Mixer item: the shipped default starts the desktop's own mixer (a stand-in pavucontrol on
# the search path); a bare name the user typed that is no program says so and starts nothing.
mkdir -p "$work/bin"
printf '#!/bin/sh\ntouch "%s/mixer-started"\n' "$work" >"$work/bin/pavucontrol"
chmod +x "$work/bin/pavucontrol"
for command in SNDVOL32.EXE nosuchprog; do
    rm -f "$work/mixer-started"
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbleton Software\\Kestrelwave]\n"DefaultPopupMenuCommand"="%s"\n' \
        "$command" >"$work/mixer.reg"
    PATH="$work/bin:$PATH" start_applet --mixer=sim --registry "$work/mixer.reg"
    menu_item 3
    if [ "$command" = SNDVOL32.EXE ]; then
        wait_for test -e "$work/mixer-started" || fail "the default did not start the desktop's mixer"
    else
        boxes() { [ "$(xdotool search --onlyvisible --name '^Kestrelwave$' | wc -l)" -ge 2 ]; }
        wait_for boxes || fail "no box for a command that is not there"
        [ ! -e "$work/mixer-started" ] || fail "nosuchprog started the desktop's mixer"
    fi
    kill -TERM "$applet_pid"
    wait "$applet_pid" || fail "the applet did not end cleanly"
done
[ "$(grep -c "Can't execute nosuchprog" "$work/applet.log")" -eq 1 ] ||
    fail "the box at the end: $(cat "$work/applet.log")"
check
passed "desktop applet"
