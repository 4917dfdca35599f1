"""A small corpus run's output folder, made by running the built zoneforge on three pages.

Each of the three report filters matches exactly one page (REL in the output layout):
  batch1/p001  the bundled sample page and its transcription: verify matches, but its last
               step (PAW word zones) is recorded as timed out. Its PAW cuts file carries
               alignment scores, as the component-guided modes write them.
  batch1/p002  a generated page of three lines of ink blobs, with a two-line Arabic
               transcription: the line counts differ; every step succeeds.
  batch2/p003  the same generated page with a three-line Latin transcription: the line counts
               agree, but right-to-left numbering puts each line's last Latin word first, so
               verify fails.
"""

from __future__ import annotations

import csv
import json
import pathlib
import re
import shutil
import subprocess
import time

from PIL import Image, ImageDraw

STEP_NAMES = ["binarize", "lines", "merge", "shrink", "wordcuts", "words", "pawcuts",
              "pawwords", "verify", "render", "pagexml"]
SUMMARY_COLUMNS = (["page", "image", "lines_found", "transcription_lines", "merge_warning",
                    "word_zones", "verify", "verify_ok", "failed_steps"]
                   + [f"{name}_{what}" for name in STEP_NAMES for what in ("status", "seconds")])
SCORES = [0.1, 0.45, 0.8, 1.0]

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


def count_zones(path: pathlib.Path) -> int:
    return sum(1 for line in path.read_text(encoding="utf-8-sig").splitlines()
               if 'yven_type="DL_TEXTLINEGT"' in line)


def add_scores(path: pathlib.Path) -> None:
    """add_scores writes an alignscore into each zone line, cycling through SCORES, and a
    cutscores list whose leftmost cut has the zone's score and every other cut 0.95."""
    lines = path.read_bytes().decode("utf-8-sig").split("\r\n")
    k = 0
    for i, line in enumerate(lines):
        if 'yven_type="DL_TEXTLINEGT"' in line:
            score = SCORES[k % len(SCORES)]
            offsets = re.search(r' offsets="([^"]*)"', line)
            cuts = sorted(int(v) for v in offsets.group(1).split(",") if v.strip()) if offsets else []
            scores = ",".join(f"{score:.2f}" if c == cuts[0] else "0.95"
                              for c in (int(v) for v in offsets.group(1).split(",") if v.strip())) \
                if cuts else ""
            lines[i] = line.replace("> </DL_ZONE>", f'alignscore="{score}" cutscores="{scores}" > </DL_ZONE>')
            k += 1
    path.write_bytes(b"\xef\xbb\xbf" + "\r\n".join(lines).encode("utf-8"))


class _Run:
    """_Run runs the steps of one page in its folder and records them as zonebatch does."""

    def __init__(self, zoneforge: pathlib.Path, folder: pathlib.Path):
        self.zoneforge = zoneforge
        self.folder = folder
        self.steps: list[dict] = []
        (folder / "logs").mkdir(parents=True)

    def step(self, name: str, args: list[str], output: str | None) -> str:
        command = [str(self.zoneforge)] + args
        started = time.monotonic()
        done = subprocess.run(command, cwd=self.folder, capture_output=True, text=True, timeout=60)
        (self.folder / "logs" / f"{name}.log").write_text(done.stdout + done.stderr, encoding="utf-8")
        self.steps.append({"step": name, "command": ["zoneforge"] + args, "output": output,
                           "status": done.returncode, "seconds": round(time.monotonic() - started, 3)})
        return done.stdout

    def record(self, name: str, output: str | None, status: object) -> None:
        self.steps.append({"step": name, "command": ["zoneforge"], "output": output,
                           "status": status, "seconds": None if status is None else 30.0})


def _run_page(zoneforge: pathlib.Path, image: pathlib.Path, text: pathlib.Path,
              folder: pathlib.Path, timed_out: bool) -> tuple[_Run, str, str]:
    run = _Run(zoneforge, folder)
    img, txt = str(image), str(text)
    run.step("lines", ["-textline", img, "1-lines.xml"], "1-lines.xml")
    merge_output = run.step("merge", ["-merge", txt, "1-lines.xml", "2-merged.xml"], "2-merged.xml")
    run.step("shrink", ["-shrink", img, "2-merged.xml", "3-shrunk.xml"], "3-shrunk.xml")
    run.step("wordcuts", ["-segword", img, "3-shrunk.xml", "4a-wordcuts.xml"], "4a-wordcuts.xml")
    run.step("words", ["-splitword", img, "4a-wordcuts.xml", "5a-words.xml", "-readorderRL"], "5a-words.xml")
    run.step("pawcuts", ["-paw", img, "3-shrunk.xml", "4b-pawcuts.xml"], "4b-pawcuts.xml")
    if timed_out:
        run.record("pawwords", "5b-words.xml", "timeout")
    else:
        run.step("pawwords", ["-word", img, "4b-pawcuts.xml", "5b-words.xml"], "5b-words.xml")
    verify_output = run.step("verify", ["-verify", "5a-words.xml", txt], None)
    (folder / "steps.json").write_text(json.dumps(run.steps, indent=1), encoding="utf-8")
    first_number = re.search(r"-?\d+", verify_output)
    return run, merge_output.strip(), first_number.group(0) if first_number else ""


def make_output(zoneforge: pathlib.Path, samples: pathlib.Path, root: pathlib.Path) -> pathlib.Path:
    """make_output builds root/corpus and the output folder root/out of a run over it, and
    returns root/out."""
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
    (corpus / "batch2" / "p004.tif").write_bytes(b"")  # a scan without transcription

    rows = []
    for rel, timed_out in (("batch1/p001", True), ("batch1/p002", False), ("batch2/p003", False)):
        image = corpus / f"{rel}.tif"
        text = corpus / f"{rel}.txt"
        folder = out / "pages" / rel
        run, merge_warning, verify = _run_page(zoneforge, image, text, folder, timed_out)
        if rel == "batch1/p001":
            add_scores(folder / "4b-pawcuts.xml")
        words_file = folder / "5a-words.xml"
        row = {
            "page": rel,
            "image": str(image.resolve()),
            "lines_found": count_zones(folder / "1-lines.xml"),
            "transcription_lines": sum(1 for line in text.read_text(encoding="utf-8").splitlines() if line.strip()),
            "merge_warning": merge_warning,
            "word_zones": count_zones(words_file),
            "verify": verify,
            "verify_ok": "" if verify == "" else ("1" if verify == "99999" else "0"),
            "failed_steps": " ".join(s["step"] for s in run.steps if s["status"] not in (0, None)),
        }
        for name in STEP_NAMES:
            entry = next((s for s in run.steps if s["step"] == name), None)
            row[f"{name}_status"] = "" if entry is None or entry["status"] is None else entry["status"]
            row[f"{name}_seconds"] = "" if entry is None or entry["seconds"] is None else entry["seconds"]
        rows.append(row)

    with (out / "summary.csv").open("w", encoding="utf-8", newline="") as handle:
        writer = csv.DictWriter(handle, fieldnames=SUMMARY_COLUMNS)
        writer.writeheader()
        writer.writerows(rows)
    (out / "skipped.txt").write_text("batch2/p004.tif\n", encoding="utf-8")
    return out


def zone_boxes(path: pathlib.Path) -> list[tuple[int, int, int, int]]:
    """zone_boxes reads (col, row, width, height) of every zone line of a page file, in order."""
    boxes = []
    for line in path.read_text(encoding="utf-8-sig").splitlines():
        if 'yven_type="DL_TEXTLINEGT"' in line:
            values = {name: int(re.search(rf' {name}="(\d+)"', line).group(1))
                      for name in ("col", "row", "width", "height")}
            boxes.append((values["col"], values["row"], values["width"], values["height"]))
    return boxes
