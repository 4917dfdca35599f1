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
    args = parser.parse_args()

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
                print(f"{name:<22} {mode:<10} {pages:>5} {score.true_lines:>5} "
                      f"{score.found_lines:>6} {score.hits:>5} {score.line_iu:>8.3f} "
                      f"{score.pixel_iu:>9.3f} {seconds / max(pages, 1):>7.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
