#!/usr/bin/python3
"""Whole-process figures of one tray volume applet on the running X server and sound server:
start-up, memory, threads, idle wake-ups, the cost of one outside volume change, a storm of
changes (with what is drawn on the screen), the lag behind a flood and a step of a drag of the
volume, where the program has something to drag. Prints one JSON line.
A program with no window (the sound server floor) is waited for until it prints a line."""

import json
import os
import statistics
import subprocess
import sys
import time

SINK = "null"
STARTS = 5


def tasks(pid):
    try:
        return os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return []


def runtime_ns(pid):
    """CPU time of every thread, from the scheduler's own account (nanoseconds)."""
    total = 0
    for task in tasks(pid):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def switches_by_thread(pid):
    counts = {}
    for task in tasks(pid):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                counts[task] = sum(int(line.split()[1]) for line in f if line.startswith(
                    ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))
        except (FileNotFoundError, ProcessLookupError):
            pass
    return counts


def switches(pid):
    return sum(switches_by_thread(pid).values())


def memory_kb(pid):
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[0].endswith(":"):
                values[parts[0][:-1]] = int(parts[1])
    # Clean library pages count as private or shared by which other processes map the library,
    # so only the pages the process itself wrote are its own.
    return values.get("Rss", 0), values.get("Private_Dirty", 0)


def visible_windows(pid):
    """The ids of the process's windows that are shown."""
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                          capture_output=True, text=True).stdout.split()


def geometry(window):
    """A window's place on the screen and its size."""
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True,
                         text=True).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))


def windows(pid):
    return {window: geometry(window) for window in visible_windows(pid)}


def drag_start(pid, how):
    """Where a drag of the volume begins, pressing there, and the way one step goes: on the
    face's pad, upwards (on the Qt floor's face: "floor"), or ("popup:FX:FY:DX:DY") on the
    slider a click on the tray icon opens, at FX, FY of its width and height, each step DX, DY.
    None where there is nothing to drag."""
    shown = windows(pid)
    if how in ("face", "floor"):
        faces = [g for g in shown.values() if g[2:] == (80, 134)]
        return (faces[0][0] + 39, faces[0][1] + 94, 0, -1) if faces else None
    if not how.startswith("popup:"):
        return None
    fx, fy, dx, dy = (float(part) for part in how.split(":")[1:])
    icons = [g for g in shown.values() if g[2] <= 64 and g[3] <= 64]
    if not icons:
        return None
    x, y, w, h = icons[0]
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"])
    deadline = time.monotonic() + 3
    while time.monotonic() < deadline:
        popups = [g for window, g in windows(pid).items()
                  if window not in shown and (g[2] > 64 or g[3] > 64)]
        if popups:
            x, y, w, h = popups[0]
            time.sleep(0.5)
            return (x + round(w * fx), y + round(h * fy), int(dx), int(dy))
        time.sleep(0.05)
    return None


def sink_volume():
    return subprocess.run(["pactl", "get-sink-volume", SINK], capture_output=True,
                          text=True).stdout.split("\n")[0]


def drag_step_ms(pid, how):
    """CPU of one pointer-motion step of a drag that moves the volume, with what it writes and
    the sound server's answer: the median over 12 steps of one pixel, 0.2 s apart, of those that
    changed the sink's volume (a step too small for a slider's scale does less). The press
    itself jumps to its place: it is not counted."""
    start = drag_start(pid, how)
    if start is None:
        return None
    x, y, dx, dy = start
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "mousedown", "1"])
    time.sleep(0.5)
    cpu, volume = [], sink_volume()
    for step in range(1, 13):
        cpu0 = runtime_ns(pid)
        subprocess.run(["xdotool", "mousemove", str(x + dx * step), str(y + dy * step)])
        time.sleep(0.2)
        spent = (runtime_ns(pid) - cpu0) / 1e6
        before, volume = volume, sink_volume()
        # The Qt floor moves no volume: every step of its counts.
        if volume != before or how == "floor":
            cpu.append(spent)
    subprocess.run(["xdotool", "mouseup", "1"])
    subprocess.run(["xdotool", "key", "Escape"])
    time.sleep(0.5)
    return round(statistics.median(cpu), 3) if cpu else None


def change_costs(pids):
    """The CPU (ms) and context switches of each process for one outside change of the volume,
    each the median over 50 changes 1 s apart; a median of 12 moved by up to two thirds between
    runs of the same program."""
    cpu, woken = [[] for _ in pids], [[] for _ in pids]
    for i in range(50):
        before = [(runtime_ns(pid), switches(pid)) for pid in pids]
        set_volume(20000 + 1000 * (i % 2) + 10 * i)
        time.sleep(1)
        for k, pid in enumerate(pids):
            cpu[k].append((runtime_ns(pid) - before[k][0]) / 1e6)
            woken[k].append(switches(pid) - before[k][1])
    return ([round(statistics.median(values), 3) for values in cpu],
            [statistics.median(values) for values in woken])


def start(command, windowless):
    """Starts a program and waits for its window or tray icon, or for the line a program with
    no window prints when it is ready. The process, or None with why it is not there."""
    started = time.monotonic()
    program = subprocess.Popen(command, stdout=subprocess.PIPE if windowless else subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    if windowless:
        if program.stdout.readline():
            return program, None
        return None, "it ended before it was ready"
    while not visible_windows(program.pid):
        if program.poll() is not None or time.monotonic() - started > 10:
            program.kill()
            return None, "no window or tray icon appeared"
        time.sleep(0.002)
    return program, None


def stop(program):
    program.terminate()
    try:
        program.wait(5)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()


def set_volume(value):
    subprocess.run(["pactl", "set-sink-volume", SINK, str(value)], check=True)


def storm(tool, first, spacing_us):
    """1000 volume changes of the sink from another client (the bench's volume_storm, `tool`),
    from `first` up by 7, `spacing_us` microseconds apart."""
    subprocess.run([tool, SINK, str(first), "7", "1000", str(spacing_us)], check=True)


def quiet_after(pid, since, settle=0.5, limit=10.0):
    """When the process last ran after `since`: it has been still for `settle` seconds."""
    last_change, last = time.monotonic(), runtime_ns(pid)
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        time.sleep(0.001)
        now = runtime_ns(pid)
        if now != last:
            last, last_change = now, time.monotonic()
        elif time.monotonic() - last_change >= settle:
            break
    return max(last_change - since, 0.0)


def main():
    label, damage_tool, idle_seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
    command = sys.argv[4:]
    storm_tool = os.path.join(os.path.dirname(damage_tool), "volume_storm")
    set_volume(30000)
    # One start takes from a few to tens of milliseconds more as the machine's other work comes
    # and goes: the median of STARTS, each after the one before has ended, the last kept.
    startups = []
    for attempt in range(STARTS):
        started = time.monotonic()
        program, error = start(command, os.environ.get("PEER_WINDOWLESS") == "1")
        if error:
            print(json.dumps({"label": label, "error": error}))
            return
        startups.append((time.monotonic() - started) * 1000)
        if attempt < STARTS - 1:
            time.sleep(1)
            stop(program)
            time.sleep(0.5)
    pid = program.pid
    time.sleep(3)
    figures = {"label": label, "startup_ms": round(statistics.median(startups))}
    figures["rss_kb"], figures["dirty_kb"] = memory_kb(pid)
    figures["threads"] = len(tasks(pid))

    # A thread that ends meanwhile takes its count with it: each thread counts from its first
    # sight to its last.
    before = switches_by_thread(pid)
    time.sleep(idle_seconds)
    after = switches_by_thread(pid)
    figures["idle_switches"] = sum(n - before.get(task, 0) for task, n in after.items())
    figures["idle_seconds"] = idle_seconds

    cpu, woken = change_costs([pid])
    figures["change_cpu_ms"], figures["change_switches"] = cpu[0], woken[0]

    damage = subprocess.Popen([damage_tool], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              text=True)
    damage.stdout.readline()
    cpu0 = runtime_ns(pid)
    storm(storm_tool, 20000, 1000)
    time.sleep(1)
    figures["storm_cpu_ms"] = round((runtime_ns(pid) - cpu0) / 1e6, 1)
    damage.stdin.close()
    figures["storm_damage"] = int(damage.stdout.readline())
    damage.wait()

    time.sleep(1)
    storm(storm_tool, 40000, 0)
    figures["flood_lag_ms"] = round(quiet_after(pid, time.monotonic()) * 1000)

    time.sleep(1)
    figures["drag_step_ms"] = drag_step_ms(pid, os.environ.get("PEER_DRAG", ""))

    stop(program)
    print(json.dumps(figures))


if __name__ == "__main__":
    main()
