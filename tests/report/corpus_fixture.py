"""The output folder of a small corpus run, made by running zonebatch (python/bin/zonebatch) with
the built zoneforge on pages made here.

Each of the three report filters matches exactly one page (REL in the output layout):
  batch1/p001  the bundled sample page and its transcription: verify matches. Its PAW cuts
               come from -pawcc, so they carry alignment scores.
  batch1/p002  a generated page of three lines of ink blobs, with a two-line Arabic
               transcription: the line counts differ; every step succeeds.
  batch2/p003  the same generated page with a three-line Latin transcription: the line counts
               agree, but right-to-left numbering puts each line's last Latin word first, so
               verify fails.
  batch2/p005  a file that is no image, with a transcription: its first step fails and the
               others do not run.
batch2/p004.tif, an image without a transcription, is skipped.
"""

from __future__ import annotations

import pathlib
import re
import shutil
import subprocess

from PIL import Image, ImageDraw

ZONEBATCH = pathlib.Path(__file__).resolve().parents[2] / "python" / "bin" / "zonebatch"
# Every setting that shapes the pages is given, so that the fixture does not follow the defaults.
CONFIG = """binarize: none
lines: textline
max_lines: 0
wordcuts: segword
pawcuts: pawcc
verify: true
render: []
pagexml_export: []
step_timeout: 120
max_failed_share: 1
"""
# What zonebatch prints on standard output for this corpus, before the summary's path.
RUN_LINE = "pages: 4 run, 3 done, 1 failed; 1 skipped; verify matched 2 of 3"
PAGES = ["batch1/p001", "batch1/p002", "batch2/p003", "batch2/p005"]

ARABIC_TEXT = "\u0643\u062a\u0628 \u0627\u0644\u0648\u0644\u062f \u0627\u0644\u062f\u0631\u0633\n" \
              "\u0641\u064a \u0627\u0644\u0628\u064a\u062a \u0627\u0644\u0643\u0628\u064a\u0631\n"
LATIN_TEXT = "one two three\nfour five six\nseven eight nine\n"


def blob_page(path: pathlib.Path) -> None:
    """blob_page draws three text lines of three 'words' each, every word a row of letter-sized
    blobs, on a white bilevel page, and saves it as a Group 4 TIFF."""
    image = Image.new("1", (1200, 700), 1)
    draw = ImageDraw.Draw(image)
    for line in range(3):
        top = 120 + line * 180
        x = 1060
        for word in range(3):
            for letter in range(4 + (word + line) % 3):
                height = 34 + (letter * 7 + line * 3) % 12
                draw.rectangle([x - 18, top + 40 - height, x, top + 40], fill=0)
                x -= 26
            x -= 70
    image.save(path, compression="group4")


def make_output(zoneforge: pathlib.Path, samples: pathlib.Path, root: pathlib.Path) -> pathlib.Path:
    """make_output builds root/corpus, runs zonebatch over it into root/out (without its report)
    and returns root/out. It raises AssertionError when the run does not end as RUN_LINE says."""
    corpus = root / "corpus"
    out = root / "out"
    (corpus / "batch1").mkdir(parents=True)
    (corpus / "batch2").mkdir(parents=True)
    shutil.copyfile(samples / "sample.tif", corpus / "batch1" / "p001.tif")
    shutil.copyfile(samples / "sample.txt", corpus / "batch1" / "p001.txt")
    blob_page(corpus / "batch1" / "p002.tif")
    (corpus / "batch1" / "p002.txt").write_text(ARABIC_TEXT, encoding="utf-8")
    shutil.copyfile(corpus / "batch1" / "p002.tif", corpus / "batch2" / "p003.tif")
    (corpus / "batch2" / "p003.txt").write_text(LATIN_TEXT, encoding="utf-8")
    shutil.copyfile(corpus / "batch1" / "p002.tif", corpus / "batch2" / "p004.tif")  # no text
    (corpus / "batch2" / "p005.tif").write_bytes(b"II*\x00 not an image")
    (corpus / "batch2" / "p005.txt").write_text(LATIN_TEXT, encoding="utf-8")
    config = root / "config.yaml"
    config.write_text(CONFIG, encoding="utf-8")
    done = subprocess.run(["/usr/bin/python3", str(ZONEBATCH), str(corpus), str(out), "--cores", "1",
                           "--zoneforge", str(zoneforge), "--config", str(config), "--no-report"],
                          capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=600)
    assert (done.returncode, done.stdout.splitlines()[:1]) == (1, [RUN_LINE]), done.stdout + done.stderr
    add_outline(out / "pages" / "batch2" / "p003" / "4b-pawcuts.xml")
    return out


def add_outline(path: pathlib.Path) -> tuple[str, str]:
    """add_outline gives the first zone line of a page file an outline sheared by 6 rows across
    its rectangle and a baseline sloping the same way; returns (polygon, baseline)."""
    lines = path.read_bytes().decode("utf-8-sig").split("\r\n")
    for i, line in enumerate(lines):
        if 'yven_type="DL_TEXTLINEGT"' in line:
            c, r, w, h = (int(re.search(rf' {n}="(\d+)"', line).group(1))
                          for n in ("col", "row", "width", "height"))
            polygon = f"{c + w},{r} {c},{r + 6} {c},{r + h} {c + w},{r + h - 6}"
            baseline = f"{c + w},{r + h - 14} {c},{r + h - 8}"
            lines[i] = line.replace("> </DL_ZONE>",
                                    f'polygon="{polygon}" baseline="{baseline}" > </DL_ZONE>')
            path.write_bytes(b"\xef\xbb\xbf" + "\r\n".join(lines).encode("utf-8"))
            return polygon, baseline
    raise ValueError(f"{path} has no zone")


def _zone_lines(path: pathlib.Path) -> list[str]:
    return [line for line in path.read_text(encoding="utf-8-sig").splitlines()
            if 'yven_type="DL_TEXTLINEGT"' in line]


def zone_boxes(path: pathlib.Path) -> list[tuple[int, int, int, int]]:
    """zone_boxes reads (col, row, width, height) of every zone line of a page file, in order."""
    boxes = []
    for line in _zone_lines(path):
        values = {name: int(re.search(rf' {name}="(\d+)"', line).group(1))
                  for name in ("col", "row", "width", "height")}
        boxes.append((values["col"], values["row"], values["width"], values["height"]))
    return boxes


def zone_scores(path: pathlib.Path) -> list[float]:
    """zone_scores reads the alignscore of every zone line of a page file, in order."""
    return [float(re.search(r' alignscore="([^"]*)"', line).group(1)) for line in _zone_lines(path)]


def cut_scores(path: pathlib.Path) -> list[float]:
    """cut_scores reads the cutscores values of every zone line of a page file, in order."""
    return [float(v) for line in _zone_lines(path)
            for v in re.search(r' cutscores="([^"]*)"', line).group(1).split(",") if v]
