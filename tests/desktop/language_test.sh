#!/usr/bin/env bash
# The desktop's language, read as a screen reader reads it: under German and French locales the
# popup menu, the face's controls, the options dialog and the help text are in that language; under C they are the
# program's English texts exactly.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server
start_private_bus
start_accessibility_bus
start_window_manager

# LANG, the dialog's title, the help's first line, a menu item, the mixer's menu item (the menu
# text the user has not set), the volume slider's name, then lines the dialog must have, one per
# argument.
speaks() {
    local lang=$1 title=$2 usage=$3 menu=$4 mixer=$5 volume=$6
    shift 6
    LANG=$lang "$applet" --help | head -n 1 | grep -qx "$usage" ||
        fail "under $lang --help begins: $(LANG=$lang "$applet" --help | head -n 1)"
    start_program env LANG="$lang" "$applet" --mixer=sim:full --registry "$work/$lang.reg"
    xdotool mousemove $((left + 40)) $((top + 20)) click 3
    wait_for popup_menu_open || fail "the popup menu did not open"
    accessible tree Kestrelwave >"$work/menu"
    for item in "$menu" "$mixer"; do
        grep -qx " *menu item '$item'" "$work/menu" ||
            fail "under $lang no '$item' in the menu: $(grep 'menu item' "$work/menu")"
    done
    grep -q "^ *slider '$volume' value=" "$work/menu" || fail "under $lang the face has: $(grep slider "$work/menu")"
    # Options..., from the open menu.
    xdotool key Down Down Down Down Return
    accessible tree "$title" >"$work/dialog" || fail "under $lang no dialog \"$title\""
    for line in "$@"; do
        grep -qx " *$line\( checked\)\?" "$work/dialog" ||
            fail "under $lang no \"$line\" in: $(grep -v "^ *filler\|^ *panel" "$work/dialog")"
    done
    accessible press "$title" "${cancel:?}"
    kill -TERM "$applet_pid"
    wait "$applet_pid" || fail "under $lang the applet did not end cleanly"
    [ ! -s "$work/applet.log" ] || fail "under $lang the applet said: $(cat "$work/applet.log")"
    check
}

cancel=Cancel speaks C Options "Usage: kestrelwave \[OPTION\]..." "Exit" Mixer Volume \
    "page tab 'Colors and icons'" "page tab 'Presets names'" "page tab 'Desktop'" \
    "push button 'OK'" "push button 'Apply'" "check box 'Always on top'" \
    "radio button 'Launch the application: '" "check box 'Reverse the mouse wheel'"
cancel=Abbrechen speaks de_DE.UTF-8 Einstellungen "Aufruf: kestrelwave \[OPTION\]..." "Beenden" Mixer Lautstärke \
    "page tab 'Farben und Symbole'" "page tab 'Speicherplätze'" "page tab 'Desktop'" \
    "push button 'OK'" "push button 'Übernehmen'" "check box 'Immer im Vordergrund'" \
    "radio button 'Programm starten: '" "check box 'Mausrad umkehren'"
cancel=Annuler speaks fr_FR.UTF-8 Options "Utilisation : kestrelwave \[OPTION\]..." "Quitter" Mélangeur Volume \
    "page tab 'Couleurs et icônes'" "page tab 'Préréglages'" "page tab 'Bureau'" \
    "push button 'OK'" "push button 'Appliquer'" "check box 'Toujours au premier plan'" \
    "radio button 'Lancer le programme : '" "check box 'Inverser la molette de la souris'"

# A box with a short text in French is as wide as its title needs beside the title bar's
# buttons: "Carte son introuvable" under "Kestrelwave".
start_helper openbox openbox --sm-disable
await_helper openbox wm_ready
env LANG=fr_FR.UTF-8 "$applet" --mixer=sim:nocard --registry "$work/nocard.reg" 2>>"$work/applet.log" &
pids+=($!)
wait_for applet_window || fail "no box without a sound card"
width=$(xwininfo -id "$(applet_window)" | awk '/Width:/ {print $2}')
[ "$width" -ge 200 ] || fail "the box is $width pixels wide, too narrow for its title"
check
passed "desktop language"
