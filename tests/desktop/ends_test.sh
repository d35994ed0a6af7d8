#!/usr/bin/env bash
# SIGTERM ends the real program in order within a second, whatever box or dialog waits: the
# "Sound card not found" box before the loop has started, the options dialog with a file dialog
# over it, and the about box. What a box would have said goes to standard error, and the
# settings are saved as Exit saves them.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server

dialog_window() { xdotool search --onlyvisible --name "^$1\$" | head -n 1; }

# Sends SIGTERM and waits up to a second for the end; then the exit status must be 0.
ends_within_a_second() {
    local pid=$1
    kill -TERM "$pid"
    for _ in $(seq 10); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "$2: still running a second after SIGTERM"
    wait "$pid" || fail "$2: the applet ended with status $?"
}

start_full() {
    rm -f "$work/registry.reg"
    start_applet --mixer=sim:full --registry "$work/registry.reg"
    sleep 0.3
}

# Opens the n-th item of the window's popup menu with the keyboard.
menu_item() {
    xdotool mousemove $((left + 40)) $((top + 20)) click 3
    sleep 0.5
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
}

"$applet" --mixer=sim:nocard --registry "$work/nocard.reg" 2>"$work/nocard.log" &
applet_pid=$!
pids+=("$applet_pid")
wait_for applet_window || fail "the box did not appear"
ends_within_a_second "$applet_pid" "the Sound card not found box"
grep -q "kestrelwave: Sound card not found" "$work/nocard.log" ||
    fail "the box's text was not said: $(cat "$work/nocard.log")"
check

start_full
menu_item 4
wait_for dialog_window Options || fail "Options... did not open the dialog"
read -r dx dy < <(position "$(dialog_window Options)")
xdotool mousemove $((dx + 127)) $((dy + 249)) click 1
wait_for dialog_window "Open KestrelWave color scheme file" || fail "Load opened no file dialog"
ends_within_a_second "$applet_pid" "the options and file dialogs"
grep -q '"X"=dword:' "$work/registry.reg" || fail "the settings were not saved"
check

start_full
menu_item 5
wait_for dialog_window "About Kestrelwave" || fail "About... did not open the about box"
ends_within_a_second "$applet_pid" "the about box"
grep -q '"X"=dword:' "$work/registry.reg" || fail "the settings were not saved"
check

passed "desktop ends"
