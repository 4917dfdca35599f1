#!/usr/bin/python3
"""alternate_times.py: whole-process timings of several commands run in turn.

Each round runs every command once, in the order given, so that a change in the load of the
shared machine falls on all of them alike; the figures are medians over the rounds. Prints one
line per command: its label, the median wall time and the median processor time (user +
system) in milliseconds, and the largest resident size in MiB.

    alternate_times.py --runs 7 --cmd 'label' prog arg ... --cmd 'other' prog2 ...
"""
import argparse
import os
import statistics
import subprocess
import sys
import time


def run_once(command: list[str]) -> tuple[float, float, int]:
    """Runs command with its output discarded; returns wall ms, processor ms and peak KiB."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = (time.perf_counter() - start) * 1e3
    if status != 0:
        sys.exit("failed: " + " ".join(command))
    return wall, (usage.ru_utime + usage.ru_stime) * 1e3, usage.ru_maxrss


def split_commands(words: list[str]) -> list[tuple[str, list[str]]]:
    """Splits "--cmd LABEL PROG ARGS..." groups into (label, command) pairs."""
    commands: list[tuple[str, list[str]]] = []
    for word in words:
        if word == "--cmd":
            commands.append(("", []))
        elif not commands:
            sys.exit("a command starts with --cmd LABEL")
        elif not commands[-1][0]:
            commands[-1] = (word, [])
        else:
            commands[-1][1].append(word)
    if not commands or any(not command for _, command in commands):
        sys.exit("each --cmd needs a label and a command")
    return commands


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=7, help="rounds of runs (default 7)")
    parser.add_argument("--warmup", type=int, default=1, help="untimed rounds first (default 1)")
    parser.add_argument("--csv", action="store_true", help="label,wall,cpu,peak lines instead")
    options, rest = parser.parse_known_args()
    commands = split_commands(rest)
    for _ in range(options.warmup):
        for _, command in commands:
            run_once(command)
    figures: list[list[tuple[float, float, int]]] = [[] for _ in commands]
    for _ in range(options.runs):
        for index, (_, command) in enumerate(commands):
            figures[index].append(run_once(command))
    for (label, _), runs in zip(commands, figures):
        wall = statistics.median(r[0] for r in runs)
        cpu = statistics.median(r[1] for r in runs)
        peak = max(r[2] for r in runs) / 1024
        if options.csv:
            print("%s,%.1f,%.1f,%.1f" % (label, wall, cpu, peak))
        else:
            print("  %-52s %8.1f %8.1f %8.1f" % (label, wall, cpu, peak))


if __name__ == "__main__":
    main()
