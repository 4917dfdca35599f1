"""Shared pieces of the zonebatch tests: the programs under test and corpora made in code."""

from __future__ import annotations

import os
import pathlib
import shutil
import subprocess
import sys

import pytest

REPO = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "python"))  # the zonebatch package, for tests of its parts
ZONEBATCH = REPO / "python" / "bin" / "zonebatch"
SAMPLES = REPO / "samples"


def zoneforge() -> str:
    """The built zoneforge (ctest passes its path in ZONEFORGE)."""
    path = os.environ.get("ZONEFORGE") or shutil.which("zoneforge")
    if not path:
        pytest.skip("ZONEFORGE is not set and no zoneforge is on PATH")
    return path


def run_zonebatch(*args: str | os.PathLike, **kwargs) -> subprocess.CompletedProcess:
    """Runs zonebatch to its end and captures its output as text."""
    return subprocess.run(["/usr/bin/python3", str(ZONEBATCH), *map(str, args)], capture_output=True,
                          text=True, stdin=subprocess.DEVNULL, **kwargs)


def make_corpus(root: pathlib.Path) -> pathlib.Path:
    """A corpus of five page images in nested folders, made from the bundled sample page:

    a/p1.tif and a/b/p1.tif   1-bit copies of the sample, with its transcription
    gray/p3.jpg               the sample as an 8-bit gray JPEG (binarized first), transcription
    broken.tif                not an image at all, with a transcription: its page fails
    notext.tif                a copy of the sample without a transcription: skipped
    """
    from PIL import Image

    corpus = root / "corpus"
    for folder in ("a/b", "gray"):
        (corpus / folder).mkdir(parents=True)
    for name in ("a/p1", "a/b/p1"):
        shutil.copy(SAMPLES / "sample.tif", corpus / (name + ".tif"))
    with Image.open(SAMPLES / "sample.tif") as im:
        im.convert("L").save(corpus / "gray" / "p3.jpg", quality=95)
    for name in ("a/p1", "a/b/p1", "gray/p3", "broken"):
        shutil.copy(SAMPLES / "sample.txt", corpus / (name + ".txt"))
    (corpus / "broken.tif").write_bytes(b"II*\x00 not really a TIFF file")
    shutil.copy(SAMPLES / "sample.tif", corpus / "notext.tif")
    return corpus


def page_files(out: pathlib.Path) -> dict[str, bytes]:
    """The bytes of every file the steps wrote under out/pages (not logs and steps.json, which
    hold times)."""
    files = {}
    for path in sorted((out / "pages").rglob("*")):
        rel = path.relative_to(out / "pages").as_posix()
        if path.is_file() and "/logs/" not in "/" + rel and path.name != "steps.json":
            files[rel] = path.read_bytes()
    return files
