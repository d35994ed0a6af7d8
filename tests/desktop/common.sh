# Shared by the desktop tests: a private X server, waiting, and finding the applet's window.
# Sourced; the caller sets `set -euo pipefail`.

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$work/applet.log" ]; then
        echo "the applet said:" >&2
        cat "$work/applet.log" >&2
    fi
    exit 1
}

# Waits up to the seconds given for a condition given as a command.
wait_for_seconds() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

# Waits up to ten seconds for a condition given as a command.
wait_for() { wait_for_seconds 10 "$@"; }

# Starts a helper program of the desktop (a window manager, a tray, a bus service) with its
# output in $work/NAME.log.
start_helper() {
    local name=$1
    shift
    "$@" >"$work/$name.log" 2>&1 &
    pids+=($!)
    echo $! >"$work/$name.pid"
}

# Ends a helper and waits until it is gone.
stop_helper() {
    local pid
    pid=$(cat "$work/$1.pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

# Waits for a helper's condition as long as a loaded machine may need, and fails with the
# helper's log when it did not come.
await_helper() {
    local name=$1
    shift
    wait_for_seconds 30 "$@" || fail "$name did not start; its log: $(cat "$work/$name.log" 2>/dev/null)"
}

# Openbox names itself on the root window before it handles map requests, and a window that
# asks to be mapped while it starts is never managed. It is ready once a probe window mapped
# after that is managed: each probe waits two seconds, then the next one tries.
wm_manages() { xprop -root _NET_CLIENT_LIST | grep -q "$(printf '0x%x' "$1")"; }
probe_managed() {
    local id
    id=$(xdotool search --name '^kestrelwave-probe$' | head -n 1)
    [ -n "$id" ] && wm_manages "$id"
}
wm_ready() {
    start_helper probe xmessage -title kestrelwave-probe probe
    local managed=1
    wait_for_seconds 2 probe_managed && managed=0
    stop_helper probe
    return $managed
}

start_window_manager() {
    start_helper openbox openbox --sm-disable
    await_helper openbox wm_ready
}

# The notification areas: trayer, an X tray of XEmbed icons; and a StatusNotifierItem watcher
# with its host, each on the session bus of the script.
start_x_tray() {
    start_helper trayer trayer --edge top --align right --widthtype request --height 24 \
        --SetDockType true
    await_helper trayer xdotool search --onlyvisible --class trayer
}

watcher_property() {
    gdbus call --session --dest org.kde.StatusNotifierWatcher \
        --object-path /StatusNotifierWatcher --method org.freedesktop.DBus.Properties.Get \
        org.kde.StatusNotifierWatcher "$1"
}
host_registered() { watcher_property IsStatusNotifierHostRegistered | grep -q true; }

# A session bus of the run's own, stopped at the end: without one, the first program to ask for
# a bus (the test PulseAudio does) has libdbus start one through X, which outlives the run.
# With "without-activation" the bus starts no service by itself: the tests' own helpers are
# then the only ones, as a desktop without them would be.
start_private_bus() {
    local config=(--session)
    if [ "${1:-}" = without-activation ]; then
        cat >"$work/bus.conf" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
        config=(--config-file="$work/bus.conf")
    fi
    DBUS_SESSION_BUS_ADDRESS=$(dbus-daemon "${config[@]}" --fork --print-address=1 --print-pid=3 \
        3>"$work/bus.pid")
    export DBUS_SESSION_BUS_ADDRESS
    pids+=("$(cat "$work/bus.pid")")
}

# The host's options follow, if any.
start_sni_host() {
    start_helper status-notifier-watcher status-notifier-watcher
    await_helper status-notifier-watcher watcher_property IsStatusNotifierHostRegistered
    start_helper gtk-sni-tray-standalone gtk-sni-tray-standalone --top "$@"
    await_helper gtk-sni-tray-standalone host_registered
}

# The items registered with the watcher, one a line.
sni_items() { watcher_property RegisteredStatusNotifierItems | grep -o 'org.kde.StatusNotifierItem-[0-9-]*'; }

# The icon Qt embeds into the X tray: a 22 x 22 window of the applet's name inside the host.
tray_icons() { xwininfo -root -tree | awk '/"Kestrelwave".* 22x22\+/ {print $1}'; }
tray_icon() {
    local id
    id=$(tray_icons | head -n 1)
    [ -n "$id" ] && echo "$id"
}

# Starts Xvfb on a free display with a private home and runtime folder.
start_x_server() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    wait_for_seconds 30 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(cat "$work/display")"
    export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
    mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$HOME"
}

applet_window() { xdotool search --onlyvisible --name '^Kestrelwave$' | head -n 1; }

# A window of the applet's class other than its 80 x 134 face shows: a popup menu, a tooltip.
beside_face_shown() {
    local id
    for id in $(xdotool search --onlyvisible --class kestrelwave); do
        xdotool getwindowgeometry "$id" | grep -q 'Geometry: 80x134$' || return 0
    done
    return 1
}
popup_menu_open() { beside_face_shown; }

# Opens the n-th item of the window's popup menu with the keyboard.
menu_item() {
    xdotool mousemove $((left + 40)) $((top + 20)) click 3
    wait_for popup_menu_open || fail "the popup menu did not open"
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
}

# Starts "$applet" with the given options and waits for its window; sets applet_pid, window,
# left and top. Its standard error goes to $work/applet.log.
start_applet() { start_program "$applet" "$@"; }

# The same for a whole command that runs the applet (as another user, say).
start_program() {
    "$@" 2>>"$work/applet.log" &
    applet_pid=$!
    pids+=("$applet_pid")
    wait_for applet_window || fail "no window appeared"
    window=$(applet_window)
    read -r left top < <(position "$window")
}

position() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}

# The accessibility bus of Qt's widgets on the private session bus the script runs on, so that
# press_button.py finds buttons by their captions.
start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
    pids+=($!)
    wait_for dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress || fail "the accessibility bus did not start"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# The applet as a screen reader sees it: accessible.py's tree, set, press and watch.
accessible() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/accessible.py" "$@"; }

# Presses the button of a caption in the window of a title, as a person would.
press() {
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/press_button.py" "$1" "$2" ||
        fail "no button \"$2\" in \"$1\""
}

# Starts a private sound server (PulseAudio, or PipeWire's pulse layer where that is what the
# machine has) with a null sink "null", reached by ALSA's "default" device, and a null sink for
# each other name given. Its process is in sound_server_pid.
start_sound_server() {
    mkdir -p "$HOME/.config/pulse"
    echo "autospawn = no" >"$HOME/.config/pulse/client.conf"
    local last=null
    for sink in "$@"; do last=${sink%%:*}; done
    "$(dirname "${BASH_SOURCE[0]}")/../support/sound_server.sh" null "$@" >"$work/pulse.log" 2>&1 &
    sound_server_pid=$!
    pids+=($!)
    wait_for bash -c "pactl list short sinks | grep -q '\s$last\s'" ||
        fail "the sound server did not start: $(cat "$work/pulse.log")"
    pactl set-default-sink null
}

# A settings file of the highest volumes only: FILE, then SINK=PERCENT for each output.
write_volume_limits() {
    local file=$1 limit
    shift
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbleton Software\\Kestrelwave\\Volume limits]\n' >"$file"
    for limit in "$@"; do
        printf '"%s"=dword:%08x\n' "${limit%%=*}" "${limit#*=}" >>"$file"
    done
}

# The sink's mute, yes or no; its volume, as the percentage pactl shows on a channel.
sink_muted() { [ "$(pactl get-sink-mute "$1")" = "Mute: $2" ]; }
sink_volume_is() { pactl get-sink-volume "$1" | grep -q "/ *$2% /"; }

# In an open popup menu, chooses the "other" sink in the Sound card submenu (after Default and
# "null") and waits until the choice is stored.
choose_other_sink() {
    xdotool key Down Down Down Down Down Right Down Down Return
    wait_for grep -q '"MixerDevice"="pulse:other"' "$work/registry.reg"
}

# The colour of one pixel of the screen, as ImageMagick names it.
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- | awk 'NR == 2 {print $3}'; }

# Counts the checks that ran; `passed NAME` ends the script with the count.
checks=0
check() { checks=$((checks + 1)); }
passed() { echo "$1: $checks passed, 0 failed"; }
