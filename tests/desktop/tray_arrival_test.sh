#!/usr/bin/env bash
# The notification area as a login brings it, before or after the applet: an X tray (trayer)
# and a StatusNotifierItem watcher with its host, under openbox on a private session bus. Each
# time the icon is there within five seconds, once, in the kind the desktop has now; the face
# leaves the task list and the pager while the icon is held, and comes back to them when it is not.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server
start_private_bus
start_window_manager

skips_task_list() { xprop -id "$window" _NET_WM_STATE | grep -q '_NET_WM_STATE_SKIP_TASKBAR.*_NET_WM_STATE_SKIP_PAGER\|_NET_WM_STATE_SKIP_PAGER.*_NET_WM_STATE_SKIP_TASKBAR'; }
listed() { ! skips_task_list; }
one_x_icon() { [ "$(tray_icons | wc -l)" -eq 1 ] && [ -z "$(sni_items 2>/dev/null)" ]; }
one_item() { [ "$(sni_items | wc -l)" -eq 1 ] && [ -z "$(tray_icons)" ]; }

# An X tray before the applet.
start_x_tray
start_applet --mixer=sim:full --registry "$work/registry.reg"
wait_for_seconds 5 one_x_icon || fail "with the tray first, the icons are: $(tray_icons) $(sni_items)"
wait_for skips_task_list || fail "held in the tray, the face is listed: $(xprop -id "$window" _NET_WM_STATE)"
check

# A StatusNotifierItem host after it: the item comes and the X icon goes.
start_sni_host
wait_for_seconds 5 one_item || fail "with a late host, the icons are: $(tray_icons) $(sni_items)"
skips_task_list || fail "held by the host, the face is listed"
check

# The host ends: the X icon comes back.
stop_helper gtk-sni-tray-standalone
stop_helper status-notifier-watcher
wait_for_seconds 5 one_x_icon || fail "with the host gone, the icons are: $(tray_icons) $(sni_items)"
check

# The X tray ends too: nothing holds the icon, and the face is on the task list again.
stop_helper trayer
wait_for listed || fail "without a tray the face is still off the task list"
check
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"

# An X tray after the applet, which started hidden: it stays hidden, in the tray.
sed -i 's/"FStartMinimized"=dword:00000000/"FStartMinimized"=dword:00000001/' "$work/registry.reg"
grep -q '"FStartMinimized"=dword:00000001' "$work/registry.reg" || fail "no FStartMinimized was stored"
"$applet" --mixer=sim:full --registry "$work/registry.reg" 2>>"$work/applet.log" &
applet_pid=$!
pids+=("$applet_pid")
sleep 2
start_x_tray
wait_for_seconds 5 one_x_icon || fail "with a late tray, the icons are: $(tray_icons) $(sni_items)"
sleep 4 # past the five seconds that a window started hidden waits for a tray
[ -z "$(applet_window)" ] || fail "the late tray came, yet the hidden window showed itself"
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly the second time"
stop_helper trayer
check

# A host before the applet: the item, and no X icon.
start_x_tray
start_sni_host
sed -i 's/"FStartMinimized"=dword:00000001/"FStartMinimized"=dword:00000000/' "$work/registry.reg"
start_applet --mixer=sim:full --registry "$work/registry.reg"
wait_for_seconds 5 one_item || fail "with the host first, the icons are: $(tray_icons) $(sni_items)"
wait_for skips_task_list || fail "held by the host from the start, the face is listed"
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly the third time"
[ ! -s "$work/applet.log" ] || fail "the applet said: $(cat "$work/applet.log")"
check
passed "desktop tray arrival"
