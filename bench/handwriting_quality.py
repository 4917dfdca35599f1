#!/usr/bin/python3
"""Measures the ink-aligned modes on handwriting-like pages whose lines slope, wave and sit tight.

The pages come from bench/handwriting_pages.py. Each page's true lines (outline polygon, baseline,
text) are imported with -frompagexml; then -pawcc (then -word) and -segwordcc (then -splitword)
run on them. Per font and geometry it prints what bench/alignment_quality.py prints: the share of
cuts inside the true blank gap (over the boundaries that have one, the gap measured along the
baseline), the share of true words matched by a zone at IoU >= 0.5 with the right text, the share
of PAW boundaries that any cut across the line can reach (those with a gap), and the time per
page; then, as bench/score_quality.py measures them, how well the scores point at the zones and
cuts that miss their gap (zone and cut AUC, the shares of wrong and right zones below the
threshold), per font and geometry and per geometry with all fonts together. With --rectangles the same pages are also measured with the outlines and baselines taken
out of the imported page file (each line its bounding rectangle only), as before polygons. With
--found-lines they are also measured on the lines -lines finds, with the transcription put in
by -merge (the whole workflow without true lines).
Then, per geometry and all fonts together, whether -pawcc and -segwordcc meet the goals.
"""

from __future__ import annotations

import argparse
import json
import os
import re
import shutil
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import handwriting_pages  # noqa: E402
import score_quality  # noqa: E402
from alignment_quality import (FONTS, GOAL_IN_GAP, GOAL_MATCHED, REPO, Tally,  # noqa: E402
                               ints, percent, run, zones_of)

PAIRS = [("-pawcc", "-word", True), ("-segwordcc", "-splitword", False)]
GEOMETRIES = ["level", "sloped", "wavy", "tight"]
GEOMETRY_ATTRIBUTES = re.compile(r' (polygon|baseline)="[^"]*"')


@dataclass
class GeometryTally(Tally):
    reachable: int = 0    # PAW boundaries with a blank gap along the baseline
    boundaries: int = 0   # all PAW boundaries

    def add(self, other: "Tally") -> None:
        super().add(other)
        self.reachable += getattr(other, "reachable", 0)
        self.boundaries += getattr(other, "boundaries", 0)


def cuts_in_gap(truth: dict, zones: list[dict[str, str]], paws: bool) -> tuple[int, int, int]:
    """Counts the cuts inside the true gap (spans along the baseline), over the boundaries that
    have one; returns (inside, boundaries with a gap, all boundaries)."""
    inside = gaps = total = 0
    for line, zone in zip(truth["lines"], zones):
        parts = [p for w in line["words"] for p in w["paws"]] if paws else line["words"]
        spans = [p["span"] for p in parts]
        cuts = ints(zone.get("offsets", ""))
        total += len(spans) - 1
        if len(cuts) != len(spans) - 1:
            gaps += sum(spans[k + 1][1] + 1 <= spans[k][0] - 1 for k in range(len(spans) - 1))
            continue
        col = int(zone["col"])
        for k in range(len(spans) - 1):
            right, left = spans[k], spans[k + 1]
            if left[1] + 1 > right[0] - 1:
                continue  # no blank column between the two along the baseline
            gaps += 1
            cut = col + cuts[len(cuts) - 1 - k]
            inside += left[1] + 1 <= cut <= right[0] - 1
    return inside, gaps, total


def true_spans(truth: dict, paws: bool) -> list[list[tuple[int, int]]]:
    """Per line, the spans along the baseline of its PAWs (or words), reading order."""
    return [[tuple(p["span"]) for p in
             ([p for w in line["words"] for p in w["paws"]] if paws else line["words"])]
            for line in truth["lines"]]


def iou(a: list[int], b: list[int]) -> float:
    w = min(a[2], b[2]) - max(a[0], b[0])
    h = min(a[3], b[3]) - max(a[1], b[1])
    if w <= 0 or h <= 0:
        return 0.0
    inter = w * h
    area = (a[2] - a[0]) * (a[3] - a[1]) + (b[2] - b[0]) * (b[3] - b[1]) - inter
    return inter / area


def words_matched(truth: dict, zones: list[dict[str, str]]) -> tuple[int, int]:
    """Counts the true words matched by a zone at IoU >= 0.5 whose text (spaces between PAWs
    left out) is the word's."""
    boxes = [([int(z["col"]), int(z["row"]), int(z["col"]) + int(z["width"]),
               int(z["row"]) + int(z["height"])], z.get("contents", "").replace(" ", ""))
             for z in zones]
    matched = total = 0
    for line in truth["lines"]:
        for word in line["words"]:
            total += 1
            matched += any(text == word["text"] and iou(word["box"], box) >= 0.5
                           for box, text in boxes)
    return matched, total


def strip_geometry(source: Path, target: Path) -> None:
    """Writes the page file without its polygon and baseline attributes."""
    text = source.read_text(encoding="utf-8-sig")
    target.write_text("\ufeff" + GEOMETRY_ATTRIBUTES.sub("", text), encoding="utf-8", newline="")


def measure_page(zoneforge: str, folder: Path, name: str, truth: dict,
                 lines: str) -> dict[str, Tally]:
    """Runs the pairs of modes on page `name` with the line page file `lines`."""
    results = {}
    for mode, words_mode, paws in PAIRS:
        tally = GeometryTally(pages=1)
        tally.seconds = run(zoneforge, [mode, f"{name}.tif", lines, "cuts.xml"], folder)
        zones = zones_of(folder / "cuts.xml")
        inside, gaps, total = cuts_in_gap(truth, zones, paws)
        tally.scores = score_quality.measure_spans(true_spans(truth, paws), zones)
        tally.in_gap, tally.gaps = inside, gaps
        tally.reachable, tally.boundaries = (gaps, total) if paws else (0, 0)
        run(zoneforge, [words_mode, f"{name}.tif", "cuts.xml", "words.xml"], folder)
        tally.matched, tally.words = words_matched(truth, zones_of(folder / "words.xml"))
        results[mode] = tally
    return results


def add(into: dict, key: tuple, results: dict[str, GeometryTally]) -> None:
    for mode, tally in results.items():
        into.setdefault(key, {}).setdefault(mode, GeometryTally()).add(tally)


def goal_lines(table: dict[tuple[str, str, str], dict[str, Tally]]) -> list[str]:
    """Per geometry and lines kind, all fonts together: whether -pawcc and -segwordcc meet the
    goals."""
    sums: dict[tuple[str, str, str], Tally] = {}
    for (_, geometry, kind), modes in table.items():
        for mode, t in modes.items():
            total = sums.setdefault((geometry, kind, mode), GeometryTally())
            total.add(t)
    out = []
    for (geometry, kind, mode), t in sums.items():
        in_gap = 100.0 * t.in_gap / t.gaps if t.gaps else 100.0
        matched = 100.0 * t.matched / t.words if t.words else 100.0
        met = in_gap >= GOAL_IN_GAP and matched >= GOAL_MATCHED
        reach = f", {percent(t.reachable, t.boundaries)} % of PAW boundaries reachable" \
            if t.boundaries else ""
        out.append(f"{geometry} ({kind}) {mode}: {in_gap:.1f} % cuts in gap, {matched:.1f} % "
                   f"words matched{reach}: goals {'met' if met else 'missed'}")
    return out


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--zoneforge", default=str(REPO / "build/src/zoneforge/zoneforge"),
                        help="the zoneforge program to measure (default: build/ of the repository)")
    parser.add_argument("--fonts", default=",".join(FONTS),
                        help="comma-separated font names out of: " + ", ".join(FONTS))
    parser.add_argument("--geometries", default=",".join(GEOMETRIES),
                        help="comma-separated geometries out of: " + ", ".join(GEOMETRIES))
    parser.add_argument("--seed", type=int, default=1, help="seed of the generated pages")
    parser.add_argument("--size", type=int, default=46, help="font size in pixels")
    parser.add_argument("--rectangles", action="store_true",
                        help="also measure each page with its lines as plain rectangles")
    parser.add_argument("--found-lines", action="store_true",
                        help="also measure each page on the lines -lines finds, filled by -merge")
    parser.add_argument("--keep", help="folder to keep the pages and page files in")
    parser.add_argument("--threshold", type=float, default=score_quality.DEFAULT_THRESHOLD,
                        help="alignscore below which a zone counts as named for review")
    args = parser.parse_args()

    if not os.access(args.zoneforge, os.X_OK):
        print(f"no zoneforge program at {args.zoneforge}", file=sys.stderr)
        return 2
    words = handwriting_pages.text_words(args.seed)
    work = Path(args.keep) if args.keep else Path(tempfile.mkdtemp(prefix="handq-"))
    work.mkdir(parents=True, exist_ok=True)
    table: dict[tuple[str, str, str], dict[str, Tally]] = {}
    try:
        for n, font in enumerate(args.fonts.split(",")):
            for m, geometry in enumerate(args.geometries.split(",")):
                page = handwriting_pages.render(words, font, geometry, args.size,
                                                args.seed * 1000 + n * 10 + m)
                folder = work / page.name
                handwriting_pages.write_page(page, folder)
                truth = json.loads((folder / f"{page.name}.truth.json").read_text("utf-8"))
                run(args.zoneforge, ["-frompagexml", f"{page.name}.page.xml", "lines.xml"],
                    folder)
                add(table, (font, geometry, "polygons"),
                    measure_page(args.zoneforge, folder, page.name, truth, "lines.xml"))
                if args.rectangles:
                    strip_geometry(folder / "lines.xml", folder / "rects.xml")
                    add(table, (font, geometry, "rectangles"),
                        measure_page(args.zoneforge, folder, page.name, truth, "rects.xml"))
                if args.found_lines:
                    run(args.zoneforge, ["-lines", f"{page.name}.tif", "found.xml"], folder)
                    run(args.zoneforge, ["-merge", f"{page.name}.txt", "found.xml",
                                         "found-merged.xml"], folder)
                    add(table, (font, geometry, "found by -lines"),
                        measure_page(args.zoneforge, folder, page.name, truth,
                                     "found-merged.xml"))
    finally:
        if not args.keep:
            shutil.rmtree(work)

    print("| font | geometry | lines | mode | cuts in gap % | words matched % | "
          "PAW boundaries a cut can reach % | s per page |")
    print("|---|---|---|---|---|---|---|---|")
    for (font, geometry, kind), modes in table.items():
        for mode, t in modes.items():
            reach = (f"{percent(t.reachable, t.boundaries)} ({t.reachable}/{t.boundaries})"
                     if t.boundaries else "-")
            print(f"| {font} | {geometry} | {kind} | {mode} | {percent(t.in_gap, t.gaps)} "
                  f"({t.in_gap}/{t.gaps}) | {percent(t.matched, t.words)} "
                  f"({t.matched}/{t.words}) | {reach} | {t.seconds / t.pages:.3f} |")
    print()
    for line in goal_lines(table):
        print(line)
    print()
    scores = {(font, geometry if kind == "polygons" else f"{geometry} ({kind})", mode): t.scores
              for (font, geometry, kind), modes in table.items() for mode, t in modes.items()}
    for line in score_quality.table(scores, args.threshold, "geometry") + [""] + \
            score_quality.set_table(scores, args.threshold, "geometry") + [""] + \
            score_quality.goal_lines(scores, args.threshold, "geometry"):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
