"""The steps of one page: which zoneforge commands run, in which order, on which files."""

from __future__ import annotations

from dataclasses import dataclass
from typing import Any

# The step names, in workflow order; summary.csv has a status and a seconds column for each.
STEP_NAMES = ("binarize", "lines", "merge", "shrink", "wordcuts", "words", "pawcuts", "pawwords",
              "verify", "render", "pagexml")

BINARIZED = "0-binarized.tif"


@dataclass(frozen=True)
class Step:
    """One zoneforge run in the page's folder.

    `reads` holds the files the run reads: names in the page folder (outputs of earlier steps)
    and absolute paths of the corpus files. `log` is the log's name under logs/."""
    name: str
    args: tuple[str, ...]
    output: str | None
    reads: tuple[str, ...]
    log: str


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
    work = image
    if config["binarize"] != "none" and not one_bit:
        args = ["-" + config["binarize"], image, BINARIZED]
        if config["binarize_threshold"] > 0:
            args.append(str(config["binarize_threshold"]))
        steps.append(Step("binarize", tuple(args), BINARIZED, (image,), "binarize"))
        work = BINARIZED

    def add(name: str, args: list[str], output: str | None, reads: list[str]) -> None:
        steps.append(Step(name, tuple(args), output, tuple(reads), name))

    if config["lines"] == "pagexml":
        add("lines", ["-frompagexml", pagexml, "1-lines.xml"], "1-lines.xml", [pagexml])
    elif config["lines"] == "seams":
        add("lines", ["-lines", work, "1-lines.xml"], "1-lines.xml", [work])
    else:
        args = ["-textline", work, "1-lines.xml"]
        if config["max_lines"] > 0:
            args.append(str(config["max_lines"]))
        add("lines", args, "1-lines.xml", [work])
    lines = "1-lines.xml"
    if text is not None:
        add("merge", ["-merge", text, lines, "2-merged.xml"], "2-merged.xml", [text, lines])
        lines = "2-merged.xml"
    add("shrink", ["-shrink", work, lines, "3-shrunk.xml"], "3-shrunk.xml", [work, lines])
    words = None
    if config["wordcuts"] != "none":
        add("wordcuts", ["-" + config["wordcuts"], work, "3-shrunk.xml", "4a-wordcuts.xml"],
            "4a-wordcuts.xml", [work, "3-shrunk.xml"])
        add("words", ["-splitword", work, "4a-wordcuts.xml", "5a-words.xml", "-readorderRL"],
            "5a-words.xml", [work, "4a-wordcuts.xml"])
        words = "5a-words.xml"
    if config["pawcuts"] != "none":
        add("pawcuts", ["-" + config["pawcuts"], work, "3-shrunk.xml", "4b-pawcuts.xml"],
            "4b-pawcuts.xml", [work, "3-shrunk.xml"])
        add("pawwords", ["-word", work, "4b-pawcuts.xml", "5b-words.xml"], "5b-words.xml",
            [work, "4b-pawcuts.xml"])
        words = words or "5b-words.xml"
    if config["verify"] and text is not None and words is not None:
        add("verify", ["-verify", words, text], None, [words, text])

    made = {s.output for s in steps if s.output is not None}
    for name in config["render"]:
        if name + ".xml" in made:
            steps.append(Step("render", ("-render", image, name + ".xml", name + ".bmp"),
                              name + ".bmp", (image, name + ".xml"), "render-" + name))
    for name in config["pagexml_export"]:
        if name + ".xml" in made:
            steps.append(Step("pagexml", ("-topagexml", image, name + ".xml", name + ".page.xml"),
                              name + ".page.xml", (image, name + ".xml"), "pagexml-" + name))
    return steps
