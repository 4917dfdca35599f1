#!/usr/bin/python3
"""Scores the lines -lines and -textline find on page sets with true line outlines.

Each set is a glob pattern of page images (.tif, .png) with their truth beside them
(NAME.page.xml, or NAME.xml holding PAGE-XML). PNG pages are first written as 1-bit Group 4 TIFF copies in a
temporary folder, since the programs do not read PNG. For every set and mode it prints the
pages, true and found lines, hits, line IU and pixel IU (line_scoring.py), summed over the set,
and the mean time per page. With --generate SCRIPT it first writes the generated sets itself
(SCRIPT --out DIR --font F --seed N, pages named FONT-GEOMETRY), one set per geometry.

Needs python3-numpy and python3-pil.
"""

from __future__ import annotations

import argparse
import glob
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from PIL import Image, ImageDraw

sys.path.insert(0, str(Path(__file__).resolve().parent))
from line_scoring import Score, read_lines, score_page  # noqa: E402

REPO = Path(__file__).resolve().parent.parent
MODES = ["-lines", "-textline"]
GEOMETRIES = ["level", "sloped", "wavy", "tight", "margin"]


def truth_of(image: Path) -> Path | None:
    """The truth file beside a page image, or None."""
    for name in (image.stem + ".page.xml", image.stem + ".xml"):
        candidate = image.with_name(name)
        if candidate.exists():
            return candidate
    return None


def readable_copy(image: Path, work: Path) -> Path:
    """The page itself when the programs read it, else a 1-bit Group 4 TIFF copy in `work`."""
    if image.suffix.lower() in (".tif", ".tiff", ".bmp", ".jpg", ".ppm"):
        return image
    copy = work / (image.stem + ".tif")
    Image.open(image).convert("L").point(lambda g: 255 if g >= 128 else 0).convert("1").save(
        copy, compression="group4")
    return copy


def score_set(zoneforge: Path, pattern: str, mode: str, work: Path) -> tuple[Score, int, float]:
    """Runs `mode` on every page matching `pattern` and sums the scores; gives pages and
    seconds."""
    total = Score()
    pages = 0
    seconds = 0.0
    for image in sorted(Path(p) for p in glob.glob(pattern)):
        if image.suffix.lower() not in (".tif", ".tiff", ".png") or truth_of(image) is None:
            continue
        page = readable_copy(image, work)
        out = work / f"{image.stem}{mode}.xml"
        start = time.perf_counter()
        subprocess.run([str(zoneforge), mode, str(page), str(out)], check=True,
                       stdout=subprocess.DEVNULL)
        seconds += time.perf_counter() - start
        total += score_page(page, read_lines(truth_of(image)), read_lines(out))
        pages += 1
    return total, pages, seconds


def generate(script: Path, out: Path, font: str, seed: int) -> list[tuple[str, str]]:
    """Writes the generated pages of every geometry; gives (set name, pattern) pairs."""
    out.mkdir(parents=True, exist_ok=True)
    subprocess.run([sys.executable, str(script), "--out", str(out), "--geometry", *GEOMETRIES,
                    "--font", font, "--seed", str(seed)], check=True, stdout=subprocess.DEVNULL)
    return [(f"generated {g}", str(out / f"{font}-{g}.tif")) for g in GEOMETRIES]


def draw_picture(zoneforge: Path, page: Path, out: Path, work: Path) -> None:
    """Draws the top half of `page` twice, side by side at a third of its size: on the left the
    zones -textline finds, on the right the outlines -lines finds, each line in its own colour."""
    colours = [(220, 30, 30), (30, 90, 220), (20, 150, 60), (200, 120, 0)]
    image = Image.open(page).convert("RGB")
    image = image.crop((0, 0, image.width, image.height // 2))
    halves = []
    for mode in ("-textline", "-lines"):
        result = work / f"picture{mode}.xml"
        subprocess.run([str(zoneforge), mode, str(page), str(result)], check=True,
                       stdout=subprocess.DEVNULL)
        drawn = image.copy()
        draw = ImageDraw.Draw(drawn)
        for k, polygon in enumerate(read_lines(result)):
            draw.line(polygon + polygon[:1], fill=colours[k % len(colours)], width=5)
        halves.append(drawn.resize((drawn.width // 3, drawn.height // 3), Image.LANCZOS))
    both = Image.new("RGB", (halves[0].width * 2 + 20, halves[0].height), "white")
    both.paste(halves[0], (0, 0))
    both.paste(halves[1], (halves[0].width + 20, 0))
    both.convert("P", palette=Image.ADAPTIVE, colors=32).save(out, optimize=True)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--zoneforge", type=Path, default=REPO / "build/src/zoneforge/zoneforge",
                        help="the zoneforge program to run (default: the build tree's)")
    parser.add_argument("--set", nargs=2, action="append", default=[],
                        metavar=("NAME", "PATTERN"),
                        help="a named glob of page images with truth beside them "
                             "(e.g. 'moc' '../shared/testdata/vml-moc/*.png'); repeatable")
    parser.add_argument("--generate", type=Path,
                        help="generator of handwriting-like pages to make the generated sets")
    parser.add_argument("--font", default="amiri", help="font name passed to the generator")
    parser.add_argument("--seed", type=int, default=1, help="seed passed to the generator")
    parser.add_argument("--modes", default=",".join(m[1:] for m in MODES),
                        help="modes to compare, comma-separated without their dash "
                             "(default: lines,textline)")
    parser.add_argument("--picture", nargs=2, type=Path, metavar=("PAGE", "PNG"),
                        help="draw -textline beside -lines on PAGE into PNG and stop")
    args = parser.parse_args()
    if args.picture:
        with tempfile.TemporaryDirectory() as temporary:
            draw_picture(args.zoneforge, args.picture[0], args.picture[1], Path(temporary))
        return 0

    with tempfile.TemporaryDirectory() as temporary:
        work = Path(temporary)
        sets = [(name, pattern) for name, pattern in args.set]
        if args.generate:
            sets += generate(args.generate, work / "generated", args.font, args.seed)
        print(f"{'set':<22} {'mode':<10} {'pages':>5} {'true':>5} {'found':>6} {'hits':>5} "
              f"{'line IU':>8} {'pixel IU':>9} {'s/page':>7}")
        for name, pattern in sets:
            for mode in ("-" + m for m in args.modes.split(",")):
                score, pages, seconds = score_set(args.zoneforge, pattern, mode, work)
                if pages == 0:
                    # A set of no page would print the figures of a perfect score.
                    print(f"line_quality.py: set '{name}': no page with its truth beside it "
                          f"matches '{pattern}'", file=sys.stderr)
                    return 2
                print(f"{name:<22} {mode:<10} {pages:>5} {score.true_lines:>5} "
                      f"{score.found_lines:>6} {score.hits:>5} {score.line_iu:>8.3f} "
                      f"{score.pixel_iu:>9.3f} {seconds / max(pages, 1):>7.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
