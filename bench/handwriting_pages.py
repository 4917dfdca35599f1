#!/usr/bin/python3
"""Renders handwriting-like pages whose lines slope, wave and sit tight, with their true geometry.

Each PAW is shaped on its own (as bench/alignment_quality.py does), turned to the local slope of
its line's baseline and set on that baseline, so the true PAW and word boxes are known. Lines are
stacked by their ink: each line is lowered until a given number of blank rows lies between it and
the line above in every column, so no descender meets an ascender. Per page, NAME.tif (1 bit,
Group 4, 300 dpi), NAME.txt (the transcription, one line per text line in reading order),
NAME.page.xml (PAGE 2019: each TextLine's true outline as Coords and its baseline as Baseline, in
reading order) and NAME.truth.json (per line: polygon, baseline, and per word and PAW its ink box
on the page and its span of baseline columns).

Geometries: level (flat, evenly spaced lines, as the alignment quality pages), sloped (the page
turned about 1.5 degrees, each line with its own slope between -3 and +3 degrees), wavy (baselines
of slow curves, amplitude 6-15 px), tight (slight slopes, 2-5 blank rows between lines), margin (a
main block plus a margin note block turned 30-45 degrees beside it, for line finders).

A pixel belongs to a polygon when its centre lies inside it: the polygon "0,0 4,0 4,2 0,2" holds
exactly the 4 x 2 pixels of the rectangle at 0,0. A PAW's span is the range of baseline columns
its ink covers, a baseline column of a pixel being the column where the perpendicular to the
baseline through the pixel crosses it.
"""

from __future__ import annotations

import argparse
import json
import math
import random
import sys
from dataclasses import dataclass, field
from pathlib import Path

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFont

sys.path.insert(0, str(Path(__file__).resolve().parent))
from alignment_quality import FONTS, PAGE_H, PAGE_W, font_file, split_paws  # noqa: E402

GEOMETRIES = ["level", "sloped", "wavy", "tight", "margin"]
MARGIN_X, MARGIN_Y = 180, 180
PAGE_NS = "http://schema.primaresearch.org/PAGE/gts/pagecontent/2019-07-15"
TEXT = Path(__file__).resolve().parent / "alignment_text.txt"


@dataclass
class Curve:
    """A baseline shape y = y0 + slope * (x - x_mid) + amplitude * sin(2 pi x / period + phase)."""
    slope: float = 0.0
    amplitude: float = 0.0
    period: float = 1.0
    phase: float = 0.0
    x_mid: float = PAGE_W / 2

    def y(self, x: np.ndarray | float) -> np.ndarray | float:
        return (self.slope * (x - self.x_mid)
                + self.amplitude * np.sin(2 * math.pi * x / self.period + self.phase))

    def dy(self, x: np.ndarray | float) -> np.ndarray | float:
        return (self.slope + self.amplitude * 2 * math.pi / self.period
                * np.cos(2 * math.pi * x / self.period + self.phase))


@dataclass
class Paw:
    mask: np.ndarray   # bool, ink of the PAW
    ox: int            # page column of mask column 0
    oy: int            # row of mask row 0, relative to the line's vertical offset
    word: int          # index of its word in the line


@dataclass
class TrueLine:
    words: list[list[str]] = field(default_factory=list)
    paws: list[Paw] = field(default_factory=list)
    curve: Curve = field(default_factory=Curve)
    offset: int = 0                    # the baseline's y at x_mid
    x_right: int = 0
    x_left: int = 0
    polygon: list[tuple[int, int]] = field(default_factory=list)
    baseline: list[tuple[int, int]] = field(default_factory=list)
    profile: tuple[np.ndarray, np.ndarray] | None = None

    @property
    def text(self) -> str:
        return " ".join("".join(paws) for paws in self.words)


def shape_paw(font: ImageFont.FreeTypeFont, paw: str, angle: float) -> tuple[np.ndarray, int, int]:
    """The ink of `paw` turned by `angle` degrees (counter-clockwise) about its right baseline
    point, and that point's position in the returned mask."""
    left, top, right, bottom = font.getbbox(paw, direction="rtl", language="ar", anchor="rs")
    pad = int(0.12 * max(right - left, bottom - top)) + 4
    canvas = Image.new("L", (right - left + 2 * pad, bottom - top + 2 * pad), 255)
    ax, ay = pad - left, pad - top
    ImageDraw.Draw(canvas).text((ax, ay), paw, font=font, fill=0, anchor="rs", direction="rtl",
                                language="ar")
    if abs(angle) > 0.05:
        canvas = canvas.rotate(angle, resample=Image.BICUBIC, center=(ax, ay), fillcolor=255)
    return np.asarray(canvas) < 128, ax, ay


def set_line(words: list[str], used: int, font: ImageFont.FreeTypeFont, x_right: int,
             x_left: int, curve: Curve) -> tuple[TrueLine, int]:
    """Sets words from `used` on one line from x_right leftwards, the baseline at offset 0."""
    line = TrueLine(curve=curve, x_right=x_right, x_left=x_left)
    space = font.getlength(" ", direction="rtl", language="ar")
    x = float(x_right)
    while used < len(words):
        paws = split_paws(words[used])
        widths = [font.getlength(p, direction="rtl", language="ar") for p in paws]
        if line.words and x - sum(widths) < x_left:
            break
        for paw, width in zip(paws, widths):
            xr = int(round(x))
            angle = -math.degrees(math.atan(float(curve.dy(xr))))
            mask, ax, ay = shape_paw(font, paw, angle)
            line.paws.append(Paw(mask, xr - ax, int(round(float(curve.y(xr)))) - ay,
                                 len(line.words)))
            x -= width
        line.words.append(paws)
        x -= space
        used += 1
    return line, used


def profiles(line: TrueLine) -> tuple[np.ndarray, np.ndarray]:
    """Per page column, the top and bottom ink rows of the line relative to its offset (a large
    value, resp. a very negative one, where the column has no ink)."""
    top = np.full(PAGE_W, 10 ** 6, dtype=np.int64)
    bottom = np.full(PAGE_W, -10 ** 6, dtype=np.int64)
    for p in line.paws:
        cols = np.nonzero(p.mask.any(axis=0))[0]
        if len(cols) == 0:
            continue
        first = np.argmax(p.mask, axis=0)
        last = p.mask.shape[0] - 1 - np.argmax(p.mask[::-1], axis=0)
        xs = p.ox + cols
        ok = (xs >= 0) & (xs < PAGE_W)
        xs, cols = xs[ok], cols[ok]
        top[xs] = np.minimum(top[xs], p.oy + first[cols])
        bottom[xs] = np.maximum(bottom[xs], p.oy + last[cols])
    line.profile = (top, bottom)
    return top, bottom


def separator(upper: TrueLine | None, lower: TrueLine | None, x0: int, x1: int,
              pad: int) -> np.ndarray:
    """Rows (float) at columns x0..x1 of the edge between two lines: below every ink pixel of
    `upper` and at or above every ink pixel of `lower` (pixel centres), as near the middle of the
    blank between them as the ink allows; `pad` rows beyond the ink when one of them is None."""
    xs = np.arange(x0, x1 + 1)
    if upper is not None:
        ut, ub = profiles(upper)
        ub = ub[xs] + upper.offset
        ub_guess = upper.offset + upper.curve.y(xs) + 10
    if lower is not None:
        lt, lb = profiles(lower)
        lt = lt[xs] + lower.offset
    if upper is None:
        return np.full(len(xs), float(np.min(lt) - pad))
    if lower is None:
        return np.full(len(xs), float(np.max(ub) + 1 + pad))
    lo = np.where(ub > -10 ** 5, ub + 1, -np.inf)        # at least one below the upper ink
    hi = np.where(lt < 10 ** 5, lt, np.inf)               # at most the lower ink's top row
    b = np.where(ub > -10 ** 5, ub, ub_guess)
    t = np.where(lt < 10 ** 5, lt, lower.offset + lower.curve.y(xs) - 40)
    return np.clip((b + 1 + t) / 2.0, lo, hi)


def polyline(values: np.ndarray, x0: int, lo: np.ndarray, hi: np.ndarray) -> list[tuple[int, int]]:
    """Integer points (x, row) along `values` (one per column from x0) whose straight segments
    keep within [lo, hi] in every column, found by halving segments that leave it."""
    n = len(values)
    ys = np.round(values).astype(np.int64)
    keep = {0, n - 1, *range(0, n, 48)}

    def fits(a: int, b: int) -> bool:
        cols = np.arange(a, b + 1)
        v = ys[a] + (ys[b] - ys[a]) * (cols - a) / max(1, b - a)
        return bool(np.all(v >= lo[a:b + 1] - 1e-9) and np.all(v <= hi[a:b + 1] + 1e-9))

    points = sorted(keep)
    changed = True
    while changed:
        changed = False
        out = [points[0]]
        for a, b in zip(points, points[1:]):
            if b - a > 1 and not fits(a, b):
                out.append((a + b) // 2)
                changed = True
            out.append(b)
        points = out
    # A point on the straight line through its neighbours adds nothing to the outline.
    kept = [points[0]]
    for i, k in enumerate(points[1:-1], 1):
        a, b = kept[-1], points[i + 1]
        if (ys[k] - ys[a]) * (b - a) != (ys[b] - ys[a]) * (k - a):
            kept.append(k)
    kept.append(points[-1])
    return [(x0 + i, int(ys[i])) for i in kept]


def outline(lines: list[TrueLine], k: int) -> list[tuple[int, int]]:
    """The polygon of line k: its top edge from the separator with line k-1, its bottom edge from
    the one with line k+1, closed 4 columns beyond its ink."""
    line = lines[k]
    top, bottom = profiles(line)
    cols = np.nonzero(top < 10 ** 5)[0]
    x0, x1 = max(0, int(cols[0]) - 4), min(PAGE_W - 1, int(cols[-1]) + 4)
    xs = slice(x0, x1 + 1)
    own_top = np.where(top[xs] < 10 ** 5, top[xs] + line.offset, np.inf)
    own_bottom = np.where(bottom[xs] > -10 ** 5, bottom[xs] + line.offset + 1, -np.inf)

    def limits(other: TrueLine | None, above: bool) -> tuple[np.ndarray, np.ndarray]:
        if other is None:
            return (np.full(x1 - x0 + 1, -np.inf), own_top) if above else \
                (own_bottom, np.full(x1 - x0 + 1, np.inf))
        ot, ob = profiles(other)
        if above:
            lo = np.where(ob[xs] > -10 ** 5, ob[xs] + other.offset + 1, -np.inf)
            return lo, own_top
        hi = np.where(ot[xs] < 10 ** 5, ot[xs] + other.offset, np.inf)
        return own_bottom, hi

    upper = lines[k - 1] if k > 0 else None
    lower = lines[k + 1] if k + 1 < len(lines) else None
    top_edge = separator(upper, line, x0, x1, 4)
    bottom_edge = separator(line, lower, x0, x1, 4)
    lo, hi = limits(upper, True)
    top_points = polyline(top_edge, x0, lo, hi)
    lo, hi = limits(lower, False)
    bottom_points = polyline(bottom_edge, x0, lo, hi)
    right = [(x1 + 1, y) for _, y in (top_points[-1], bottom_points[-1])]
    left = (x0, bottom_points[0][1])
    points = [(x0, top_points[0][1])] + top_points[1:-1] + right + bottom_points[-2:0:-1] + [left]
    return [(max(0, min(PAGE_W, x)), max(0, min(PAGE_H, y))) for x, y in points]


def baseline_points(line: TrueLine) -> list[tuple[int, int]]:
    """The baseline in writing order (right to left), a point every 64 columns."""
    top, _ = profiles(line)
    cols = np.nonzero(top < 10 ** 5)[0]
    x0, x1 = int(cols[0]), int(cols[-1])
    xs = sorted({x1, x0, *range(x1, x0, -64)}, reverse=True)
    return [(x, int(round(line.offset + float(line.curve.y(x))))) for x in xs]


def stack(lines: list[TrueLine], first_offset: int, pitch: int, blank: tuple[int, int],
          rng: random.Random) -> None:
    """Sets each line's offset: at least `pitch` below the line above (measured at x_mid) and low
    enough that a drawn number (from `blank`) of blank rows separates their inks in every
    column; with pitch 0 the lines sit exactly that tight."""
    previous_bottom = None
    offset = first_offset
    for k, line in enumerate(lines):
        top, bottom = profiles(line)
        if previous_bottom is None:
            line.offset = offset
        else:
            gap = rng.randint(*blank)
            both = (top < 10 ** 5) & (previous_bottom > -10 ** 5)
            need = int(np.max(previous_bottom[both] - top[both])) + gap + 1 if both.any() else 0
            line.offset = max(lines[k - 1].offset + pitch, need)
        previous_bottom = np.where(bottom > -10 ** 5, bottom + line.offset, -10 ** 6)


@dataclass
class Page:
    name: str
    geometry: str
    font: str
    lines: list[TrueLine]
    image: Image.Image
    regions: list[tuple[int, int]] = field(default_factory=list)  # (first line, end) per region


def curve_for(geometry: str, rng: random.Random) -> Curve:
    if geometry == "sloped":
        return Curve(slope=math.tan(math.radians(1.5 + rng.uniform(-3.0, 3.0))))
    if geometry == "wavy":
        return Curve(slope=math.tan(math.radians(rng.uniform(-0.5, 0.5))),
                     amplitude=rng.uniform(6.0, 15.0), period=rng.uniform(1300.0, 2000.0),
                     phase=rng.uniform(0, 2 * math.pi))
    if geometry == "tight":
        return Curve(slope=math.tan(math.radians(rng.uniform(-1.0, 1.0))))
    return Curve()


def draw(lines: list[TrueLine], image: Image.Image) -> None:
    ink = np.zeros((image.height, image.width), dtype=bool)
    for line in lines:
        for p in line.paws:
            y, x = p.oy + line.offset, p.ox
            h, w = p.mask.shape
            ys, xs = slice(max(0, y), min(image.height, y + h)), slice(max(0, x), min(image.width,
                                                                                    x + w))
            ink[ys, xs] |= p.mask[ys.start - y:ys.stop - y, xs.start - x:xs.stop - x]
    image.paste(ImageChops.darker(image, Image.fromarray(np.where(ink, 0, 255).astype(np.uint8))))


def make_block(words: list[str], used: int, font: ImageFont.FreeTypeFont, size: int,
               pitch: float, geometry: str, x_right: int, x_left: int, y_top: int, y_limit: int,
               rng: random.Random, max_lines: int = 1000) -> tuple[list[TrueLine], int]:
    """Sets and stacks lines of `geometry` between x_left and x_right from y_top while they fit
    above y_limit."""
    lines: list[TrueLine] = []
    blank = (2, 5) if geometry == "tight" else (6, 12)
    nominal = 0 if geometry == "tight" else int(size * pitch)
    while used < len(words) and len(lines) < max_lines:
        curve = curve_for(geometry, rng)
        curve.x_mid = (x_right + x_left) / 2
        line, after = set_line(words, used, font, x_right, x_left, curve)
        trial = lines + [line]
        stack(trial, y_top + int(size * 1.4), nominal, blank, random.Random(rng.random()))
        _, bottom = profiles(line)
        if int(bottom.max()) + line.offset > y_limit:
            break
        lines, used = trial, after
    return lines, used


def render(words: list[str], font_name: str, geometry: str, size: int, seed: int,
           max_lines: int = 1000) -> Page:
    """One page of `geometry` in `font_name`, set from the start of `words`, of at most
    `max_lines` lines in its main block."""
    rng = random.Random(seed)
    pattern, pitch = FONTS[font_name]
    font = ImageFont.truetype(font_file(pattern), size, layout_engine=ImageFont.Layout.RAQM)
    image = Image.new("L", (PAGE_W, PAGE_H), 255)
    name = f"{font_name}-{geometry}"
    if geometry != "margin":
        lines, _ = make_block(words, 0, font, size, pitch, geometry, PAGE_W - MARGIN_X, MARGIN_X,
                              MARGIN_Y, PAGE_H - MARGIN_Y, rng, max_lines)
        for k in range(len(lines)):
            lines[k].polygon = outline(lines, k)
            lines[k].baseline = baseline_points(lines[k])
        draw(lines, image)
        return Page(name, geometry, font_name, lines, image, [(0, len(lines))])

    main_left = int(PAGE_W * 0.38)
    lines, used = make_block(words, 0, font, size, pitch, "tight", PAGE_W - MARGIN_X, main_left,
                             MARGIN_Y, PAGE_H - MARGIN_Y, rng, max_lines)
    for k in range(len(lines)):
        lines[k].polygon = outline(lines, k)
        lines[k].baseline = baseline_points(lines[k])
    draw(lines, image)
    # The note block is set level on a page of its own, then turned and pasted left of the main
    # block; its geometry is turned with it.
    note_w = int(PAGE_W * 0.22)
    notes, _ = make_block(words, used, font, int(size * 0.8), pitch, "level", MARGIN_X + note_w,
                          MARGIN_X, MARGIN_Y, MARGIN_Y + int(size * pitch * 7), rng, max_lines=6)
    for k in range(len(notes)):
        notes[k].polygon = outline(notes, k)
        notes[k].baseline = baseline_points(notes[k])
    sheet = Image.new("L", (PAGE_W, PAGE_H), 255)
    draw(notes, sheet)
    angle = rng.uniform(30.0, 45.0)
    cx, cy = MARGIN_X + note_w / 2, MARGIN_Y + size * pitch * 3.5
    tx, ty = MARGIN_X / 2 + note_w / 2 + 60, PAGE_H * 0.55
    turned = sheet.rotate(angle, resample=Image.NEAREST, center=(cx, cy),
                          translate=(tx - cx, ty - cy), fillcolor=255)
    image.paste(ImageChops.darker(image, turned))
    a = math.radians(angle)

    def turn(p: tuple[int, int]) -> tuple[int, int]:
        dx, dy = p[0] - cx, p[1] - cy
        return (max(0, min(PAGE_W, int(round(tx + dx * math.cos(a) + dy * math.sin(a))))),
                max(0, min(PAGE_H, int(round(ty - dx * math.sin(a) + dy * math.cos(a))))))

    for note in notes:
        note.polygon = [turn(p) for p in note.polygon]
        note.baseline = [turn(p) for p in note.baseline]
    return Page(name, geometry, font_name, lines + notes, image,
                [(0, len(lines)), (len(lines), len(lines) + len(notes))])


def points_text(points: list[tuple[int, int]]) -> str:
    return " ".join(f"{x},{y}" for x, y in points)


def escape(text: str) -> str:
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"',
                                                                                        "&quot;")


def page_xml(page: Page) -> str:
    """The PAGE 2019 document of `page`: one TextRegion per block, each TextLine with its true
    Coords, Baseline and text, in reading order."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>', f'<PcGts xmlns="{PAGE_NS}">',
           "  <Metadata><Creator>handwriting_pages</Creator>"
           "<Created>2026-01-01T00:00:00</Created><LastChange>2026-01-01T00:00:00</LastChange>"
           "</Metadata>",
           f'  <Page imageFilename="{page.name}.tif" imageWidth="{PAGE_W}" '
           f'imageHeight="{PAGE_H}">']
    out.append("    <ReadingOrder><OrderedGroup id=\"ro\">" + "".join(
        f'<RegionRefIndexed index="{r}" regionRef="r{r + 1}"/>'
        for r in range(len(page.regions))) + "</OrderedGroup></ReadingOrder>")
    for r, (first, end) in enumerate(page.regions):
        xs = [x for line in page.lines[first:end] for x, _ in line.polygon]
        ys = [y for line in page.lines[first:end] for _, y in line.polygon]
        box = [(min(xs), min(ys)), (max(xs), min(ys)), (max(xs), max(ys)), (min(xs), max(ys))]
        out.append(f'    <TextRegion id="r{r + 1}"><Coords points="{points_text(box)}"/>')
        for k in range(first, end):
            line = page.lines[k]
            out.append(f'      <TextLine id="l{k + 1}"><Coords points="'
                       f'{points_text(line.polygon)}"/><Baseline points="'
                       f'{points_text(line.baseline)}"/><TextEquiv><Unicode>'
                       f"{escape(line.text)}</Unicode></TextEquiv></TextLine>")
        out.append("    </TextRegion>")
    out += ["  </Page>", "</PcGts>"]
    return "\n".join(out) + "\n"


def baseline_column(line: TrueLine, xs: np.ndarray, ys: np.ndarray) -> np.ndarray:
    """For pixels (xs, ys) on the page, the column where the perpendicular to the line's baseline
    through the pixel crosses it (local slope)."""
    base = line.offset + line.curve.y(xs)
    return xs + line.curve.dy(xs) * (ys - base)


def truth(page: Page) -> dict:
    """Per line its text, polygon, baseline, and per word and PAW the ink box [x0, y0, x1, y1)
    on the page and the span [c0, c1] of baseline columns it covers (inclusive)."""
    lines = []
    for line in page.lines[:page.regions[0][1]]:
        words = [{"text": "".join(paws), "paws": []} for paws in line.words]
        for p in line.paws:
            ys, xs = np.nonzero(p.mask)
            if len(xs) == 0:
                continue
            xs, ys = xs + p.ox, ys + p.oy + line.offset
            cs = baseline_column(line, xs + 0.5, ys + 0.5)
            words[p.word]["paws"].append({
                "box": [int(xs.min()), int(ys.min()), int(xs.max()) + 1, int(ys.max()) + 1],
                "span": [int(math.floor(cs.min())), int(math.floor(cs.max()))]})
        for w in words:
            boxes = [p["box"] for p in w["paws"]]
            spans = [p["span"] for p in w["paws"]]
            w["box"] = [min(b[0] for b in boxes), min(b[1] for b in boxes),
                        max(b[2] for b in boxes), max(b[3] for b in boxes)]
            w["span"] = [min(s[0] for s in spans), max(s[1] for s in spans)]
        lines.append({"text": line.text, "polygon": line.polygon, "baseline": line.baseline,
                      "words": words})
    return {"geometry": page.geometry, "font": page.font, "width": PAGE_W, "height": PAGE_H,
            "lines": lines}


def write_page(page: Page, out: Path) -> None:
    """Writes NAME.tif, NAME.txt, NAME.page.xml and NAME.truth.json of `page` into `out`."""
    out.mkdir(parents=True, exist_ok=True)
    page.image.convert("1").save(out / f"{page.name}.tif", compression="group4", dpi=(300, 300))
    (out / f"{page.name}.txt").write_text("".join(line.text + "\n" for line in page.lines),
                                          encoding="utf-8")
    (out / f"{page.name}.page.xml").write_text(page_xml(page), encoding="utf-8")
    (out / f"{page.name}.truth.json").write_text(json.dumps(truth(page), ensure_ascii=False),
                                                 encoding="utf-8")


def text_words(seed: int, path: Path = TEXT) -> list[str]:
    """The prose's words, rotated to a start drawn from `seed` (as the alignment quality tool
    does) and repeated so that a tight page fills."""
    words = path.read_text(encoding="utf-8").split()
    start = random.Random(seed).randrange(len(words))
    return (words[start:] + words[:start]) * 4


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", required=True, help="folder to write the pages into")
    parser.add_argument("--geometry", nargs="+", choices=GEOMETRIES, default=GEOMETRIES,
                        help="the page geometries to make (default: all)")
    parser.add_argument("--font", nargs="+", choices=list(FONTS), default=["amiri"],
                        help="the fonts to set the pages in (default: amiri)")
    parser.add_argument("--seed", type=int, default=1,
                        help="chooses the text's start, the slopes, the waves and the spacing")
    parser.add_argument("--size", type=int, default=46, help="font size in pixels")
    parser.add_argument("--lines", type=int, default=1000,
                        help="at most this many lines in a page's main block (default: as many "
                             "as fit)")
    args = parser.parse_args()
    words = text_words(args.seed)
    for n, font in enumerate(args.font):
        for m, geometry in enumerate(args.geometry):
            page = render(words, font, geometry, args.size, args.seed * 1000 + n * 10 + m,
                          args.lines)
            write_page(page, Path(args.out))
            print(f"{page.name}: {len(page.lines)} lines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
