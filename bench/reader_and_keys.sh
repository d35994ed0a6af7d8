#!/usr/bin/env bash
# The applet read by a screen reader and driven by its volume keys with the face hidden
# (bench/reader_and_keys.py), on Xvfb with openbox and trayer, a private session bus with the
# accessibility bus and dunst, and a private sound server.
#   bench/reader_and_keys.sh BUILD_FOLDER [RUNS]
set -euo pipefail

build=$1
runs=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/desktop/common.sh"
start_x_server
start_window_manager
start_x_tray
start_private_bus
start_accessibility_bus
# Qt's bridge is off until the bench turns it on.
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
start_helper dunst dunst
start_sound_server
/usr/bin/python3 "$here/reader_and_keys.py" "$runs" "$build/kestrelwave" --registry "$work/bench.reg"
