"""A corpus run: find the pages, write the run's state, let Snakemake run the groups, summarize."""

from __future__ import annotations

import fcntl
import json
import math
import os
import pathlib
import shlex
import shutil
import signal
import subprocess
import sys
import time
from dataclasses import dataclass
from typing import Any

from zonebatch.corpus import Corpus, find_pages
from zonebatch.jsonfile import write_json
from zonebatch.steps import DONE, STATE, STEP_NAMES
from zonebatch.summary import write_summary

PACKAGE_PARENT = pathlib.Path(__file__).resolve().parent.parent
SNAKEFILE = pathlib.Path(__file__).with_name("Snakefile")
SLURM_STATUS = pathlib.Path(__file__).with_name("slurm_status.py")
PYTHON = "/usr/bin/python3"
SNAKEMAKE = "/usr/bin/snakemake"


class RunError(Exception):
    """A run that cannot start; the message says why."""


@dataclass
class Slurm:
    partition: str
    account: str
    time: str


@dataclass
class Outcome:
    pages: int
    done: int
    failed: int
    verify_matched: int
    verify_ran: int
    skipped: int
    stopped: bool
    engine_failed: bool


def _write_if_changed(path: pathlib.Path, data: Any) -> None:
    """Writes a state file unless it already holds exactly `data` (see write_json)."""
    write_json(path, data, sort_keys=True, only_if_changed=True)


def group_size(pages: int, config_size: int, cores: int, slurm: bool) -> int:
    """Pages per Snakemake job: the configured size on a cluster; locally at most that, and
    small enough that each core gets about four jobs."""
    if slurm:
        return config_size
    return max(1, min(config_size, math.ceil(pages / (4 * cores))))


# The configuration keys that change what the steps do; the others only limit the run.
STEP_KEYS = ("binarize", "binarize_threshold", "lines", "max_lines", "wordcuts", "pawcuts",
             "verify", "render", "pagexml_export")


def lock_out(state: pathlib.Path) -> int:
    """Takes the run lock of an output folder for this process (released when it ends)."""
    fd = os.open(state / "lock", os.O_RDWR | os.O_CREAT | os.O_CLOEXEC, 0o666)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        os.close(fd)
        raise RunError(f"{state.parent}: another zonebatch run is using this output folder") from None
    return fd


def prepare(corpus_dir: pathlib.Path, out: pathlib.Path, config: dict[str, Any], program: str,
            cores: int, slurm: Slurm | None, retry_failed: bool) -> tuple[Corpus, pathlib.Path]:
    """Finds the pages and writes skipped.txt and the run's state under out/.zonebatch."""
    state = out / STATE
    corpus = find_pages(corpus_dir, config["lines"], exclude=out)
    # A file name that is not UTF-8 is written with "?" in place of its stray bytes.
    (out / "skipped.txt").write_text("".join(p + "\n" for p in corpus.skipped), encoding="utf-8",
                                     errors="replace")
    for d in ("groups", DONE, "run/failed", "slurm"):
        (state / d).mkdir(parents=True, exist_ok=True)
    _write_if_changed(state / "settings.json", {
        "out": str(out), "program": program, "config": {k: config[k] for k in STEP_KEYS}})
    size = group_size(len(corpus.pages), config["group_size"], cores, slurm is not None)
    groups: dict[str, list[str]] = {}
    for i in range(0, len(corpus.pages), size):
        name = f"g{i // size:05d}"
        members = corpus.pages[i:i + size]
        _write_if_changed(state / "groups" / (name + ".json"), members)
        sources = [str(state / "groups" / (name + ".json")), str(state / "settings.json"), program]
        for page in members:
            sources += [page[k] for k in ("image", "text", "pagexml") if page[k] is not None]
        groups[name] = sources
    for f in (state / "run" / "failed").iterdir():
        f.unlink()
    (state / "run" / "stopped").unlink(missing_ok=True)
    (state / "run" / "progress").unlink(missing_ok=True)
    _write_if_changed(state / "run" / "run.json", {
        "pages": len(corpus.pages), "max_failed_share": config["max_failed_share"],
        "step_timeout": config["step_timeout"], "retry_failed": retry_failed})
    _write_if_changed(state / "plan.json", {
        "state": str(state), "python": PYTHON, "pythonpath": str(PACKAGE_PARENT), "groups": groups})
    return corpus, state


def snakemake_command(state: pathlib.Path, cores: int, slurm: Slurm | None, groups: int) -> list[str]:
    """The Snakemake command line of a run."""
    command = [SNAKEMAKE, "--snakefile", str(SNAKEFILE), "--directory", str(state),
               "--config", f"plan={state / 'plan.json'}", "--keep-going", "--rerun-incomplete",
               "--nolock", "--quiet", "rules"]
    if slurm is None:
        return command + ["--cores", str(cores)]
    sbatch = ["sbatch", "--parsable", "--job-name=zonebatch", f"--partition={slurm.partition}",
              f"--account={slurm.account}", f"--time={slurm.time}", "--cpus-per-task=1",
              "--nodes=1", "--ntasks=1", f"--output={state / 'slurm' / '%j.log'}"]
    return command + ["--cores", str(cores), "--jobs", str(max(1, min(groups, 500))),
                      "--cluster", shlex.join(sbatch),
                      "--cluster-status", shlex.join([PYTHON, str(SLURM_STATUS)]),
                      "--latency-wait", "60", "--max-status-checks-per-second", "2"]


def run_snakemake(command: list[str], progress: pathlib.Path | None = None, pages: int = 0) -> int:
    """Runs Snakemake with its output on standard error; an interrupt of zonebatch stops it.

    With `progress` (the run's count of finished pages, when the pages report elsewhere, as in
    cluster jobs) it prints the count every few seconds when it changed."""
    env = dict(os.environ, PYTHONPATH=str(PACKAGE_PARENT))
    proc = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=sys.stderr)

    def forward(signum: int, _frame: Any) -> None:
        proc.send_signal(signum)

    old = {s: signal.signal(s, forward) for s in (signal.SIGINT, signal.SIGTERM)}
    try:
        shown = -1
        while True:
            try:
                return proc.wait(timeout=5 if progress else None)
            except subprocess.TimeoutExpired:
                done = progress.stat().st_size if progress.exists() else 0
                if done != shown:
                    print(f"zonebatch: {done} of {pages} pages finished", file=sys.stderr, flush=True)
                    shown = done
    finally:
        for s, handler in old.items():
            signal.signal(s, handler)


def run_corpus(corpus_dir: pathlib.Path, out: pathlib.Path, config: dict[str, Any], program: str,
               cores: int, slurm: Slurm | None = None, retry_failed: bool = False) -> Outcome:
    """Runs the corpus into `out` and writes summary.csv; see README, "Corpus runs"."""
    (out / STATE).mkdir(parents=True, exist_ok=True)
    lock = lock_out(out / STATE)
    try:
        started = time.monotonic()
        corpus, state = prepare(corpus_dir, out, config, program, cores, slurm, retry_failed)
        for rel in corpus.duplicates:
            print(f"zonebatch: {rel}: left out, another image of that page has the same name",
                  file=sys.stderr)
        print(f"zonebatch: {len(corpus.pages)} pages to run, {len(corpus.skipped)} without a "
              f"transcription (skipped.txt); planned in {time.monotonic() - started:.1f} s",
              file=sys.stderr, flush=True)
        status = 0
        if corpus.pages:
            groups = json.loads((state / "plan.json").read_text(encoding="utf-8"))["groups"]
            status = run_snakemake(snakemake_command(state, cores, slurm, len(groups)),
                                   state / "run" / "progress" if slurm else None, len(corpus.pages))
        rows = write_summary(out, corpus.pages)
    finally:
        os.close(lock)
    failed = sum(1 for r in rows if r["failed_steps"])
    not_run = sum(1 for r in rows if not any(r[n + "_status"] for n in STEP_NAMES))
    verify = [r["verify_ok"] for r in rows if r["verify_ok"]]
    return Outcome(pages=len(rows), done=len(rows) - failed - not_run, failed=failed,
                   verify_matched=verify.count("1"), verify_ran=len(verify),
                   skipped=len(corpus.skipped), stopped=(state / "run" / "stopped").exists(),
                   engine_failed=status != 0)


# Where `make build` leaves zoneforge, relative to the top of the source tree.
SOURCE_TREE_BUILD = pathlib.Path("build", "src", "zoneforge", "zoneforge")


def _executable(path: pathlib.Path) -> bool:
    return path.is_file() and os.access(path, os.X_OK)


def find_program(given: str | None, launcher: str) -> str:
    """The zoneforge program, the first of:
      1. `given` (--zoneforge), which must be an executable program;
      2. the one beside the launcher (an installed zonebatch);
      3. build/src/zoneforge/zoneforge of the source tree, when the launcher is the source
         tree's python/bin/zonebatch (after `make build`);
      4. the one on PATH."""
    if given:
        path = pathlib.Path(given)
        if not _executable(path):
            raise RunError(f"{given}: not an executable program")
        return str(path.resolve())
    bin_dir = pathlib.Path(launcher).resolve().parent
    top = bin_dir.parent.parent
    candidates = [bin_dir / "zoneforge"]
    if bin_dir.parent.name == "python" and (top / "CMakeLists.txt").is_file():
        candidates.append(top / SOURCE_TREE_BUILD)
    for candidate in candidates:
        if _executable(candidate):
            return str(candidate)
    found = shutil.which("zoneforge")
    if found is None:
        raise RunError("cannot find zoneforge beside zonebatch, in the source tree's build folder "
                       "or on PATH; give --zoneforge PATH")
    return str(pathlib.Path(found).resolve())
