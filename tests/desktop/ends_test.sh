#!/usr/bin/env bash
# SIGTERM ends the real program in order within a second, whatever box or dialog waits: the
# "Sound card not found" box before the loop has started, the options dialog with a file dialog
# over it, the file dialog's own box, the about box, and the box of an exit save that failed.
# What a box would have said goes to standard error, and the settings are saved as Exit saves
# them. SIGHUP and SIGINT end it the same way.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server

dialog_window() { xdotool search --onlyvisible --name "^$1\$" | head -n 1; }

# A box titled Kestrelwave shows, and the applet's own window of 80 x 134 no longer does.
box_without_window() {
    local windows
    windows=$(xdotool search --onlyvisible --name '^Kestrelwave$') || return 1
    for id in $windows; do
        xwininfo -id "$id" | grep -q 'Width: 80$' && return 1
    done
    return 0
}

# Sends SIGTERM (or the signal given third) and waits up to a second for the end; then the exit
# status must be 0.
ends_within_a_second() {
    local pid=$1
    kill "-${3:-TERM}" "$pid"
    for _ in $(seq 10); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "$2: still running a second after SIG${3:-TERM}"
    wait "$pid" || fail "$2: the applet ended with status $?"
}

# The options dialog, and over it the file dialog of its Load button.
open_scheme_file_dialog() {
    menu_item 4
    wait_for dialog_window Options || fail "Options... did not open the dialog"
    read -r dx dy < <(position "$(dialog_window Options)")
    xdotool mousemove $((dx + 127)) $((dy + 249)) click 1
    wait_for dialog_window "Open KestrelWave color scheme file" || fail "Load opened no file dialog"
}

start_full() {
    rm -f "$work/registry.reg"
    start_applet --mixer=sim:full --registry "$work/registry.reg"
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
open_scheme_file_dialog
ends_within_a_second "$applet_pid" "the options and file dialogs"
grep -q '"X"=dword:' "$work/registry.reg" || fail "the settings were not saved"
check

# The file dialog's own box, which Qt opens for a name that is not there.
start_full
open_scheme_file_dialog
xdotool windowfocus --sync "$(dialog_window "Open KestrelWave color scheme file")" \
    type --delay 20 "no-such-scheme.kcs"
xdotool key Return
file_dialog_box() {
    [ "$(xdotool search --onlyvisible --name '^Open KestrelWave color scheme file$' | wc -l)" -ge 2 ]
}
wait_for file_dialog_box || fail "the file dialog showed no box of its own"
ends_within_a_second "$applet_pid" "the file dialog's own box"
grep -q '"X"=dword:' "$work/registry.reg" || fail "the settings were not saved"
check

# A closing terminal's SIGHUP and a Ctrl+C save and end as SIGTERM does.
for signal in HUP INT; do
    start_full
    ends_within_a_second "$applet_pid" "SIG$signal" "$signal"
    grep -q '"X"=dword:' "$work/registry.reg" || fail "SIG$signal did not save"
done
check

# A file-size limit that every save runs into: the saves fail and say so, once, and the program
# goes on until it is told to end.
# Its standard error is a pipe, which the limit does not reach.
rm -f "$work/registry.reg"
: >"$work/applet.log"
bash -c 'ulimit -f 0; exec "$@"' limit "$applet" --mixer=sim:full --registry "$work/registry.reg" \
    2> >(cat >>"$work/applet.log") &
applet_pid=$!
pids+=("$applet_pid")
wait_for applet_window || fail "under a file-size limit no window appeared"
window=$(applet_window)
read -r left top < <(position "$window")
menu_item 2 # Mute, which stores nothing; the window stays and the loop runs
sleep 0.5
kill -0 "$applet_pid" || fail "the file-size limit ended the program"
ends_within_a_second "$applet_pid" "a file-size limit"
sleep 0.2
grep -q "Cannot save settings to .*File too large" "$work/applet.log" ||
    fail "the failed save was not said: $(cat "$work/applet.log")"
check

start_full
menu_item 7
wait_for dialog_window "About Kestrelwave" || fail "About... did not open the about box"
ends_within_a_second "$applet_pid" "the about box"
grep -q '"X"=dword:' "$work/registry.reg" || fail "the settings were not saved"
check

# A settings file its user may not write: Exit's save fails and says so in a box, which a signal
# closes. The applet runs as a user without root's rights, who reads the file but cannot write.
if [ "$(id -u)" -eq 0 ]; then
    readonly_home="$work/readonly"
    mkdir -p "$readonly_home/runtime"
    chmod 755 "$work"
    chown nobody "$readonly_home/runtime"
    chmod 700 "$readonly_home/runtime"
    printf 'Windows Registry Editor Version 5.00\n' >"$readonly_home/registry.reg"
    chmod 444 "$readonly_home/registry.reg"
    chmod 555 "$readonly_home"
    : >"$work/applet.log"
    XDG_RUNTIME_DIR="$readonly_home/runtime" HOME="$readonly_home" \
        start_program setpriv --reuid=nobody --regid=nogroup --clear-groups \
        "$applet" --mixer=sim:full --registry "$readonly_home/registry.reg"
    menu_item 8
    wait_for box_without_window || fail "no box said that the exit save failed"
    ends_within_a_second "$applet_pid" "the box of the failed exit save"
    grep -q "kestrelwave: Cannot write registry value" "$work/applet.log" ||
        fail "the box's text was not said: $(cat "$work/applet.log")"
    check
fi

passed "desktop ends"
