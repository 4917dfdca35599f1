"""summary.csv of a corpus run: one row per page, read back from the page folders."""

from __future__ import annotations

import csv
import json
import pathlib
import re
from typing import Any

from zonebatch.review.store import page_review
from zonebatch.steps import (STEP_NAMES, STEP_OUTPUTS, STEPS_FILE, WORD_STEPS, log_name, log_path,
                             page_folder)

COLUMNS = (["page", "image", "lines_found", "transcription_lines", "merge_warning", "word_zones",
            "verify", "verify_ok", "failed_steps"]
           + [f"{name}_{what}" for name in STEP_NAMES for what in ("status", "seconds")]
           + ["reviewed", "review_edits", "reviewed_at"])

# Text-line zones; in the word files every such zone holds one word.
_LINE_ZONE = re.compile(rb'<DL_ZONE\b[^>]*\byven_type="DL_TEXTLINEGT"')


def _count(path: pathlib.Path, pattern: re.Pattern[bytes]) -> str:
    try:
        return str(len(pattern.findall(path.read_bytes())))
    except OSError:
        return ""


def _log_lines(folder: pathlib.Path, records: list[dict[str, Any]]) -> list[str]:
    """The lines of the log of a step's first record (named by its "log", or as log_name names
    it in records written before they carried it)."""
    if not records:
        return []
    log = records[0].get("log") or log_name(records[0]["step"], records[0]["output"])
    try:
        return log_path(folder, log).read_text(encoding="utf-8", errors="replace").splitlines()
    except OSError:
        return []


def transcription_lines(path: str | None) -> str:
    """Lines of the transcription that hold more than spaces: the ones -merge counts."""
    if path is None:
        return ""
    try:
        text = pathlib.Path(path).read_text(encoding="utf-8-sig", errors="replace")
    except OSError:
        return ""
    return str(sum(1 for line in text.splitlines() if line.strip()))


def _status(records: list[dict[str, Any]]) -> str:
    """One status for a step's records: the first that is not 0, else 0; empty when none ran."""
    ran = [r["status"] for r in records if r["status"] is not None]
    if not ran:
        return ""
    return str(next((s for s in ran if s != 0), 0))


def page_row(out: pathlib.Path, page: dict[str, Any]) -> dict[str, str]:
    """The summary row of one page, from its folder under out/pages."""
    folder = page_folder(out, page["rel"])
    try:
        records = json.loads((folder / STEPS_FILE).read_text(encoding="utf-8"))
    except (OSError, ValueError):
        records = []
    by_step = {name: [r for r in records if r["step"] == name] for name in STEP_NAMES}
    row = {"page": page["rel"], "image": page["image"],
           "lines_found": _count(folder / STEP_OUTPUTS["lines"], _LINE_ZONE) if by_step["lines"] and _status(by_step["lines"]) == "0" else "",
           "transcription_lines": transcription_lines(page["text"]),
           "merge_warning": "", "word_zones": "", "verify": "", "verify_ok": "",
           "failed_steps": " ".join(n for n in STEP_NAMES if _status(by_step[n]) not in ("", "0"))}
    if _status(by_step["merge"]) == "0":
        row["merge_warning"] = " ".join(l.strip() for l in _log_lines(folder, by_step["merge"]) if l.startswith("Warning"))
    for name in WORD_STEPS:
        if _status(by_step[name]) == "0":
            row["word_zones"] = _count(folder / STEP_OUTPUTS[name], _LINE_ZONE)
            break
    if _status(by_step["verify"]) == "0":
        printed = [l.strip() for l in _log_lines(folder, by_step["verify"]) if re.fullmatch(r"-?\d+", l.strip())]
        if printed:
            row["verify"] = printed[0]
            row["verify_ok"] = "1" if printed[0] == "99999" else "0"
    for name in STEP_NAMES:
        row[name + "_status"] = _status(by_step[name])
        seconds = [r["seconds"] for r in by_step[name] if r["seconds"] is not None]
        row[name + "_seconds"] = f"{sum(seconds):.3f}" if seconds else ""
    review = page_review(folder)  # "stale": the machine's files changed after the review began
    row.update(reviewed=review["reviewed"], review_edits=review["edits"], reviewed_at=review["when"])
    return row


def write_summary(out: pathlib.Path, pages: list[dict[str, Any]]) -> list[dict[str, str]]:
    """Writes out/summary.csv for `pages` (in their order) and returns its rows."""
    rows = [page_row(out, page) for page in pages]
    tmp = out / "summary.csv.tmp"
    with open(tmp, "w", encoding="utf-8", errors="replace", newline="") as f:  # see skipped.txt
        writer = csv.DictWriter(f, fieldnames=COLUMNS, lineterminator="\n")
        writer.writeheader()
        writer.writerows(rows)
    tmp.replace(out / "summary.csv")
    return rows
