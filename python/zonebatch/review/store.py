"""Reviewed page files: where they live, their versions, and saving them without loss.

Beside a machine page file NAME.xml of a page folder (for example 4b-pawcuts.xml) the reviewed
copy is PREFIX-reviewed.xml, PREFIX being the name up to its first "-" (4b-reviewed.xml). The
machine file is never written. Every saved version is also kept, in order, as
.review/history/PREFIX-reviewed/NNNN.xml, and .review/state.json records per machine file the
hash of the machine file the review started from, the number of edits, the last save's time
and the zones marked reviewed.

Each file is written to a temporary file in its own folder, flushed to disk and renamed over
the old one, so that a process killed at any moment leaves the old or the new file.
"""

from __future__ import annotations

import datetime
import glob
import hashlib
import json
import os
import pathlib
import re
import time
from typing import Any

from zonebatch.steps import REVIEW, REVIEWED

REVIEW_FOLDER = REVIEW
STATE_FILE = "state.json"
# A test hook: seconds to wait between writing a reviewed file's temporary copy and renaming it.
SAVE_PAUSE_VARIABLE = "ZONEBATCH_REVIEW_SAVE_PAUSE"


class StaleError(Exception):
    """StaleError is a save made from a copy older than the file on disk."""


def reviewed_name(machine: str) -> str:
    """reviewed_name gives the reviewed file's name for a machine page file's name:
    "4b-pawcuts.xml" -> "4b-reviewed.xml", "lines.xml" -> "lines-reviewed.xml"."""
    stem = machine[:-4] if machine.endswith(".xml") else machine
    return stem.split("-", 1)[0] + REVIEWED


def is_reviewed_name(name: str) -> bool:
    """is_reviewed_name tells the reviewed files apart from the machine's."""
    return name.endswith(REVIEWED)


def etag(data: bytes) -> str:
    """etag names a version of a page file by its contents."""
    return hashlib.sha256(data).hexdigest()[:20]


def write_atomically(path: pathlib.Path, data: bytes, pause: float = 0.0) -> None:
    """write_atomically replaces `path` by `data` through a temporary file in the same folder,
    flushed before the rename; `pause` seconds pass between the two (a test hook)."""
    temporary = path.with_name(f".{path.name}.{os.getpid()}.tmp")
    with open(temporary, "wb") as handle:
        handle.write(data)
        handle.flush()
        os.fsync(handle.fileno())
    if pause > 0:
        time.sleep(pause)
    os.replace(temporary, path)
    try:
        folder = os.open(path.parent, os.O_RDONLY)
        try:
            os.fsync(folder)
        finally:
            os.close(folder)
    except OSError:
        pass  # a folder that cannot be synced still holds the renamed file


def _remove_leftovers(path: pathlib.Path) -> None:
    """_remove_leftovers deletes the temporary copies of `path` left by processes that were
    killed while writing it (their process is gone); those of live processes stay."""
    for leftover in path.parent.glob(f".{glob.escape(path.name)}.*.tmp"):
        pid = leftover.name[len(path.name) + 2:-len(".tmp")]
        if not pid.isdigit():
            continue
        try:
            os.kill(int(pid), 0)
        except ProcessLookupError:
            leftover.unlink(missing_ok=True)
        except OSError:
            pass  # a process of another user: alive


def read_state(folder: pathlib.Path) -> dict[str, Any]:
    """read_state reads the page folder's review state; a missing or damaged file is no review
    yet (silent on purpose: the reviewed files themselves stay as they are)."""
    try:
        state = json.loads((folder / REVIEW_FOLDER / STATE_FILE).read_text(encoding="utf-8"))
    except (OSError, ValueError):
        return {"files": {}}
    if not isinstance(state, dict) or not isinstance(state.get("files"), dict):
        return {"files": {}}
    return state


def _write_state(folder: pathlib.Path, state: dict[str, Any]) -> None:
    write_atomically(folder / REVIEW_FOLDER / STATE_FILE,
                     (json.dumps(state, indent=1, sort_keys=True) + "\n").encode("utf-8"))


def _history(folder: pathlib.Path, machine: str) -> pathlib.Path:
    return folder / REVIEW_FOLDER / "history" / reviewed_name(machine)[:-4]


def versions(folder: pathlib.Path, machine: str) -> list[pathlib.Path]:
    """versions lists the kept versions of a machine file's reviewed copy, oldest first."""
    history = _history(folder, machine)
    if not history.is_dir():
        return []
    return sorted(p for p in history.iterdir() if re.fullmatch(r"\d{4,}\.xml", p.name))


def current(folder: pathlib.Path, machine: str) -> bytes:
    """current gives the bytes the reviewer edits: the reviewed copy, else the machine file."""
    reviewed = folder / reviewed_name(machine)
    return (reviewed if reviewed.is_file() else folder / machine).read_bytes()


def find_version(folder: pathlib.Path, machine: str, tag: str) -> bytes | None:
    """find_version gives the bytes of the version named `tag`: the machine file, the reviewed
    copy or a kept version; None when none has that tag."""
    for path in [folder / machine, folder / reviewed_name(machine)] + versions(folder, machine)[::-1]:
        try:
            data = path.read_bytes()
        except OSError:
            continue
        if etag(data) == tag:
            return data
    return None


def save(folder: pathlib.Path, machine: str, data: bytes, expected: str, edits: int,
         zones: list[int]) -> str:
    """save writes `data` as the reviewed copy of `machine` and returns its tag. `expected` is
    the tag of the version the reviewer's edits were made on top of; when the file on disk has
    another, StaleError is raised and nothing is written. The version replaced is kept (see the
    module comment); `edits` is added to the state's count and `zones` to its reviewed zones."""
    on_disk = current(folder, machine)
    if etag(on_disk) != expected:
        raise StaleError(etag(on_disk))
    history = _history(folder, machine)
    history.mkdir(parents=True, exist_ok=True)
    kept = versions(folder, machine)
    number = int(kept[-1].stem) + 1 if kept else 1
    if not kept and (folder / reviewed_name(machine)).is_file():
        write_atomically(history / f"{number:04d}.xml", on_disk)  # a copy made without history
        number += 1
    _remove_leftovers(folder / reviewed_name(machine))
    pause = float(os.environ.get(SAVE_PAUSE_VARIABLE) or 0)
    write_atomically(history / f"{number:04d}.xml", data)
    write_atomically(folder / reviewed_name(machine), data, pause)
    state = read_state(folder)
    entry = state["files"].setdefault(machine, {})
    if "machine_sha256" not in entry:
        entry["machine_sha256"] = hashlib.sha256((folder / machine).read_bytes()).hexdigest()
    entry["reviewed"] = reviewed_name(machine)
    entry["edits"] = int(entry.get("edits", 0)) + edits
    entry["saves"] = int(entry.get("saves", 0)) + 1
    entry["when"] = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
    entry["zones"] = sorted(set(entry.get("zones", [])) | set(zones))
    _write_state(folder, state)
    return etag(data)


def page_review(folder: pathlib.Path) -> dict[str, str]:
    """page_review sums up the review of one page folder for summary.csv and the report:
    reviewed is "" (none), "yes", or "stale" when a machine file changed after its review
    began; edits is the count of edits saved; when the latest save's time."""
    state = read_state(folder)
    files = [(m, e) for m, e in state["files"].items() if isinstance(e, dict)]
    if not files:
        return {"reviewed": "", "edits": "", "when": ""}
    stale = False
    for machine, entry in files:
        try:
            now = hashlib.sha256((folder / machine).read_bytes()).hexdigest()
        except OSError:
            now = None
        stale = stale or now != entry.get("machine_sha256")
    return {"reviewed": "stale" if stale else "yes",
            "edits": str(sum(int(e.get("edits", 0)) for _, e in files)),
            "when": max(str(e.get("when", "")) for _, e in files)}


def restore(folder: pathlib.Path, machine: str, number: int, expected: str) -> str:
    """restore saves kept version `number` (1 the first; 0 the machine file itself) again as the
    newest version, keeping the one it replaces, and returns its tag; StaleError as in save,
    IndexError for a version not kept."""
    kept = versions(folder, machine)
    if number == 0:
        data = (folder / machine).read_bytes()
    elif 1 <= number <= len(kept):
        data = kept[number - 1].read_bytes()
    else:
        raise IndexError(number)
    return save(folder, machine, data, expected, 0, [])
