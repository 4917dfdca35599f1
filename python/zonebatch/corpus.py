"""Finding the pages of a corpus folder: page images and the files that go with them."""

from __future__ import annotations

import os
import pathlib
from dataclasses import dataclass, field
from typing import Any

# The image extensions the image library reads, in the spellings it knows.
IMAGE_EXTENSIONS = frozenset(
    e for base in ("tif", "tiff", "bmp", "ppm", "jpg", "jpeg") for e in (base, base.upper(), base.capitalize()))


@dataclass
class Corpus:
    """The pages to run, sorted by `rel`, and the corpus-relative image paths left out."""
    pages: list[dict[str, Any]] = field(default_factory=list)
    skipped: list[str] = field(default_factory=list)  # no transcription (or no PAGE-XML)
    duplicates: list[str] = field(default_factory=list)  # a second image with the same name


def find_pages(corpus: pathlib.Path, lines_from: str, exclude: pathlib.Path | None = None) -> Corpus:
    """Walks `corpus` (nested folders too, skipping `exclude`) for page images.

    A page is NAME.EXT with EXT one of IMAGE_EXTENSIONS; it goes with NAME.txt (its
    transcription) and NAME.xml (an imported PAGE-XML file). It is run when it has NAME.txt, or
    NAME.xml when `lines_from` is "pagexml"; otherwise it is skipped. Each page gets `rel`
    (corpus-relative path without extension), absolute `image`, `text` and `pagexml` paths (None
    when absent) and `key`, a file name unique to the page."""
    corpus = corpus.resolve()
    found = Corpus()
    seen: set[str] = set()
    for folder, dirs, files in os.walk(corpus):
        here = pathlib.Path(folder)
        dirs[:] = sorted(d for d in dirs if exclude is None or (here / d).resolve() != exclude)
        names = set(files)
        for name in sorted(files):
            stem, dot, ext = name.rpartition(".")
            if not dot or not stem or ext not in IMAGE_EXTENSIONS:
                continue
            rel = (here / stem).relative_to(corpus).as_posix()
            rel_image = (here / name).relative_to(corpus).as_posix()
            if rel in seen:
                found.duplicates.append(rel_image)
                continue
            seen.add(rel)
            text = str(here / (stem + ".txt")) if stem + ".txt" in names else None
            pagexml = str(here / (stem + ".xml")) if stem + ".xml" in names else None
            if text is None and not (lines_from == "pagexml" and pagexml is not None):
                found.skipped.append(rel_image)
                continue
            if lines_from == "pagexml" and pagexml is None:
                found.skipped.append(rel_image)
                continue
            found.pages.append({"rel": rel, "image": str(here / name), "text": text,
                                "pagexml": pagexml if lines_from == "pagexml" else None,
                                "key": rel.replace("%", "%25").replace("/", "%2F")})
    found.pages.sort(key=lambda p: p["rel"])
    found.skipped.sort()
    return found
