#!/usr/bin/python3
"""What the applet costs where the desktop comparison does not look: one outside change of the
volume without assistive technology, with a screen reader's listener attached to the
accessibility bus, and after the listener has gone, with the accessible events each change
sends; and a volume key pressed with the face hidden, the notification it shows included. Prints a table with the spread of its runs, then the goals.
    bench/reader_and_keys.py RUNS APPLET ARGUMENT...
Runs on the X server, session bus, accessibility bus, sound server and notification daemon of
the environment (bench/reader_and_keys.sh starts them)."""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peer_figures  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
LISTENER = os.path.join(HERE, "..", "tests", "desktop", "accessible.py")


def screen_reader(enabled):
    """Whether programs started now have Qt's bridge to the accessibility bus on, as under a
    screen reader."""
    if enabled:
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    else:
        os.environ.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)


def change_ms(pid):
    cpu, _ = peer_figures.change_costs([pid])
    return cpu[0]


def key_ms(pid, presses=30):
    """The CPU of one volume key press, the median over `presses`, up and down in turn, 1 s
    apart (the notification each shows is part of it)."""
    cpu = []
    for i in range(presses):
        before = peer_figures.runtime_ns(pid)
        subprocess.run(["xdotool", "key", "XF86AudioRaiseVolume" if i % 2 else
                        "XF86AudioLowerVolume"], check=True)
        time.sleep(1)
        cpu.append((peer_figures.runtime_ns(pid) - before) / 1e6)
    return round(statistics.median(cpu), 3)


def started(command):
    peer_figures.set_volume(30000)
    program, error = peer_figures.start(command, False)
    if error:
        sys.exit(error)
    time.sleep(3)
    return program


def ended(program):
    program.terminate()
    program.wait(5)


def one_run(command, registry):
    """The screen reader off: a change, then a key with the face hidden. Then the bridge on
    from the start (Qt 6.4 takes it only then): a change with a listener attached, and one
    after the listener has gone."""
    figures = {}
    screen_reader(False)
    program = started(command)
    figures["alone"] = change_ms(program.pid)
    subprocess.run([command[0], "--registry", registry, "--toggle-face"], check=True)
    time.sleep(1)
    figures["key_hidden"] = key_ms(program.pid)
    subprocess.run([command[0], "--registry", registry, "--toggle-face"], check=True)
    ended(program)

    screen_reader(True)
    program = started(command)
    listener = subprocess.Popen(["/usr/bin/python3", LISTENER, "events", "Kestrelwave"],
                                stdout=subprocess.PIPE, text=True)
    if listener.stdout.readline().strip() != "ready":
        sys.exit("the listener did not start")
    time.sleep(2)
    figures["listened"] = change_ms(program.pid)
    listener.terminate()
    heard = [line for line in listener.stdout.read().splitlines() if line.startswith("object:")]
    listener.wait()
    figures["events"] = len(heard) / 50
    time.sleep(2)
    figures["after"] = change_ms(program.pid)
    ended(program)
    screen_reader(False)
    return figures


def main():
    runs = int(sys.argv[1])
    command = sys.argv[2:]
    registry = command[command.index("--registry") + 1]
    results = [one_run(command, registry) for _ in range(runs)]
    rows = [("alone", "CPU for one outside change, no assistive technology (ms)"),
            ("listened", "the same with a screen reader's listener attached (ms)"),
            ("after", "the same with the reader on after its listener has gone (ms)"),
            ("events", "accessible events a change, with the listener"),
            ("key_hidden", "CPU for one volume key press with the face hidden (ms)")]
    print("| | median | min | max |")
    print("|---|---|---|---|")
    for key, text in rows:
        values = [run[key] for run in results]
        print(f"| {text} | {statistics.median(values):g} | {min(values):g} | {max(values):g} |")
    median = {key: statistics.median(run[key] for run in results) for key, _ in rows}
    goals = [("a change read by a screen reader at most 1.3x one without",
              median["listened"], round(1.3 * median["alone"], 3)),
             ("back to the applet's own cost once the listener has gone (at most 1.1x)",
              median["after"], round(1.1 * median["alone"], 3)),
             ("one accessible event a change", abs(median["events"] - 1), 0),
             ("a volume key with the face hidden at most 0.5 ms", median["key_hidden"], 0.5)]
    print()
    for text, value, limit in goals:
        print(f"{'met' if value <= limit else 'NOT MET'}: {text} ({value} against {limit})")


if __name__ == "__main__":
    main()
