#!/usr/bin/env bash
# The applet beside the tray volume applets Debian users pick, one after the other in one run:
# Xvfb, a window manager, trayer as the notification area and a private PulseAudio null sink
# shared by all. Each program that is installed is measured by peer_figures.py, and so are two
# floors built beside the applet: a sound server client that only reads the sink, and a Qt
# widget that reads it and paints a face of the applet's size; a drag of the volume is measured
# where there is one, and a window without a toolkit that reads the sink and puts a readout of
# the applet's into it. Then all of them run at once for the cost of an outside change, which
# each then meets in the same seconds as the others. A table with the ratio of ours to the best
# peer and to each floor is printed, then the goals, each met or not. A program built from
# another version can be measured beside them, as "kestrelwave-baseline", on its own default
# device.
#   bench/desktop_peers.sh BUILD_FOLDER [IDLE_SECONDS] [BASELINE_PROGRAM]
set -euo pipefail

build=$1
idle=${2:-30}
baseline=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
# A program just built has pages in the page cache that are not yet written to disk; mapped by
# one process they count as its private dirty memory until they are.
sync
source "$here/../tests/desktop/common.sh"
start_x_server
start_private_bus
start_window_manager
start_x_tray
start_sound_server

results=$work/results.jsonl
# Every program measured alone is also measured with all the others, for the cost of a change.
together=$work/together.txt
measure() {
    local label=$1
    shift
    echo "measuring $label" >&2
    /usr/bin/python3 "$here/peer_figures.py" "$label" "$build/bench/damage_count" "$idle" "$@" \
        >>"$results"
    local kind=window
    [ "${PEER_WINDOWLESS:-}" != 1 ] || kind=windowless
    printf '%q ' "$label" "$kind" "$@" >>"$together"
    echo >>"$together"
}
PEER_WINDOWLESS=1 measure "floor-pulse" "$build/bench/pulse_floor"
measure "floor-xcb" "$build/bench/xcb_floor"
# A drag of the volume: on the face's pad, or on the slider a click on the tray icon opens,
# at a place of the popup given as parts of its width and height, with a step's way. The Qt
# floor's face takes the same steps and does nothing with them.
PEER_DRAG=floor measure "floor-qt" "$build/bench/qt_floor"
PEER_DRAG=face measure "kestrelwave" "$build/kestrelwave" --registry "$work/ours.reg"
PEER_DRAG=face measure "kestrelwave-alsa" "$build/kestrelwave" --mixer=alsa:default \
    --registry "$work/alsa.reg"
[ -z "$baseline" ] ||
    PEER_DRAG=face measure "kestrelwave-baseline" "$baseline" --registry "$work/baseline.reg"
# pnmixer's slider stands in the middle of its popup. volumeicon's popup takes no drag of its
# bar here, and pasystray has no slider.
command -v pnmixer >/dev/null && PEER_DRAG=popup:0.5:0.5:0:-1 measure pnmixer pnmixer
command -v volumeicon >/dev/null && measure volumeicon volumeicon
command -v pasystray >/dev/null && measure pasystray pasystray --no-notify

echo "measuring all at once" >&2
/usr/bin/python3 "$here/changes_together.py" "$together" >"$work/together.jsonl"

/usr/bin/python3 - "$results" "$work/together.jsonl" <<'PY'
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1])]
for row in rows:
    if "error" in row:
        print(f"{row['label']}: {row['error']}")
rows = [row for row in rows if "error" not in row]
for line in open(sys.argv[2]):
    figures = json.loads(line)
    if "error" in figures:
        print(f"{figures['label']}, all at once: {figures['error']}")
        continue
    for row in rows:
        if row["label"] == figures["label"]:
            row.update(figures)
metrics = [("startup_ms", "start-up, exec to window or tray icon, median of 5 (ms)"),
           ("rss_kb", "RSS (kB)"), ("dirty_kb", "private dirty memory (kB)"),
           ("threads", "threads at rest"),
           ("idle_switches", f"context switches idle over {rows[0]['idle_seconds']:.0f} s" if rows else "idle"),
           ("change_cpu_ms", "CPU for one outside change, each alone, median of 50 (ms)"),
           ("change_switches", "context switches in the second after it, median"),
           ("together_cpu_ms", "CPU for one outside change, all at once, median of 50 (ms)"),
           ("together_switches", "context switches in the second after it, all at once, median"),
           ("storm_damage", "damage rectangles for a storm of 1000 changes"),
           ("storm_cpu_ms", "CPU for the storm (ms)"),
           ("flood_lag_ms", "still working after a flood of 1000 (ms)"),
           ("drag_step_ms",
            "CPU for one pointer step of a drag, median of those of 12 that moved the volume (ms)")]
by_label = {row["label"]: row for row in rows}
ours = by_label.get("kestrelwave")
peers = [row for row in rows if not row["label"].startswith(("kestrelwave", "floor-"))]
floors = [by_label[label] for label in ("floor-pulse", "floor-xcb", "floor-qt")
          if label in by_label]
labels = [row["label"] for row in rows]


def ratio(value, base):
    if base is None or value is None:
        return ""
    return f"{value / base:.2f}" if base else ("1.00" if value == 0 else "inf")


print("| | " + " | ".join(labels) + " | best peer | ours / best peer | "
      + " | ".join(f"ours / {row['label']}" for row in floors) + " |")
print("|---" * (len(labels) + 3 + len(floors)) + "|")
for key, text in metrics:
    cells = ["" if row.get(key) is None else str(row[key]) for row in rows]
    best = min((row[key] for row in peers if row.get(key) is not None), default=None)
    against = [ratio(ours.get(key), row.get(key)) if ours else "" for row in floors]
    print(f"| {text} | " + " | ".join(cells) + f" | {'' if best is None else best} | "
          + (ratio(ours.get(key), best) if ours else "") + " | " + " | ".join(against) + " |")

if ours and peers:
    best = {key: min((row[key] for row in peers if row.get(key) is not None), default=None)
            for key, _ in metrics}
    qt = by_label.get("floor-qt")
    xcb = by_label.get("floor-xcb")
    # The cost of a change is compared where every program met the same minutes of the
    # machine: alone, each in a window of its own, the best peer's median moved by two thirds
    # between runs. Its switches are counted alone: beside peers that switch fifty times a
    # change, the applet's thread is also preempted.
    goals = [
        ("CPU per outside change at most half the best peer's",
         ours.get("together_cpu_ms"), best["together_cpu_ms"] / 2
         if best["together_cpu_ms"] is not None else None),
        ("CPU per outside change at most 1.25x the window without a toolkit's",
         ours.get("together_cpu_ms"),
         xcb["together_cpu_ms"] * 1.25 if xcb and xcb.get("together_cpu_ms") is not None
         else None),
        ("CPU per outside change below the minimal Qt widget's",
         ours.get("together_cpu_ms"), qt.get("together_cpu_ms") if qt else None),
        ("at most 3 context switches per change", ours["change_switches"], 3),
        ("RSS no more than the best peer's", ours["rss_kb"], best["rss_kb"]),
        ("private dirty memory the smallest", ours["dirty_kb"], best["dirty_kb"]),
        ("at most 3 threads at rest", ours["threads"], 3),
        ("no wake-up at rest", ours["idle_switches"], 0),
        ("storm CPU ahead of every peer", ours["storm_cpu_ms"], best["storm_cpu_ms"]),
        ("flood lag ahead of every peer", ours["flood_lag_ms"], best["flood_lag_ms"]),
        ("start-up ahead of every peer", ours["startup_ms"], best["startup_ms"]),
        ("drag step ahead of every peer that has a slider", ours.get("drag_step_ms"),
         best["drag_step_ms"]),
    ]
    print()
    for text, value, limit in goals:
        met = limit is not None and value is not None and value <= limit
        print(f"{'met' if met else 'NOT MET'}: {text} ({value} against {limit})")
PY
