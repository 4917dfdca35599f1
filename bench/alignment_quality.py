#!/usr/bin/python3
"""Measures how well the alignment modes find PAW and word boundaries on rendered pages.

Renders pages of Arabic prose (bench/alignment_text.txt) in several fonts at 300 dpi, 1 bit,
each PAW shaped and placed on its own so that the true PAW and word boxes are known, plus
degraded copies (strokes thickened until PAWs touch, thinned until joins break, specks, tight
spacing). Writes each page as a Group 4 TIFF with a page file of one text-line zone per line,
runs -paw/-pawcc (then -word) and -segword/-segwordcc (then -splitword) on it and prints, per
font and mode: the share of cuts inside the true blank gap (over the boundaries that have one),
the share of true words matched by a zone (IoU >= 0.5), and the time per page of the mode;
then, for -pawcc and -segwordcc, whether every font meets the goals (90 % of cuts in the gap,
95 % of words matched, all variants together). For the two it also prints, through
score_quality.py, how well alignscore and cutscores point at the wrong zones and cuts, per font
and variant and per variant, and whether every variant meets the score goals.

Needs python3-pil with libraqm (libraqm0) and the font packages fonts-hosny-amiri, fonts-kacst,
fonts-noto-core and fonts-noto-extra (--install installs them with apt-get).
"""

from __future__ import annotations

import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

import score_quality

REPO = Path(__file__).resolve().parent.parent
PACKAGES = ["fonts-hosny-amiri", "fonts-kacst", "fonts-noto-core", "fonts-noto-extra",
            "libraqm0", "python3-pil"]

# name: (fontconfig pattern, line pitch in font sizes)
FONTS = {
    "amiri": ("Amiri:style=Regular", 2.6),
    "kacst-book": ("KacstBook", 2.4),
    "noto-naskh": ("Noto Naskh Arabic:style=Regular", 2.6),
    "noto-sans": ("Noto Sans Arabic:style=Regular", 2.4),
    "noto-nastaliq": ("Noto Nastaliq Urdu:style=Regular", 3.4),
}

# name: (gaussian blur radius or 0, threshold on the blurred grey, specks, PAW spacing in font
# sizes, word space in space widths)
VARIANTS = {
    "clean": (0.0, 128, False, 0.0, 1.0),
    "thick": (1.6, 200, True, 0.0, 1.0),
    "thin": (1.0, 105, True, 0.0, 1.0),
    "tight": (0.0, 128, False, -0.04, 0.55),
}

PAGE_W, PAGE_H = 2480, 3508
MARGIN = 180

NON_JOINING = set("\u0627\u0623\u0625\u0622\u062F\u0630\u0631\u0632\u0648\u0624\u0629\u0649")


def never_joins(c: str) -> bool:
    return c == "." or c == "\u0621" or "\u0660" <= c <= "\u0669"


def joins(a: str, b: str) -> bool:
    return not never_joins(a) and not never_joins(b) and a not in NON_JOINING


def is_diacritic(c: str) -> bool:
    return "\u064B" <= c <= "\u065E"


def split_paws(word: str) -> list[str]:
    """The PAWs of an Arabic word, divided as the transcription marking divides them."""
    paws, current = [], ""
    for i, c in enumerate(word):
        current += c
        nxt = word[i + 1] if i + 1 < len(word) else None
        if nxt is not None and not joins(c, nxt) and not is_diacritic(nxt):
            paws.append(current)
            current = ""
    if current:
        paws.append(current)
    return paws


@dataclass
class Box:
    x0: int
    y0: int
    x1: int  # exclusive
    y1: int  # exclusive

    def union(self, other: "Box") -> "Box":
        return Box(min(self.x0, other.x0), min(self.y0, other.y0), max(self.x1, other.x1),
                   max(self.y1, other.y1))

    def iou(self, other: "Box") -> float:
        w = min(self.x1, other.x1) - max(self.x0, other.x0)
        h = min(self.y1, other.y1) - max(self.y0, other.y0)
        if w <= 0 or h <= 0:
            return 0.0
        inter = w * h
        area = lambda b: (b.x1 - b.x0) * (b.y1 - b.y0)  # noqa: E731
        return inter / (area(self) + area(other) - inter)


@dataclass
class Line:
    words: list[list[str]] = field(default_factory=list)   # PAWs per word, reading order
    paw_boxes: list[Box] = field(default_factory=list)      # all PAWs of the line in order
    word_boxes: list[Box] = field(default_factory=list)
    zone: Box | None = None


def font_file(pattern: str) -> str:
    return subprocess.run(["fc-match", "-f", "%{file}", pattern], check=True,
                          capture_output=True, text=True).stdout


def degrade(canvas: Image.Image, blur: float, threshold: int) -> Image.Image:
    if blur > 0:
        canvas = canvas.filter(ImageFilter.GaussianBlur(blur))
    return canvas.point([0 if v < threshold else 255 for v in range(256)])


def render_page(words: list[str], font_path: str, size: int, pitch: float, variant: str,
                rng: random.Random) -> tuple[Image.Image, list[Line], int]:
    """Lays the words out right to left and returns the page, its lines and the words used."""
    blur, threshold, specks, paw_space, word_space = VARIANTS[variant]
    font = ImageFont.truetype(font_path, size, layout_engine=ImageFont.Layout.RAQM)
    page = Image.new("L", (PAGE_W, PAGE_H), 255)
    space = font.getlength(" ", direction="rtl", language="ar") * word_space
    pad = int(3 * blur) + 4
    lines: list[Line] = []
    used = 0
    baseline = MARGIN + int(size * 1.4)
    while used < len(words) and baseline + int(size * 1.2) < PAGE_H - MARGIN:
        line = Line()
        x = PAGE_W - MARGIN
        while used < len(words):
            paws = split_paws(words[used])
            widths = [font.getlength(p, direction="rtl", language="ar") for p in paws]
            if line.words and x - sum(widths) < MARGIN:
                break
            word_box = None
            for paw, width in zip(paws, widths):
                left, top, right, bottom = font.getbbox(paw, direction="rtl", language="ar",
                                                        anchor="rs")
                canvas = Image.new("L", (right - left + 2 * pad, bottom - top + 2 * pad), 255)
                ImageDraw.Draw(canvas).text((pad - left, pad - top), paw, font=font, fill=0,
                                            anchor="rs", direction="rtl", language="ar")
                canvas = degrade(canvas, blur, threshold)
                ink = ImageChops.invert(canvas).getbbox()
                ox, oy = int(round(x)) + left - pad, baseline + top - pad
                region = (ox, oy, ox + canvas.width, oy + canvas.height)
                page.paste(ImageChops.darker(page.crop(region), canvas), region)
                if ink is None:
                    ink = (pad, pad, pad + 1, pad + 1)
                box = Box(ox + ink[0], oy + ink[1], ox + ink[2], oy + ink[3])
                line.paw_boxes.append(box)
                word_box = box if word_box is None else word_box.union(box)
                x -= width + paw_space * size
            line.words.append(paws)
            line.word_boxes.append(word_box)
            x -= space
            used += 1
        zone = line.paw_boxes[0]
        for box in line.paw_boxes[1:]:
            zone = zone.union(box)
        line.zone = Box(zone.x0 - 6, zone.y0 - 6, zone.x1 + 6, zone.y1 + 6)
        lines.append(line)
        baseline += int(size * pitch)
    if specks:
        draw = ImageDraw.Draw(page)
        for _ in range(1500):
            sx, sy, s = rng.randrange(PAGE_W), rng.randrange(PAGE_H), rng.choice([1, 1, 2, 2, 3])
            draw.rectangle((sx, sy, sx + s - 1, sy + s - 1), fill=0)
    return page, lines, used


def page_file(lines: list[Line]) -> str:
    out = ["\ufeff<YVEN version=\"1.0\">", "<DL_DOCUMENT src=\"bench\" NrOfPages=\"1\">",
           f"<DL_PAGE yven_type=\"DL_PAGE\" width=\"{PAGE_W}\" height=\"{PAGE_H}\">"]
    for n, line in enumerate(lines, 1):
        z = line.zone
        text = " ".join("".join(paws) for paws in line.words)
        out.append(f"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"{n}\" col=\"{z.x0}\" "
                   f"row=\"{z.y0}\" width=\"{z.x1 - z.x0}\" height=\"{z.y1 - z.y0}\" "
                   f"offsets=\"\" contents=\"{text}\" segmentation=\"word\" > </DL_ZONE>")
    out += ["</DL_PAGE>", "</DL_DOCUMENT>", "</YVEN>"]
    return "\r\n".join(out) + "\r\n"


ATTRIBUTE = re.compile(r'(\w+)="([^"]*)"')


def zones_of(path: Path) -> list[dict[str, str]]:
    text = path.read_text(encoding="utf-8-sig")
    return [dict(ATTRIBUTE.findall(line)) for line in text.splitlines()
            if "DL_TEXTLINEGT" in line]


def ints(text: str) -> list[int]:
    return sorted(int(v) for v in text.split(",") if v.strip())


@dataclass
class Tally:
    in_gap: int = 0
    gaps: int = 0
    matched: int = 0
    words: int = 0
    seconds: float = 0.0
    pages: int = 0
    scores: score_quality.ScoreTally = field(default_factory=score_quality.ScoreTally)

    def add(self, other: "Tally") -> None:
        for name in ("in_gap", "gaps", "matched", "words", "seconds", "pages"):
            setattr(self, name, getattr(self, name) + getattr(other, name))
        self.scores.add(other.scores)


def cuts_in_gap(lines: list[Line], zones: list[dict[str, str]], paws: bool) -> tuple[int, int]:
    """Counts the cuts that fall inside the true gap, over the boundaries that have one."""
    inside = total = 0
    for line, zone in zip(lines, zones):
        boxes = line.paw_boxes if paws else line.word_boxes
        cuts = ints(zone.get("offsets", ""))
        if len(cuts) != len(boxes) - 1:
            continue
        col = int(zone["col"])
        for k in range(len(boxes) - 1):
            right, left = boxes[k], boxes[k + 1]
            if left.x1 > right.x0 - 1:
                continue  # no blank column between the two
            total += 1
            cut = col + cuts[len(cuts) - 1 - k]
            inside += left.x1 <= cut <= right.x0 - 1
    return inside, total


def words_matched(lines: list[Line], zones: list[dict[str, str]]) -> tuple[int, int]:
    boxes = [Box(int(z["col"]), int(z["row"]), int(z["col"]) + int(z["width"]),
                 int(z["row"]) + int(z["height"])) for z in zones]
    matched = total = 0
    for line in lines:
        for word in line.word_boxes:
            total += 1
            matched += any(word.iou(b) >= 0.5 for b in boxes)
    return matched, total


def run(zoneforge: str, args: list[str], cwd: Path) -> float:
    start = time.perf_counter()
    subprocess.run([zoneforge, *args], cwd=cwd, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


PAIRS = [("-paw", "-word", True), ("-pawcc", "-word", True),
         ("-segword", "-splitword", False), ("-segwordcc", "-splitword", False)]


def measure_page(zoneforge: str, folder: Path, lines: list[Line]) -> dict[str, Tally]:
    results = {}
    for mode, words_mode, paws in PAIRS:
        tally = Tally(pages=1)
        tally.seconds = run(zoneforge, [mode, "page.tif", "lines.xml", "cuts.xml"], folder)
        zones = zones_of(folder / "cuts.xml")
        tally.in_gap, tally.gaps = cuts_in_gap(lines, zones, paws)
        tally.scores = score_quality.measure(lines, zones, paws)
        run(zoneforge, [words_mode, "page.tif", "cuts.xml", "words.xml"], folder)
        tally.matched, tally.words = words_matched(lines, zones_of(folder / "words.xml"))
        results[mode] = tally
    return results


GOAL_IN_GAP = 90.0   # % of cuts inside the true gap, per font
GOAL_MATCHED = 95.0  # % of true words matched, per font


def goal_lines(table: dict[tuple[str, str], dict[str, Tally]]) -> list[str]:
    """Says, for each ink-aligned mode, whether every font meets both goals (all variants
    together), and names the fonts that miss one."""
    fonts: dict[tuple[str, str], Tally] = {}
    for (font, _), modes in table.items():
        for mode, tally in modes.items():
            fonts.setdefault((mode, font), Tally()).add(tally)
    lines = []
    for mode in ("-pawcc", "-segwordcc"):
        misses = []
        for (name, font), t in fonts.items():
            if name != mode:
                continue
            in_gap = 100.0 * t.in_gap / t.gaps if t.gaps else 100.0
            matched = 100.0 * t.matched / t.words if t.words else 100.0
            if in_gap < GOAL_IN_GAP or matched < GOAL_MATCHED:
                misses.append(f"{font} ({in_gap:.1f} % in gap, {matched:.1f} % of words)")
        verdict = "met in every font" if not misses else "missed in " + ", ".join(misses)
        lines.append(f"goals for {mode} (cuts in gap >= {GOAL_IN_GAP:.0f} %, words matched >= "
                     f"{GOAL_MATCHED:.0f} %): {verdict}")
    return lines


def percent(part: int, whole: int) -> str:
    return f"{100.0 * part / whole:.1f}" if whole else "-"


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--zoneforge", default=str(REPO / "build/src/zoneforge/zoneforge"),
                        help="the zoneforge program to measure (default: build/ of the repository)")
    parser.add_argument("--text", default=str(REPO / "bench/alignment_text.txt"),
                        help="the Arabic prose to set, words separated by white space")
    parser.add_argument("--fonts", default=",".join(FONTS),
                        help="comma-separated font names out of: " + ", ".join(FONTS))
    parser.add_argument("--variants", default=",".join(VARIANTS),
                        help="comma-separated page variants out of: " + ", ".join(VARIANTS))
    parser.add_argument("--seed", type=int, default=1,
                        help="shuffles the text's sentences and sets the specks; use another "
                             "seed (with --size) for a held-out check")
    parser.add_argument("--size", type=int, default=46, help="font size in pixels")
    parser.add_argument("--keep", help="folder to keep the pages and page files in")
    parser.add_argument("--by-variant", action="store_true",
                        help="print one row per font and variant instead of per font")
    parser.add_argument("--threshold", type=float, default=score_quality.DEFAULT_THRESHOLD,
                        help="alignscore below which a zone counts as named for review")
    parser.add_argument("--install", action="store_true",
                        help="install the Debian packages the tool needs first (apt-get)")
    args = parser.parse_args()

    if args.install:
        subprocess.run(["apt-get", "install", "-y", *PACKAGES], check=True)
    if not os.access(args.zoneforge, os.X_OK):
        print(f"no zoneforge program at {args.zoneforge}", file=sys.stderr)
        return 2
    words = Path(args.text).read_text(encoding="utf-8").split()
    rng = random.Random(args.seed)
    start = rng.randrange(len(words))
    words = words[start:] + words[:start]

    work = Path(args.keep) if args.keep else Path(tempfile.mkdtemp(prefix="alignq-"))
    work.mkdir(parents=True, exist_ok=True)
    table: dict[tuple[str, str], dict[str, Tally]] = {}
    scores: dict[tuple[str, str, str], score_quality.ScoreTally] = {}
    try:
        for font in args.fonts.split(","):
            pattern, pitch = FONTS[font]
            path = font_file(pattern)
            for variant in args.variants.split(","):
                folder = work / f"{font}-{variant}"
                folder.mkdir(exist_ok=True)
                page, lines, _ = render_page(words, path, args.size, pitch, variant,
                                             random.Random(args.seed * 1000 + len(table)))
                page.convert("1").save(folder / "page.tif", compression="group4",
                                       dpi=(300, 300))
                (folder / "lines.xml").write_text(page_file(lines), encoding="utf-8",
                                                  newline="")
                key = (font, variant if args.by_variant else "all")
                results = measure_page(args.zoneforge, folder, lines)
                for mode, tally in results.items():
                    table.setdefault(key, {}).setdefault(mode, Tally()).add(tally)
                    if mode.endswith("cc"):
                        scores[(font, variant, mode)] = tally.scores
    finally:
        if not args.keep:
            shutil.rmtree(work)

    print("| font | variant | mode | cuts in gap % | words matched % | s per page |")
    print("|---|---|---|---|---|---|")
    for (font, variant), modes in table.items():
        for mode, t in modes.items():
            print(f"| {font} | {variant} | {mode} | {percent(t.in_gap, t.gaps)} "
                  f"({t.in_gap}/{t.gaps}) | {percent(t.matched, t.words)} "
                  f"({t.matched}/{t.words}) | {t.seconds / t.pages:.3f} |")
    print()
    for line in goal_lines(table):
        print(line)
    print()
    for line in score_quality.table(scores, args.threshold) + [""] + \
            score_quality.set_table(scores, args.threshold) + [""] + \
            score_quality.goal_lines(scores, args.threshold):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
