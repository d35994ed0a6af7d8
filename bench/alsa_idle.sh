#!/usr/bin/env bash
# The applet's idle cost on a real ALSA device (a PulseAudio null sink reached as "default"):
# its CPU time and voluntary context switches over 30 seconds of idleness, from /proc. An applet
# that polls shows a steady stream of both; one that waits on the device's descriptors, none.
set -euo pipefail

applet=$1
seconds=${2:-30}
source "$(dirname "$0")/../tests/desktop/common.sh"
start_x_server
start_private_bus
start_sound_server

"$applet" --mixer=alsa:default --registry "$work/registry.reg" 2>"$work/applet.log" &
applet_pid=$!
pids+=("$applet_pid")
wait_for applet_window || fail "no window appeared"
sleep 2

cpu() { awk '{print $14 + $15}' "/proc/$applet_pid/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$applet_pid/status"; }
ticks=$(getconf CLK_TCK)
cpu0=$(cpu)
sw0=$(switches)
sleep "$seconds"
cpu1=$(cpu)
sw1=$(switches)
echo "idle for ${seconds} s: CPU $(((cpu1 - cpu0) * 1000 / ticks)) ms, voluntary context switches $((sw1 - sw0))"
kill -TERM "$applet_pid"
wait "$applet_pid"
