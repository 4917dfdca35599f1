"""The steps of one page: which zoneforge commands run, in which order, on which files.

This module owns the layout of a page folder (docs/corpus-layout.md): the step names and the
file names below are the ones the engine writes and the summary and the report read."""

from __future__ import annotations

import pathlib
import re
from dataclasses import dataclass
from typing import Any

# The step names, in workflow order; summary.csv has a status and a seconds column for each.
STEP_NAMES = ("binarize", "lines", "merge", "shrink", "wordcuts", "words", "pawcuts", "pawwords",
              "verify", "render", "pagexml")
# The steps whose page file holds word zones; every other page file holds text-line zones.
WORD_STEPS = ("words", "pawwords")
# The steps with one run (and one log) per drawn or exported page file.
PER_FILE_STEPS = ("render", "pagexml")

# The output folder: one page folder per page under pages/, the run's own state under .zonebatch/
# (a group's job is done when .zonebatch/done/GROUP exists).
PAGES = "pages"
STATE = ".zonebatch"
DONE = "done"

# The files of a page folder, in workflow order.
BINARIZED = "0-binarized.tif"
LINES = "1-lines.xml"
MERGED = "2-merged.xml"
SHRUNK = "3-shrunk.xml"
WORDCUTS = "4a-wordcuts.xml"
WORDS = "5a-words.xml"
PAWCUTS = "4b-pawcuts.xml"
PAWWORDS = "5b-words.xml"
# The page file each step writes (the steps with one run per file have none of their own).
STEP_OUTPUTS = {"binarize": BINARIZED, "lines": LINES, "merge": MERGED, "shrink": SHRUNK,
                "wordcuts": WORDCUTS, "words": WORDS, "pawcuts": PAWCUTS, "pawwords": PAWWORDS}
DRAWING = ".bmp"          # NAME.bmp: -render of page file NAME.xml
EXPORT = ".page.xml"      # NAME.page.xml: -topagexml of page file NAME.xml
STEPS_FILE = "steps.json"
LOGS = "logs"
TEMP = "temp.xml"         # the alignment modes' temporary output, left in the folder
# A reviewer's corrections (zonebatch review), never written by a run: PREFIX-reviewed.xml beside
# page file PREFIX-NAME.xml, and the review's state and kept versions in .review/.
REVIEWED = "-reviewed.xml"
REVIEW = ".review"


def page_folder(out: pathlib.Path, rel: str) -> pathlib.Path:
    """page_folder is the working folder of the page REL in the output folder `out`."""
    return out / PAGES / rel


def log_name(step: str, output: str | None) -> str:
    """log_name is the name under logs/ of the log of `step` writing `output`: STEP.log, except
    for the drawings and the exports, which have one log per file: render-NAME.log for
    NAME.bmp, pagexml-NAME.log for NAME.page.xml. Readers of a steps.json written before the
    records named their logs use it for the missing "log"."""
    if step in PER_FILE_STEPS and output:
        stem = re.sub(r"(\.page\.xml|\.[^.]*)$", "", output)
        return f"{step}-{stem}.log"
    return f"{step}.log"


def log_path(folder: pathlib.Path, log: str) -> pathlib.Path:
    """log_path is the path of the log named `log` in the page folder `folder`."""
    return folder / LOGS / log


@dataclass(frozen=True)
class Step:
    """One zoneforge run in the page's folder.

    `reads` holds the files the run reads: names in the page folder (outputs of earlier steps)
    and absolute paths of the corpus files. `log` is the log's name under logs/."""
    name: str
    args: tuple[str, ...]
    output: str | None
    reads: tuple[str, ...]

    @property
    def log(self) -> str:
        return log_name(self.name, self.output)


def plan_page(config: dict[str, Any], image: str, text: str | None, pagexml: str | None,
              one_bit: bool) -> list[Step]:
    """Returns the steps the configuration chooses for one page, in the order they run.

    `image`, `text` and `pagexml` are absolute paths of the page's corpus files (None when the
    page has none). Notes:
      1. A 1-bit page is not binarized; the other steps read the binarized page when there is one.
      2. Without a transcription there is no -merge and no -verify (a PAGE-XML page's lines carry
         their own text).
      3. Drawings and exports of page files whose step was not chosen are left out."""
    steps: list[Step] = []

    def add(name: str, args: list[str], output: str | None, reads: list[str]) -> None:
        steps.append(Step(name, tuple(args), output, tuple(reads)))

    work = image
    if config["binarize"] != "none" and not one_bit:
        args = ["-" + config["binarize"], image, BINARIZED]
        if config["binarize_threshold"] > 0:
            args.append(str(config["binarize_threshold"]))
        add("binarize", args, BINARIZED, [image])
        work = BINARIZED

    if config["lines"] == "pagexml":
        add("lines", ["-frompagexml", pagexml, LINES], LINES, [pagexml])
    elif config["lines"] == "seams":
        add("lines", ["-lines", work, LINES], LINES, [work])
    else:
        args = ["-textline", work, LINES]
        if config["max_lines"] > 0:
            args.append(str(config["max_lines"]))
        add("lines", args, LINES, [work])
    lines = LINES
    if text is not None:
        add("merge", ["-merge", text, lines, MERGED], MERGED, [text, lines])
        lines = MERGED
    add("shrink", ["-shrink", work, lines, SHRUNK], SHRUNK, [work, lines])
    words = None
    if config["wordcuts"] != "none":
        add("wordcuts", ["-" + config["wordcuts"], work, SHRUNK, WORDCUTS], WORDCUTS, [work, SHRUNK])
        add("words", ["-splitword", work, WORDCUTS, WORDS, "-readorderRL"], WORDS, [work, WORDCUTS])
        words = WORDS
    if config["pawcuts"] != "none":
        add("pawcuts", ["-" + config["pawcuts"], work, SHRUNK, PAWCUTS], PAWCUTS, [work, SHRUNK])
        add("pawwords", ["-word", work, PAWCUTS, PAWWORDS], PAWWORDS, [work, PAWCUTS])
        words = words or PAWWORDS
    if config["verify"] and text is not None and words is not None:
        add("verify", ["-verify", words, text], None, [words, text])

    made = {s.output for s in steps if s.output is not None}
    for name in config["render"]:
        if name + ".xml" in made:
            add("render", ["-render", image, name + ".xml", name + DRAWING], name + DRAWING,
                [image, name + ".xml"])
    for name in config["pagexml_export"]:
        if name + ".xml" in made:
            add("pagexml", ["-topagexml", image, name + ".xml", name + EXPORT], name + EXPORT,
                [image, name + ".xml"])
    return steps
