#!/usr/bin/env bash
# The StatusNotifierItem's picture in xfce4-panel's tray, which scales the largest of an item's
# pictures to its size unless it finds the icon the item names in the folder the item gives:
# the panel shows the art pixel for pixel at one of the sizes offered, each a file in the icon
# theme layout of the applet's own runtime folder.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server
start_window_manager
start_private_bus
start_helper panel xfce4-panel
# The item's picture as the panel has drawn it: the tray's host is on the bus.
await_helper panel bash -c "gdbus call --session --dest org.kde.StatusNotifierWatcher \
    --object-path /StatusNotifierWatcher --method org.freedesktop.DBus.Properties.Get \
    org.kde.StatusNotifierWatcher IsStatusNotifierHostRegistered | grep -q true"
start_applet --mixer=sim:full --registry "$work/registry.reg"
icons="$XDG_RUNTIME_DIR/kestrelwave/icons/hicolor"
wait_for bash -c "ls '$icons'/22x22/apps/kestrelwave-tray-*.png" ||
    fail "no icon files in $icons: $(ls -R "$XDG_RUNTIME_DIR")"
sizes=$(ls "$icons" | sort -n | tr '\n' ' ')
[ "$sizes" = "16x16 22x22 24x24 32x32 48x48 64x64 " ] || fail "the icon files' sizes: $sizes"
[ "$(stat -c %a "$XDG_RUNTIME_DIR/kestrelwave")" = 700 ] ||
    fail "the folder of the icon files may be entered by others"
check

# Whether the panel shows the icon NAME pixel for pixel, at one of its sizes.
shown() {
    import -window root -crop 1024x40+0+0 +repage "$work/panel.png"
    /usr/bin/python3 "$(dirname "$0")/find_picture.py" "$work/panel.png" "$icons"/*/apps/"$1".png \
        >"$work/found" 2>&1
}
named() { basename "$(ls -t "$icons"/22x22/apps/*.png | head -n 1)" .png; }
sound_on=$(named)
wait_for shown "$sound_on" || fail "the panel does not show the picture as it is: $(cat "$work/found")"
check

# Muted, the picture is another, named anew, and drawn as it is too.
"$applet" --registry "$work/registry.reg" --mute=on
wait_for bash -c "[ \$(ls '$icons/22x22/apps' | wc -l) -eq 2 ]" ||
    fail "muted, the icon files are $(ls "$icons"/22x22/apps)"
muted=$(named)
[ "$muted" != "$sound_on" ] || fail "muted, the icon keeps its name"
wait_for shown "$muted" || fail "the panel does not show the muted picture as it is: $(cat "$work/found")"
check

kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"
passed "desktop StatusNotifierItem picture"
