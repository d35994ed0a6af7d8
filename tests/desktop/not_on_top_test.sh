#!/usr/bin/env bash
# A face that is not always on top, under openbox with trayer: started so, and switched either
# way in the options dialog, the window it then has is painted from the back buffer and keeps
# its window states (no task-bar or pager entry while the tray holds the icon; above the others
# only while on top).
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server
start_private_bus
start_accessibility_bus
start_window_manager
start_x_tray
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbleton Software\\Kestrelwave]\n"FAlwaysOnTop"=dword:00000000\n' \
    >"$work/registry.reg"

# The face shows its dial, not the screen's black, and has the window states given.
face_as() {
    local states=$1 window_now dial
    wait_for applet_window || fail "no face"
    window_now=$(applet_window)
    read -r left top < <(position "$window_now")
    painted() { [ "$(pixel $((left + 40)) $((top + 63)))" != "$(pixel 5 300)" ]; }
    wait_for painted || fail "the face is not painted ($1): $(pixel $((left + 40)) $((top + 63)))"
    dial=$(xprop -id "$window_now" _NET_WM_STATE)
    for state in SKIP_TASKBAR SKIP_PAGER ABOVE; do
        if [[ " $states " == *" $state "* ]]; then
            [[ "$dial" == *"_NET_WM_STATE_$state"* ]] || fail "no $state ($1): $dial"
        else
            [[ "$dial" != *"_NET_WM_STATE_$state"* ]] || fail "$state while it should not be: $dial"
        fi
    done
}

start_applet --mixer=sim --registry "$work/registry.reg"
sleep 0.5
face_as "SKIP_TASKBAR SKIP_PAGER"
check
for states in "SKIP_TASKBAR SKIP_PAGER ABOVE" "SKIP_TASKBAR SKIP_PAGER"; do
    menu_item 4
    accessible press Options "Always on top"
    press Options OK
    wait_for bash -c '[ -z "$(xdotool search --onlyvisible --name "^Options$")" ]' ||
        fail "the options dialog did not close"
    sleep 0.5
    face_as "$states"
    check
done
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"
passed "desktop not on top"
