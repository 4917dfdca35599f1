"""Running the steps of pages: one page folder at a time, each step only when it is out of date.

Run as `python3 -m zonebatch.page_runner STATE GROUP`: it runs the pages of STATE/groups/GROUP.json
(one Snakemake job) and exits with 0 when every page was run or found up to date (failed steps
are recorded, not raised), 3 when it stopped because too many pages of the run failed."""

from __future__ import annotations

import json
import os
import pathlib
import subprocess
import sys
import time
from typing import Any

from zonebatch.jsonfile import write_json
from zonebatch.steps import LOGS, STEPS_FILE, Step, log_path, page_folder, plan_page

STOPPED_STATUS = 3


def _mtime(path: pathlib.Path) -> int | None:
    try:
        return os.stat(path).st_mtime_ns
    except OSError:
        return None


def _up_to_date(step: Step, command: list[str], old: dict[str, Any] | None, folder: pathlib.Path,
                program_mtime: int, retry_failed: bool) -> bool:
    """Whether the recorded run of `step` still stands.

    It does when it ran the same command to an end (a step under way is recorded with status
    null, so an interrupted one runs again), its output is there when it succeeded, and neither
    the program nor anything the step reads changed since its log was started."""
    if old is None or old.get("command") != command or old.get("status") is None:
        return False
    if old["status"] != 0 and retry_failed:
        return False
    if old["status"] == 0 and step.output is not None and not (folder / step.output).exists():
        return False
    started = _mtime(log_path(folder, step.log))
    if started is None or program_mtime > started:
        return False
    for read in step.reads:
        changed = _mtime(folder / read)  # an absolute path stays absolute
        if changed is None or changed > started:
            return False
    return True


def _run(step: Step, program: str, folder: pathlib.Path, timeout: float) -> tuple[Any, float]:
    """Runs one step with its output into its log; returns (status, seconds)."""
    log = log_path(folder, step.log)
    try:
        log.unlink()  # a fresh file: its modification time marks the start of this run
    except FileNotFoundError:
        pass
    start = time.monotonic()
    with open(log, "wb") as out:
        try:
            status: Any = subprocess.run([program, *step.args], cwd=folder, stdin=subprocess.DEVNULL,
                                         stdout=out, stderr=out, timeout=timeout).returncode
        except subprocess.TimeoutExpired:
            out.write(f"zonebatch: stopped after the step's time limit of {timeout:g} s\n".encode())
            status = "timeout"
        except OSError as e:
            out.write(f"zonebatch: cannot run {program}: {e.strerror}\n".encode())
            status = 127
    return status, round(time.monotonic() - start, 3)


def run_page(folder: pathlib.Path, steps: list[Step], program: str, timeout: float,
             retry_failed: bool = False) -> tuple[list[dict[str, Any]], list[bool]]:
    """Runs the out-of-date steps of one page in `folder` and returns the page's step records
    (also written to folder/steps.json, as described in docs/corpus-layout.md) and, for each,
    whether it ran now.

    A step whose earlier step (one making a file it reads) failed or did not run is recorded
    with status null and not run. Failed steps stay failed on later runs unless something they
    read changed or `retry_failed` is set."""
    (folder / LOGS).mkdir(parents=True, exist_ok=True)
    record_path = folder / STEPS_FILE
    old: dict[tuple[str, str | None], dict[str, Any]] = {}
    try:
        for r in json.loads(record_path.read_text(encoding="utf-8")):
            old[(r["step"], r["output"])] = r
    except (OSError, ValueError, KeyError, TypeError):
        pass  # no usable record: every step runs
    program_mtime = _mtime(pathlib.Path(program)) or 0
    records: list[dict[str, Any]] = []
    ran: list[bool] = []
    made_by: dict[str, dict[str, Any]] = {}
    for step in steps:
        command = ["zoneforge", *step.args]
        record = {"step": step.name, "command": command, "output": step.output, "log": step.log,
                  "status": None, "seconds": None}
        blocked = any(read in made_by and made_by[read]["status"] != 0 for read in step.reads)
        previous = old.get((step.name, step.output))
        now = False
        if blocked:
            pass
        elif _up_to_date(step, command, previous, folder, program_mtime, retry_failed):
            # The earlier run stands; a record from before records named their logs gets "log".
            record["status"], record["seconds"] = previous["status"], previous["seconds"]
        else:
            write_json(record_path, records + [record])  # under way: status null
            record["status"], record["seconds"] = _run(step, program, folder, timeout)
            now = True
        ran.append(now)
        records.append(record)
        if step.output is not None:
            made_by[step.output] = record
    write_json(record_path, records)
    return records, ran


def failed_steps(records: list[dict[str, Any]]) -> list[str]:
    """The names of the steps that ran and failed, in order, each once."""
    names: list[str] = []
    for r in records:
        if r["status"] not in (0, None) and r["step"] not in names:
            names.append(r["step"])
    return names


def is_one_bit(image: str) -> bool:
    """Whether the page image is bilevel; an image the reader does not know counts as not."""
    from PIL import Image  # a missing Pillow is an error, not a page that reads as gray

    try:
        with Image.open(image) as im:
            return im.mode == "1"
    except Exception:  # unreadable here: the steps report it with the program's own message
        return False


def _count_page(progress: pathlib.Path) -> int:
    """Adds one page to the run's count of finished pages (one byte each, appended by every job
    of the run) and returns the count."""
    fd = os.open(progress, os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o666)
    try:
        os.write(fd, b".")
        return os.fstat(fd).st_size
    finally:
        os.close(fd)


def run_group(state: pathlib.Path, group: str) -> int:
    """Runs the pages of one group; see the module comment for the exit status."""
    settings = json.loads((state / "settings.json").read_text(encoding="utf-8"))
    run = json.loads((state / "run" / "run.json").read_text(encoding="utf-8"))
    pages = json.loads((state / "groups" / (group + ".json")).read_text(encoding="utf-8"))
    out = pathlib.Path(settings["out"])
    failed_dir = state / "run" / "failed"
    limit = run["max_failed_share"] * run["pages"]
    for page in pages:
        if len(os.listdir(failed_dir)) > limit:
            (state / "run" / "stopped").touch()
            print(f"zonebatch: {page['rel']}: not started, more than {run['max_failed_share']:.0%} "
                  "of the pages failed", file=sys.stderr, flush=True)
            return STOPPED_STATUS
        steps = plan_page(settings["config"], page["image"], page["text"], page["pagexml"],
                          is_one_bit(page["image"]))
        folder = page_folder(out, page["rel"])
        start = time.monotonic()
        records, ran = run_page(folder, steps, settings["program"], run["step_timeout"],
                                run["retry_failed"])
        done = _count_page(state / "run" / "progress")
        if not any(ran):
            continue  # up to date: nothing to show
        failed = failed_steps(records)
        if failed:
            if failed_steps([r for r, now in zip(records, ran) if now]):
                (failed_dir / page["key"]).touch()
            word = "FAILED " + " ".join(failed)
        else:
            word = "ok"
        print(f"zonebatch: [{done}/{run['pages']}] {page['rel']}: {word} ({time.monotonic() - start:.1f} s)",
              file=sys.stderr, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(run_group(pathlib.Path(sys.argv[1]), sys.argv[2]))
