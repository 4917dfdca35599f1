#!/usr/bin/python3
"""Scores the lines -lines and -textline find on page sets with true line outlines.

Each set is a folder of page images (.tif, .png) with their truth beside them (NAME.page.xml,
or NAME.xml holding PAGE-XML). PNG pages are first written as 1-bit Group 4 TIFF copies in a
temporary folder, since the programs do not read PNG. For every set and mode it prints the
pages, true and found lines, hits, line IU and pixel IU (line_scoring.py), summed over the set,
and the mean time per page. With --generate SCRIPT it first writes the generated sets itself
(SCRIPT --out DIR --geometry G --font F --seed N for each geometry).

Needs python3-numpy and python3-pil.
"""

from __future__ import annotations

import argparse
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from PIL import Image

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


def score_set(zoneforge: Path, folder: Path, mode: str, work: Path) -> tuple[Score, int, float]:
    """Runs `mode` on every page of `folder` and sums the scores; gives pages and seconds."""
    total = Score()
    pages = 0
    seconds = 0.0
    for image in sorted(folder.iterdir()):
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


def generate(script: Path, out: Path, font: str, seed: int) -> list[tuple[str, Path]]:
    """Writes one folder per geometry with the generator; gives (set name, folder) pairs."""
    sets = []
    for geometry in GEOMETRIES:
        folder = out / geometry
        folder.mkdir(parents=True, exist_ok=True)
        subprocess.run([sys.executable, str(script), "--out", str(folder), "--geometry", geometry,
                        "--font", font, "--seed", str(seed)], check=True,
                       stdout=subprocess.DEVNULL)
        sets.append((f"generated {geometry}", folder))
    return sets


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--zoneforge", type=Path, default=REPO / "build/src/zoneforge/zoneforge",
                        help="the zoneforge program to run (default: the build tree's)")
    parser.add_argument("--set", nargs=2, action="append", default=[], metavar=("NAME", "DIR"),
                        help="a named folder of pages with truth; may be given several times")
    parser.add_argument("--generate", type=Path,
                        help="generator of handwriting-like pages to make the generated sets")
    parser.add_argument("--font", default="amiri", help="font name passed to the generator")
    parser.add_argument("--seed", type=int, default=1, help="seed passed to the generator")
    parser.add_argument("--modes", nargs="+", default=MODES, help="modes to compare")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as temporary:
        work = Path(temporary)
        sets = [(name, Path(folder)) for name, folder in args.set]
        if args.generate:
            sets += generate(args.generate, work / "generated", args.font, args.seed)
        print(f"{'set':<22} {'mode':<10} {'pages':>5} {'true':>5} {'found':>6} {'hits':>5} "
              f"{'line IU':>8} {'pixel IU':>9} {'s/page':>7}")
        for name, folder in sets:
            for mode in args.modes:
                score, pages, seconds = score_set(args.zoneforge, folder, mode, work)
                print(f"{name:<22} {mode:<10} {pages:>5} {score.true_lines:>5} "
                      f"{score.found_lines:>6} {score.hits:>5} {score.line_iu:>8.3f} "
                      f"{score.pixel_iu:>9.3f} {seconds / max(pages, 1):>7.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
