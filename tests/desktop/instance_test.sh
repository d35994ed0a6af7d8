#!/usr/bin/env bash
# One applet per settings file: a second start with the same file shows the running applet's
# window, restoring it from the tray, and ends with status 0; a start with another settings
# file runs beside it.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server
# A notification area, so that Minimize hides the window into it.
start_x_tray

start_applet --mixer=sim:full --registry "$work/registry.reg"
first_pid=$applet_pid
first_window=$window
mapped() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
unmapped() { ! mapped "$1"; }
menu_item 1 # Minimize
wait_for unmapped "$first_window" || fail "Minimize did not hide the window"
check

"$applet" --mixer=sim:full --registry "$work/registry.reg" 2>>"$work/applet.log" &
second_pid=$!
pids+=("$second_pid")
wait_for bash -c "! kill -0 $second_pid" || fail "the second start did not end"
wait "$second_pid" || fail "the second start ended with status $?"
wait_for mapped "$first_window" || fail "the running applet did not show its window"
kill -0 "$first_pid" || fail "the running applet ended"
check

"$applet" --mixer=sim:full --registry "$work/other.reg" 2>>"$work/other.log" &
other_pid=$!
pids+=("$other_pid")
two_windows() { [ "$(xdotool search --onlyvisible --name '^Kestrelwave$' | wc -l)" -ge 2 ]; }
wait_for two_windows || fail "another settings file did not run beside the first"
kill -0 "$other_pid" || fail "the applet of another settings file ended"
check

kill -TERM "$first_pid" "$other_pid"
wait "$first_pid" || fail "the first applet did not end cleanly"
wait "$other_pid" || fail "the other applet did not end cleanly"
# The first holds the volume keys and the microphone's: the other says so once for each, and
# nothing else.
[ "$(grep -c '^kestrelwave: the key XF86Audio[A-Za-z]* is taken by another program; it is left to it$' \
    "$work/other.log")" -eq 4 ] && [ "$(wc -l <"$work/other.log")" -eq 4 ] ||
    fail "the other applet said: $(cat "$work/other.log")"
check

# Without a runtime folder the socket is in a folder of the user's own under /tmp, and the guard
# needs no network library.
own="/tmp/kestrelwave-$(id -u)"
env -u XDG_RUNTIME_DIR "$applet" --mixer=sim:full --registry "$work/registry.reg" \
    2>>"$work/applet.log" &
first_pid=$!
pids+=("$first_pid")
wait_for applet_window || fail "no window appeared without a runtime folder"
[ "$(stat -c '%a %u' "$own")" = "700 $(id -u)" ] || fail "$own is $(stat -c '%a %u' "$own")"
[ -n "$(find "$own" -maxdepth 1 -type s)" ] || fail "no socket in $own"
env -u XDG_RUNTIME_DIR "$applet" --mixer=sim:full --registry "$work/registry.reg" \
    2>>"$work/applet.log"
kill -TERM "$first_pid"
wait "$first_pid" || fail "the applet without a runtime folder did not end cleanly"
ldd "$applet" | grep -q libQt6Network && fail "the program still links Qt's network library"
# Qt itself notes the missing runtime folder; the applet says nothing.
grep -v "^QStandardPaths: XDG_RUNTIME_DIR not set" "$work/applet.log" &&
    fail "the applet said: $(cat "$work/applet.log")"
check
passed "desktop instance"
