#!/usr/bin/env bash
# The watcher's word on the item, against the real program on a private bus: a watcher that says
# a host is there but refuses the item leaves the face in the task list, where it can be found
# again, instead of hiding it into nothing, and a watcher
# that takes the name over while the host stays hears of the item.
set -euo pipefail

applet=$1
here=$(dirname "$0")
source "$here/common.sh"
start_x_server
start_window_manager
start_private_bus
start_sound_server

start_helper refusing /usr/bin/python3 "$here/fake_watcher.py" refuse
await_helper refusing grep -qx ready "$work/refusing.log"
start_applet --registry "$work/registry.reg"
# The refusal comes a moment after the start; a face the tray held would leave the task list.
sleep 2
! xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    fail "the face left the task list for a tray that refused the item"
check

start_helper accepting /usr/bin/python3 "$here/fake_watcher.py" accept
await_helper accepting grep -qx ready "$work/accepting.log"
wait_for grep -q "^registered org.kde.StatusNotifierItem-$applet_pid-" "$work/accepting.log" ||
    fail "the watcher that took the name over never heard of the item"
check

kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"
passed "desktop StatusNotifierItem registration"
