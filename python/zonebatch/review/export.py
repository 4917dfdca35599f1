"""`zonebatch export OUT DEST`: one PAGE-XML file per page of a run, from its reviewed page file
where there is one, else from the machine's, written by zoneforge -topagexml."""

from __future__ import annotations

import html
import pathlib
import re
import subprocess
import tempfile

from zonebatch.report import corpus
from zonebatch.review import store
from zonebatch.steps import PAWCUTS, PAWWORDS, SHRUNK, WORDCUTS, WORDS

# The page files exported, most detailed first: word zones, then cut lines, then plain lines.
PREFERENCE = (WORDS, PAWWORDS, PAWCUTS, WORDCUTS, SHRUNK)


def chosen_file(folder: pathlib.Path) -> tuple[pathlib.Path, bool] | None:
    """chosen_file gives the page file to export and whether it is a reviewed copy: the first
    reviewed copy of PREFERENCE that exists, else the first machine file; None when neither."""
    for machine in PREFERENCE:
        reviewed = folder / store.reviewed_name(machine)
        if reviewed.is_file() and (folder / machine).is_file():
            return reviewed, True
    for machine in PREFERENCE:
        if (folder / machine).is_file():
            return folder / machine, False
    return None


def _name_image(path: pathlib.Path, name: str) -> None:
    """_name_image makes the Page element name the image by its file name alone (-topagexml
    copies the page file's src, an absolute path of the machine that ran the steps)."""
    text = path.read_text(encoding="utf-8")
    path.write_text(re.sub(r'(<Page\b[^>]*?\bimageFilename=")[^"]*"', lambda m: m.group(1) + html.escape(name) + '"',
                           text, count=1), encoding="utf-8")


def export_run(out: pathlib.Path, dest: pathlib.Path, program: str) -> tuple[int, int, list[str]]:
    """export_run writes DEST/REL.xml for every page REL of OUT's summary.csv and returns the
    number written, how many of them came from reviewed files, and one message per page left
    out (no page file, or -topagexml failed)."""
    written = reviewed = 0
    problems = []
    for row in corpus.read_summary(out):
        found = chosen_file(row.folder)
        image = row.fields.get("image", "").strip()
        if found is None or not image:
            problems.append(f"{row.page}: no page file or no image to export")
            continue
        target = dest / (row.page + ".xml")
        target.parent.mkdir(parents=True, exist_ok=True)
        with tempfile.TemporaryDirectory(prefix="zonebatch-export-") as work:  # -topagexml's temp.xml
            done = subprocess.run([program, "-topagexml", image, str(found[0].resolve()), str(target.resolve())],
                                  cwd=work, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                  errors="replace")
        if done.returncode != 0 or not target.is_file():
            problems.append(f"{row.page}: zoneforge -topagexml failed ({done.returncode}): "
                            + (done.stderr or done.stdout).strip())
            continue
        _name_image(target, pathlib.Path(image).name)
        written += 1
        reviewed += found[1]
    return written, reviewed, problems
