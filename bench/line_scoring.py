"""Scores found text lines against true ones by the handwriting line-segmentation contests'
definitions, over ink pixels only.

A line is the set of ink pixels inside its polygon (a pixel inside two polygons counts for
both). True and found lines are paired one to one, the pair sharing the most ink first; a pair
is a hit when its pixel precision and recall are both at least 0.75. Line IU is
hits / (hits + missed + extra); pixel IU is the ink shared by the pairs over all the ink of
the true and found lines less that shared ink.
"""

from __future__ import annotations

import re
import xml.etree.ElementTree as ET
from dataclasses import dataclass
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw

HIT_SHARE = 0.75

Polygon = list[tuple[int, int]]


@dataclass
class Score:
    """Figures of one page, or of a set summed page by page."""

    true_lines: int = 0
    found_lines: int = 0
    hits: int = 0
    shared_ink: int = 0
    true_ink: int = 0
    found_ink: int = 0

    def __add__(self, other: "Score") -> "Score":
        return Score(*(a + b for a, b in zip(self.astuple(), other.astuple())))

    def astuple(self) -> tuple[int, ...]:
        return (self.true_lines, self.found_lines, self.hits, self.shared_ink, self.true_ink,
                self.found_ink)

    @property
    def line_iu(self) -> float:
        union = self.true_lines + self.found_lines - self.hits
        return self.hits / union if union else 1.0

    @property
    def pixel_iu(self) -> float:
        union = self.true_ink + self.found_ink - self.shared_ink
        return self.shared_ink / union if union else 1.0


def parse_points(text: str) -> Polygon:
    """Reads "x1,y1 x2,y2 ..." (PAGE-XML Coords and the page file's polygon attribute)."""
    return [(int(float(x)), int(float(y)))
            for x, y in (p.split(",") for p in text.split())]


def read_page_xml_lines(path: Path) -> list[Polygon]:
    """The TextLine outlines of a PAGE-XML document, in document order."""
    lines = []
    for element in ET.parse(path).getroot().iter():
        if element.tag.rsplit("}", 1)[-1] != "TextLine":
            continue
        for child in element:
            if child.tag.rsplit("}", 1)[-1] == "Coords":
                lines.append(parse_points(child.get("points", "")))
                break
    return lines


ZONE = re.compile(r"<DL_ZONE\b[^>]*>")
ATTRIBUTE = re.compile(r'(\w+)="([^"]*)"')


def read_page_file_lines(path: Path) -> list[Polygon]:
    """The text-line zones of a page file: the polygon attribute when present, else the
    rectangle col, row, width, height (corners col..col+width, row..row+height)."""
    text = path.read_bytes().decode("utf-8-sig", errors="replace")
    lines = []
    for match in ZONE.finditer(text):
        attributes = dict(ATTRIBUTE.findall(match.group(0)))
        if "polygon" in attributes:
            lines.append(parse_points(attributes["polygon"]))
        elif "col" in attributes:
            x, y = int(attributes["col"]), int(attributes["row"])
            w, h = int(attributes["width"]), int(attributes["height"])
            lines.append([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])
    return lines


def read_lines(path: Path) -> list[Polygon]:
    """Lines of a PAGE-XML document or of a page file, told apart by their root."""
    head = path.read_bytes()[:4096].decode("utf-8-sig", errors="replace")
    return read_page_xml_lines(path) if "PcGts" in head else read_page_file_lines(path)


def ink_mask(path: Path) -> np.ndarray:
    """True at the ink of a page image: grey level below 128."""
    return np.asarray(Image.open(path).convert("L")) < 128


def line_ink(ink: np.ndarray, polygon: Polygon) -> np.ndarray:
    """Flat indices of the ink pixels inside `polygon` (drawn with its outline)."""
    height, width = ink.shape
    if len(polygon) < 3:
        return np.zeros(0, dtype=np.int64)
    xs = [min(max(x, 0), width - 1) for x, _ in polygon]
    ys = [min(max(y, 0), height - 1) for _, y in polygon]
    left, top, right, bottom = min(xs), min(ys), max(xs), max(ys)
    mask = Image.new("1", (right - left + 1, bottom - top + 1), 0)
    ImageDraw.Draw(mask).polygon([(x - left, y - top) for x, y in zip(xs, ys)], fill=1,
                                 outline=1)
    inside = np.asarray(mask, dtype=bool) & ink[top:bottom + 1, left:right + 1]
    rows, columns = np.nonzero(inside)
    return (rows + top).astype(np.int64) * width + (columns + left)


def score_sets(truth: list[np.ndarray], found: list[np.ndarray]) -> Score:
    """Pairs the true and found ink sets one to one, largest shared ink first, and counts."""
    shared = np.zeros((len(truth), len(found)), dtype=np.int64)
    # Each found pixel is looked up among the sorted true pixels of every line.
    for i, t in enumerate(truth):
        for j, f in enumerate(found):
            if t.size and f.size and t[0] <= f[-1] and f[0] <= t[-1]:
                position = np.searchsorted(t, f)
                position[position == t.size] = 0
                shared[i, j] = int(np.count_nonzero(t[position] == f))
    score = Score(true_lines=len(truth), found_lines=len(found),
                  true_ink=sum(t.size for t in truth), found_ink=sum(f.size for f in found))
    pairs = sorted(((shared[i, j], i, j) for i in range(len(truth)) for j in range(len(found))
                    if shared[i, j] > 0), reverse=True)
    used_true: set[int] = set()
    used_found: set[int] = set()
    for common, i, j in pairs:
        if i in used_true or j in used_found:
            continue
        used_true.add(i)
        used_found.add(j)
        score.shared_ink += int(common)
        if common >= HIT_SHARE * found[j].size and common >= HIT_SHARE * truth[i].size:
            score.hits += 1
    return score


def score_page(image: Path, truth: list[Polygon], found: list[Polygon]) -> Score:
    """Scores the found outlines against the true ones on the ink of `image`."""
    ink = ink_mask(image)
    return score_sets([line_ink(ink, p) for p in truth], [line_ink(ink, p) for p in found])
