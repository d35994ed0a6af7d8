#!/usr/bin/env bash
# The applet beside the tray volume applets Debian users pick, one after the other in one run:
# Xvfb, a window manager, trayer as the notification area and a private PulseAudio null sink
# shared by all. Each program that is installed is measured by peer_figures.py, and a table
# with the ratio of ours to the best peer is printed. A program built from another version can be
# measured beside them, as "kestrelwave-baseline", on its own default device.
#   bench/desktop_peers.sh BUILD_FOLDER [IDLE_SECONDS] [BASELINE_PROGRAM]
set -euo pipefail

build=$1
idle=${2:-30}
baseline=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/desktop/common.sh"
start_x_server
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    >"$work/trayer.log" 2>&1 &
pids+=($!)
wait_for xdotool search --onlyvisible --class trayer || fail "trayer did not start"
start_sound_server

results=$work/results.jsonl
measure() {
    local label=$1
    shift
    echo "measuring $label" >&2
    /usr/bin/python3 "$here/peer_figures.py" "$label" "$build/bench/damage_count" "$idle" "$@" \
        >>"$results"
}
measure "kestrelwave" "$build/kestrelwave" --registry "$work/ours.reg"
measure "kestrelwave-alsa" "$build/kestrelwave" --mixer=alsa:default --registry "$work/alsa.reg"
[ -z "$baseline" ] || measure "kestrelwave-baseline" "$baseline" --registry "$work/baseline.reg"
command -v pnmixer >/dev/null && measure pnmixer pnmixer
command -v volumeicon >/dev/null && measure volumeicon volumeicon
command -v pasystray >/dev/null && measure pasystray pasystray --no-notify

/usr/bin/python3 - "$results" <<'PY'
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1])]
for row in rows:
    if "error" in row:
        print(f"{row['label']}: {row['error']}")
rows = [row for row in rows if "error" not in row]
metrics = [("startup_ms", "start-up, exec to window or tray icon (ms)"),
           ("rss_kb", "RSS (kB)"), ("uss_kb", "private memory, USS (kB)"),
           ("threads", "threads at rest"),
           ("idle_switches", f"context switches idle over {rows[0]['idle_seconds']:.0f} s" if rows else "idle"),
           ("change_cpu_ms", "CPU for one outside change, median of 12 (ms)"),
           ("change_switches", "context switches in the second after it, median"),
           ("storm_damage", "damage rectangles for a storm of 1000 changes"),
           ("storm_cpu_ms", "CPU for the storm (ms)"),
           ("flood_lag_ms", "still working after a flood of 1000 (ms)")]
ours = next((row for row in rows if row["label"] == "kestrelwave"), None)
peers = [row for row in rows if not row["label"].startswith("kestrelwave")]
labels = [row["label"] for row in rows]
print("| | " + " | ".join(labels) + " | best peer | ratio |")
print("|---" * (len(labels) + 3) + "|")
for key, text in metrics:
    cells = [str(row[key]) for row in rows]
    best = min((row[key] for row in peers), default=None)
    ratio = ""
    if ours is not None and best is not None:
        ratio = f"{ours[key] / best:.2f}" if best else ("1.00" if ours[key] == 0 else "inf")
    print(f"| {text} | " + " | ".join(cells) + f" | {'' if best is None else best} | {ratio} |")
PY
