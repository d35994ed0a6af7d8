#!/usr/bin/python3
"""The cost of one outside volume change for every program of the comparison at once: all are
started on the running X server and sound server, then each outside change reaches them all in
the same second, so each is measured in the same minutes as the others, not in a window of its
own. Each line of the list names a program: its label, "window" or "windowless" (a program that
prints a line when it is ready), then its command, as a shell would split it. Prints one JSON
line for each program."""

import json
import shlex
import subprocess
import sys
import time

from peer_figures import change_costs, set_volume, start


def main():
    programs = []
    set_volume(30000)
    for line in open(sys.argv[1]):
        label, kind, *command = shlex.split(line)
        program, error = start(command, kind == "windowless")
        if error:
            print(json.dumps({"label": label, "error": error}))
            continue
        programs.append((label, program))
    time.sleep(3)
    cpu, woken = change_costs([program.pid for _, program in programs])
    for (label, program), spent, switched in zip(programs, cpu, woken):
        print(json.dumps({"label": label, "together_cpu_ms": spent, "together_switches": switched}))
        program.terminate()
    for _, program in programs:
        try:
            program.wait(5)
        except subprocess.TimeoutExpired:
            program.kill()


main()
