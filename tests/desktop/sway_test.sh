#!/usr/bin/env bash
# The program under sway, headless and with no input devices but a virtual pointer and keyboard,
# told to tile every window, with waybar as its tray. The face is a surface on the overlay layer:
# at its stored place above a terminal that fills the screen, transparent outside its shape, no
# window of sway's, the keyboard left to the terminal; a drag moves it, the place is kept for the
# next start, and a scale that leaves it outside the output brings it back inside. A click on
# its icon in waybar hides and shows it. Not on top, it is a window of sway's, which a click
# with a host's activation token focuses. A volume key bound in sway's configuration reaches it.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
input=(/usr/bin/python3 "$(dirname "$0")/wayland_input.py")
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$HOME"
unset DISPLAY QT_QPA_PLATFORM WAYLAND_DISPLAY
start_private_bus without-activation

# sway refuses to run as root: there it runs as nobody, in a folder of its own that the tests
# reach by its absolute path.
sway_dir="$work/sway"
mkdir -m 700 "$sway_dir"
cat >"$work/sway.config" <<'CONF'
output HEADLESS-1 resolution 800x600 position 0 0 bg #204060 solid_color
default_border none
default_floating_border none
xwayland disable
focus_on_window_activation focus
for_window [title=".*"] floating disable
no_focus [title="^Kestrelwave$"]
CONF
as_sway=()
if [ "$(id -u)" -eq 0 ]; then
    chmod 711 "$work"
    chown nobody "$sway_dir"
    chmod 644 "$work/sway.config"
    as_sway=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
start_helper sway env -i XDG_RUNTIME_DIR="$sway_dir" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${as_sway[@]}" sway -c "$work/sway.config"
await_helper sway bash -c "ls '$sway_dir'/wayland-* '$sway_dir'/sway-ipc.*.sock"
export WAYLAND_DISPLAY
WAYLAND_DISPLAY=$(ls "$sway_dir"/wayland-? | head -n 1)
SWAYSOCK=$(ls "$sway_dir"/sway-ipc.*.sock)
export SWAYSOCK
# A bar at the bottom, 30 pixels tall, with the tray; its watcher is the bus's.
echo '{"layer": "top", "position": "bottom", "height": 30, "modules-right": ["tray"]}' \
    >"$work/waybar.json"
start_helper waybar waybar -c "$work/waybar.json"
await_helper waybar host_registered

shot() { grim "$1" 2>/dev/null; }
# The box where the screen above the bar differs from the one taken before the face came.
above_bar=800x570+0+0
face_box() {
    shot "$work/now.png" || return 1
    box=$(convert "$work/before.png" "$work/now.png" -compose difference -composite \
        -crop "$above_bar" +repage -threshold 0 -trim -format '%w %h %X %Y' info:)
    box=${box//+/}; cp "$work"/*.png /tmp/dbg/ 2>/dev/null || true
    echo "$box"
}
face_at() { [ "$(face_box)" = "$1" ]; }
at() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | awk 'NR == 2 {print $3}'; }
windows() { swaymsg -t get_tree | grep -c '"pid":' || true; }
windows_are() { [ "$(windows)" -eq "$1" ]; }
face_gone() {
    shot "$work/now.png" && [ "$(compare -metric AE "$work/before.png" "$work/now.png" \
        -crop "$above_bar" +repage null: 2>&1)" = 0 ]
}
focused_title() {
    swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node):
    if node.get("focused"):
        print(node.get("name"))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
focused_is() { [ "$(focused_title)" = "$1" ]; }
level_is_not() { [ "$("$applet" --registry "$registry" --status)" != "$1" ]; }

start_helper terminal weston-terminal
await_helper terminal windows_are 1
sleep 1
shot "$work/before.png" || fail "no screenshot of the terminal"
for point in "10 10" "400 300" "790 590"; do
    [ "$(at "$work/before.png" $point)" != "#204060" ] || fail "the terminal does not fill the screen"
done
check

registry="$work/layer.reg"
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbleton Software\\Kestrelwave]\n"X"=dword:00000064\n"Y"=dword:00000032\n' >"$registry"
# The desktop's opener, which F1 has open the help.
mkdir -p "$work/opener"
printf '#!/bin/sh\necho "$1" >>"%s"\n' "$work/opened" >"$work/opener/xdg-open"
chmod +x "$work/opener/xdg-open"
start_applet() {
    : >"$work/applet.log"
    PATH="$work/opener:$PATH" "$applet" --mixer=sim:full --registry "$1" 2>>"$work/applet.log" &
    applet_pid=$!
    pids+=("$applet_pid")
}
stop_applet() {
    kill -TERM "$applet_pid"
    wait "$applet_pid" || fail "the applet did not end cleanly under sway: $?"
}

start_applet "$registry"
wait_for face_at "80 134 100 50" || fail "the face is not at its stored place 100,50: $(face_box)"
shot "$work/face.png"
for corner in "100 183" "179 183"; do
    read -r cx cy <<<"$corner"
    [ "$(at "$work/before.png" "$cx" "$cy")" = "$(at "$work/face.png" "$cx" "$cy")" ] ||
        fail "the corner at $cx,$cy hides the terminal"
done
[ "$(windows)" -eq 1 ] || fail "sway has a window of the applet to tile: $(swaymsg -t get_tree)"
focused_is "Wayland Terminal" || fail "the face took the focus from the terminal: $(focused_title)"
[ -z "$(grep -v '^$' "$work/applet.log")" ] || fail "on the layer it said: $(cat "$work/applet.log")"
check

# Dragged by its title, it follows the pointer; the wheel over it turns the volume.
"${input[@]}" 800 600 move 130 57 press move 200 100 move 300 200 move 430 357 release
wait_for face_at "80 134 400 350" || fail "the drag left the face at $(face_box), not 400,350"
check
# The wheel over a corner outside the shape goes to the terminal below; over the face it turns
# the volume, as much each time.
status() { "$applet" --registry "$registry" --status; }
level=$(status)
"${input[@]}" 800 600 move 401 482 wheel 2 move 440 420 wheel 2
wait_for level_is_not "$level" || fail "the wheel over the face left the level at $level"
sleep 0.5
turned=$(status)
"${input[@]}" 800 600 move 440 420 wheel 2
wait_for level_is_not "$turned" || fail "the wheel over the face left the level at $turned"
sleep 0.5
[ $((${turned%% *} - ${level%% *})) -eq $(($(status | cut -d' ' -f1) - ${turned%% *})) ] ||
    fail "the wheel over the corner outside the shape turned the volume: $level, $turned, $(status)"
check

# A click gives the face the keyboard, F1 opens the help, and the pointer leaving it gives the
# keyboard back to the terminal.
"${input[@]}" 800 600 move 440 420 press release wait 0.3 key 59 wait 0.3
wait_for test -s "$work/opened" || fail "F1 on the face clicked opened nothing"
grep -q 'kestrelwave.html#contents$' "$work/opened" || fail "F1 opened $(cat "$work/opened")"
"${input[@]}" 800 600 move 440 420 wait 0.3 move 100 500
wait_for focused_is "Wayland Terminal" ||
    fail "the pointer off the face left the keyboard with it: $(focused_title)"
check

# The secondary button opens the menu, which Qt can make only a window of sway's: one that
# floats above the terminal rather than tiling it, and whose Mute item mutes. (A rule that tiles
# every window tiles it too: sway is told to tile only by its default from here on.)
sed -i '/floating disable/d' "$work/sway.config"
swaymsg reload >/dev/null
"${input[@]}" 800 600 move 440 420 press right release right
wait_for windows_are 2 || fail "the secondary button opened no menu"
menu_rect() {
    swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node):
    for child in node.get("floating_nodes", []):
        if child.get("pid"):
            r = child["rect"]
            print(r["x"], r["y"], r["width"], r["height"])
    for child in node.get("nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
read -r mx my mw mh <<<"$(menu_rect)"
[ -n "${mh:-}" ] || fail "the menu does not float: $(swaymsg -t get_tree | grep -E '"(name|type|pid)"')"
[ "$mw" -lt 400 ] && [ "$mh" -lt 400 ] || fail "the menu is $mw x $mh, as if tiled"
# Mute is the second item, below Minimize and a separator.
"${input[@]}" 800 600 move $((mx + 40)) $((my + 34)) wait 0.3 press release
wait_for bash -c "'$applet' --registry '$registry' --status | grep -q muted" ||
    fail "the menu's Mute did not mute: $("$applet" --registry "$registry" --status)"
wait_for windows_are 1 || fail "the menu stayed open after its item was chosen"
check

# A click on its icon in waybar hides the face and the next one shows it again. The icon is
# where the bar changed when the applet came.
icon=$(convert "$work/before.png" "$work/face.png" -compose difference -composite \
    -crop 800x30+0+570 +repage -threshold 0 -trim -format '%w %h %X %Y' info:)
read -r iw ih ix iy <<<"${icon//+/}"
[ "$iw" -ge 16 ] && [ "$iw" -le 40 ] || fail "waybar shows no icon of the applet: $icon"
icon_click() { "${input[@]}" 800 600 move $((ix + iw / 2)) $((570 + iy + ih / 2)) press release; }
icon_click
wait_for face_gone || fail "a click on the icon did not hide the face: $(face_box)"
icon_click
wait_for face_at "80 134 400 350" || fail "the next click did not show the face: $(face_box)"
check
# From here the host's click comes over the bus, as waybar sends it, where the icon may be
# elsewhere.
item=$(sni_items | tail -n 1)
click() {
    gdbus call --session --dest "$item" --object-path /StatusNotifierItem \
        --method org.kde.StatusNotifierItem.Activate 0 0 >/dev/null
}

# A scale that leaves it outside the usable 400 x 270 brings it back inside, twice as sharp;
# the place the user chose is still the one kept.
# The terminal redrawn at that scale is what the face is found against, taken while it is hidden.
cp "$work/before.png" "$work/scale1.png"
click
wait_for face_gone || fail "a tray click did not hide the face"
swaymsg output HEADLESS-1 scale 2 >/dev/null
above_bar=800x540+0+0
sleep 1
shot "$work/before.png"
click
wait_for face_at "160 268 640 272" || fail "at scale 2 the face is at $(face_box), not inside"
check
click
wait_for face_gone || fail "a tray click did not hide the face"
swaymsg output HEADLESS-1 scale 1 >/dev/null
above_bar=800x570+0+0
cp "$work/scale1.png" "$work/before.png"
wait_for face_gone || fail "back at scale 1 the terminal is not as it was"
click
wait_for face_at "80 134 400 350" || fail "back at scale 1 the face is at $(face_box), not 400,350"
check
stop_applet
grep -q '"X"=dword:00000190' "$registry" && grep -q '"Y"=dword:0000015e' "$registry" ||
    fail "the place dragged to was not kept: $(grep '"[XY]"' "$registry")"
start_applet "$registry"
wait_for face_at "80 134 400 350" || fail "after a restart the face is at $(face_box), not 400,350"
stop_applet
check

# Not on top, the face is a window that sway tiles beside the terminal; shown by a tray click
# that brings the host's token, it has the focus, which sway gives no new window of its title.
registry="$work/window.reg"
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbleton Software\\Kestrelwave]\n"FAlwaysOnTop"=dword:00000000\n' >"$registry"
start_applet "$registry"
wait_for windows_are 2 ||
    fail "not on top, the face is no window of sway's: $(swaymsg -t get_tree)"
item=$(sni_items | tail -n 1)
click
wait_for windows_are 1 || fail "a tray click did not hide the window"
[ "$(focused_title)" != Kestrelwave ] || fail "the hidden face has the focus"
gdbus call --session --dest "$item" --object-path /StatusNotifierItem \
    --method org.kde.StatusNotifierItem.ProvideXdgActivationToken "$("${input[@]}" token)" >/dev/null
click
wait_for focused_is Kestrelwave ||
    fail "shown with the host's token, the face has not the focus: $(focused_title)"
stop_applet
check

# A volume key bound in sway's configuration runs a command, as sway's user, that reaches the
# applet of that user.
own="$work/own"
mkdir -m 700 "$own"
# A copy of its own, which that user can run wherever the build tree lies.
cp "$applet" "$own/kestrelwave"
applet="$own/kestrelwave"
[ -z "${as_sway[*]}" ] || chown -R nobody "$own"
as_user=("${as_sway[@]}" env HOME="$own" XDG_RUNTIME_DIR="$sway_dir" WAYLAND_DISPLAY="$WAYLAND_DISPLAY")
printf 'bindsym XF86AudioRaiseVolume exec %s --volume=+5 --registry %s\n' "$applet" \
    "$own/keys.reg" >>"$work/sway.config"
swaymsg reload >/dev/null
"${as_user[@]}" "$applet" --mixer=sim:full --registry "$own/keys.reg" 2>>"$work/applet.log" &
applet_pid=$!
pids+=("$applet_pid")
own_status() { "${as_user[@]}" "$applet" --registry "$own/keys.reg" --status 2>/dev/null; }
status_is() { [ "$(own_status)" = "$1" ]; }
wait_for own_status || fail "the applet of sway's user did not start: $(cat "$work/applet.log")"
level=$(own_status)
"${input[@]}" 800 600 key 115
wait_for status_is "$((${level%% *} + 5)) %" ||
    fail "the bound key left the volume at $(own_status)"
stop_applet
check
passed "desktop sway"
