#!/usr/bin/python3
"""alternate_times.py: whole-process timings of several commands run in turn.

Each round runs every command once, in the order given, so that a change in the load of the
shared machine falls on all of them alike; the figures are medians over the rounds. Prints one
line per command: its label, the median wall time and the median processor time (user +
system) in milliseconds, and the peak resident size in MiB of one more run under GNU time.

    alternate_times.py --runs 7 [--ratio LABEL OTHER] --cmd LABEL prog arg ... --cmd OTHER prog2 ...

Each --ratio adds a line with the quotients of the two commands' medians (processor time, wall
time in brackets).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(command: list[str]) -> tuple[float, float]:
    """Runs command with its output discarded; returns wall ms and processor ms."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = (time.perf_counter() - start) * 1e3
    if status != 0:
        sys.exit("failed: " + " ".join(command))
    return wall, (usage.ru_utime + usage.ru_stime) * 1e3


def peak_mib(command: list[str]) -> float:
    """Runs command once under GNU time and returns its peak resident size in MiB. (A child
    forked from this interpreter would report the interpreter's size before its exec.)"""
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + command,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        return int(report.read().split()[-1]) / 1024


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
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0], allow_abbrev=False,
                                     epilog="the commands follow the options, each as --cmd LABEL PROGRAM ARGS...")
    parser.add_argument("--runs", type=int, default=7, help="rounds of runs (default 7)")
    parser.add_argument("--warmup", type=int, default=1, help="untimed rounds first (default 1)")
    parser.add_argument("--csv", action="store_true", help="label,wall,cpu,peak lines instead")
    parser.add_argument("--ratio", nargs=2, action="append", default=[], metavar=("LABEL", "OTHER"),
                        help="also print LABEL's medians divided by OTHER's")
    parser.add_argument("--title", default="", help="a heading printed above the table")
    argv = sys.argv[1:]
    first = argv.index("--cmd") if "--cmd" in argv else len(argv)
    options = parser.parse_args(argv[:first])
    commands = split_commands(argv[first:])
    labels = [label for label, _ in commands]
    for pair in options.ratio:
        for label in pair:
            if label not in labels:
                sys.exit("--ratio names no command: " + label)
    for _ in range(options.warmup):
        for _, command in commands:
            run_once(command)
    figures: list[list[tuple[float, float]]] = [[] for _ in commands]
    for _ in range(options.runs):
        for index, (_, command) in enumerate(commands):
            figures[index].append(run_once(command))
    medians = {}
    if not options.csv:
        print("%-54s %8s %8s %8s" % (options.title or "whole processes, median of %d rounds:"
                                     % options.runs, "wall ms", "cpu ms", "peak MiB"))
    for (label, command), runs in zip(commands, figures):
        wall = statistics.median(r[0] for r in runs)
        cpu = statistics.median(r[1] for r in runs)
        peak = peak_mib(command)
        medians[label] = (wall, cpu)
        if options.csv:
            print("%s,%.1f,%.1f,%.1f" % (label, wall, cpu, peak))
        else:
            print("  %-52s %8.1f %8.1f %8.1f" % (label, wall, cpu, peak))
    for label, other in options.ratio:
        (wall, cpu), (other_wall, other_cpu) = medians[label], medians[other]
        print("  ratio %s / %s: %.2f (%.2f)" % (label, other, cpu / other_cpu, wall / other_wall))


if __name__ == "__main__":
    main()
