"""Reading a corpus run's output folder: summary.csv, skipped.txt and each page's steps.json."""

from __future__ import annotations

import csv
import dataclasses
import json
import pathlib
import re

from ..steps import EXPORT, STEPS_FILE, TEMP, WORD_STEPS, log_name, page_folder

# The columns of summary.csv that the report shows; a summary without some of them reads them
# as empty.
SUMMARY_COLUMNS = ("page", "image", "lines_found", "transcription_lines", "merge_warning",
                   "word_zones", "verify", "verify_ok", "failed_steps")


class ReportError(Exception):
    """ReportError is a problem with the output folder that stops the report (its message names
    the file)."""


@dataclasses.dataclass
class Step:
    """Step is one entry of steps.json: `status` is the exit status, "timeout", or None when the
    step did not run; `output` is the file name in the page folder, None when it writes none;
    `log` the name of its log in logs/."""

    name: str
    output: str | None
    status: int | str | None
    seconds: float | None
    log: str

    @property
    def failed(self) -> bool:
        return self.status is not None and self.status != 0


@dataclasses.dataclass
class PageRow:
    """PageRow is one row of summary.csv plus what the report derives from it."""

    page: str
    fields: dict[str, str]
    folder: pathlib.Path
    steps: list[Step]

    def number(self, column: str) -> int | None:
        """number gives the integer value of a column, None when it is empty or not a number."""
        match = re.fullmatch(r"\s*(-?\d+)\s*", self.fields.get(column) or "")
        return int(match.group(1)) if match else None

    @property
    def verify_failed(self) -> bool:
        return (self.fields.get("verify_ok") or "").strip() == "0"

    @property
    def lines_differ(self) -> bool:
        found, expected = self.number("lines_found"), self.number("transcription_lines")
        return found is not None and expected is not None and found != expected

    @property
    def verify_text(self) -> str:
        """verify_text says what -verify found: "matched", "failed (N)" with the first number it
        printed, or "not run"."""
        verify = (self.fields.get("verify") or "").strip()
        ok = (self.fields.get("verify_ok") or "").strip()
        if ok == "1":
            return "matched"
        if ok == "0":
            return f"failed ({verify})" if verify else "failed"
        return verify or "not run"

    @property
    def failed_steps(self) -> list[str]:
        return (self.fields.get("failed_steps") or "").split()


def filter_counts(rows: list[PageRow]) -> dict[str, int]:
    """filter_counts gives, for each filter of the page lists, the pages it keeps: verify
    failed, line counts differ, a step failed."""
    return {"verify": sum(r.verify_failed for r in rows), "lines": sum(r.lines_differ for r in rows),
            "step": sum(bool(r.failed_steps) for r in rows)}


def _status(value: object) -> int | str | None:
    """_status keeps integers, "timeout" and None; any other value reads as that text."""
    if value is None or isinstance(value, int) and not isinstance(value, bool):
        return value  # type: ignore[return-value]
    return str(value)


def read_steps(folder: pathlib.Path) -> list[Step]:
    """read_steps reads folder/steps.json; a missing or damaged file gives no steps (silent on
    purpose: the page then shows the page files found in its folder). An entry without "log"
    (written before the entries named their logs) gets the name the engine gave it."""
    try:
        entries = json.loads((folder / STEPS_FILE).read_text(encoding="utf-8"))
    except (OSError, ValueError):
        return []
    if not isinstance(entries, list):
        return []
    steps = []
    for entry in entries:
        if not isinstance(entry, dict) or not isinstance(entry.get("step"), str):
            continue
        output = entry.get("output")
        output = output if isinstance(output, str) else None
        seconds = entry.get("seconds")
        log = entry.get("log")
        steps.append(Step(
            name=entry["step"],
            output=output,
            status=_status(entry.get("status")),
            seconds=float(seconds) if isinstance(seconds, (int, float)) else None,
            log=log if isinstance(log, str) and log else log_name(entry["step"], output),
        ))
    return steps


def read_summary(out: pathlib.Path) -> list[PageRow]:
    """read_summary reads out/summary.csv in file order. It raises ReportError when the file is
    missing or has no `page` column; rows with an empty page are left out."""
    path = out / "summary.csv"
    try:
        with path.open(encoding="utf-8-sig", newline="") as handle:
            reader = csv.DictReader(handle)
            if reader.fieldnames is None or "page" not in reader.fieldnames:
                raise ReportError(f"{path}: no header row with a 'page' column")
            records = [dict(record) for record in reader]
    except FileNotFoundError:
        raise ReportError(f"{path}: no such file (is {out} the output folder of a corpus run?)")
    except (OSError, UnicodeDecodeError, csv.Error) as error:
        raise ReportError(f"{path}: {error}")
    rows = []
    for record in records:
        fields = dict.fromkeys(SUMMARY_COLUMNS, "")
        fields.update((key, value or "") for key, value in record.items() if key is not None)
        page = fields.get("page", "").strip()
        if page:
            folder = page_folder(out, page)
            rows.append(PageRow(page=page, fields=fields, folder=folder, steps=read_steps(folder)))
    return rows


def read_skipped(out: pathlib.Path) -> list[str]:
    """read_skipped gives the lines of out/skipped.txt; a missing file means none skipped."""
    try:
        text = (out / "skipped.txt").read_text(encoding="utf-8", errors="replace")
    except OSError:
        return []
    return [line.strip() for line in text.splitlines() if line.strip()]


@dataclasses.dataclass
class PageFileStep:
    """PageFileStep is one page file of a page folder that the page view can show."""

    name: str        # the step name, or the file's stem for a file steps.json does not list
    file: str        # file name in the page folder
    words: bool      # word zones rather than text-line zones
    step: Step | None


def page_file_steps(row: PageRow) -> list[PageFileStep]:
    """page_file_steps lists the page files of a page folder: first the outputs of steps.json in
    workflow order, then any other page file of the folder by name. PAGE-XML exports
    (NAME.page.xml), the alignment modes' working file temp.xml and files that do not exist are
    left out."""
    found: list[PageFileStep] = []
    listed: set[str] = set()
    for step in row.steps:
        if step.output and step.output.endswith(".xml") and not step.output.endswith(EXPORT):
            listed.add(step.output)
            if (row.folder / step.output).is_file():
                found.append(PageFileStep(step.name, step.output, _is_word_file(step.name, step.output), step))
    if row.folder.is_dir():
        for path in sorted(row.folder.glob("*.xml")):
            if path.name in listed or path.name.endswith(EXPORT) or path.name == TEMP:
                continue
            found.append(PageFileStep(path.stem, path.name, _is_word_file("", path.name), None))
    return found


def _is_word_file(step: str, file: str) -> bool:
    """_is_word_file: the word steps, and files named like their outputs (5a-..., 5b-...)."""
    return step in WORD_STEPS or re.match(r"5[ab]-", file) is not None
