#!/usr/bin/env bash
# How long a command to the running applet takes from a key binding's start to its end: the
# whole `kestrelwave --volume=+5` (and `--status`) process, on a private sound server under Xvfb,
# the median and the slowest of the runs, against the goal of an answer within a second.
set -euo pipefail

applet=$1
runs=${2:-30}
source "$(dirname "$0")/../tests/desktop/common.sh"
start_x_server
start_private_bus
start_sound_server
pactl set-sink-volume null 20%
start_applet --registry "$work/registry.reg"
sleep 1

# Milliseconds each run of the command takes, one a line.
times() {
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s%N)
        "$applet" --registry "$work/registry.reg" "$@" >/dev/null
        end=$(date +%s%N)
        echo $(((end - start) / 1000000))
        "$applet" --registry "$work/registry.reg" --volume=20 >/dev/null
    done
}
for command in --volume=+5 --status; do
    read -r median slowest < <(times "$command" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)], a[NR]}')
    verdict=met
    [ "$slowest" -lt 1000 ] || verdict="not met"
    echo "$verdict: kestrelwave $command answered in a median of $median ms, at most $slowest ms, of $runs runs (goal: within 1000 ms)"
done
kill -TERM "$applet_pid"
wait "$applet_pid"
