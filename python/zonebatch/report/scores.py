"""Alignment scores of a page: the figures the index shows and the review queue orders by."""

from __future__ import annotations

import dataclasses
import os
import pathlib
from typing import Any

from zonebatch.review import store

from . import corpus, pagefile

THRESHOLD_VARIABLE = "ZONEFORGE_ALIGN_THRESHOLD"
DEFAULT_THRESHOLD = 0.4


def threshold() -> float:
    """threshold is the score below which a zone needs a look: ZONEFORGE_ALIGN_THRESHOLD when
    it holds a number from 0 to 1, else 0.4, as for the aligning modes."""
    try:
        value = float(os.environ.get(THRESHOLD_VARIABLE, ""))
    except ValueError:
        return DEFAULT_THRESHOLD
    return value if 0.0 <= value <= 1.0 else DEFAULT_THRESHOLD


@dataclasses.dataclass
class PageScores:
    """PageScores: the lowest alignscore of any zone of the page's files (None when no zone has
    one) and the number of zones scored below the threshold."""

    lowest: float | None
    below: int


def page_scores(folder: pathlib.Path, files: list[str], limit: float) -> PageScores:
    """page_scores reads the zones' scores of `files` in `folder`; unreadable files count as
    files without scores."""
    scores: list[float] = []
    for name in files:
        try:
            page = pagefile.read_page_file(folder / name)
        except OSError:
            continue
        scores.extend(z.score for z in page.zones if z.score is not None)
    return PageScores(lowest=min(scores) if scores else None, below=sum(s < limit for s in scores))


def page_figures(row: corpus.PageRow) -> dict[str, Any]:
    """page_figures: what the page lists show of a page beside summary.csv's columns: its
    lowest score and the zones below the threshold in the machine's page files, and its review
    state (reviewed, edits, when; see review.store.page_review)."""
    figures = page_scores(row.folder, machine_files(row), threshold())
    return {"lowest": figures.lowest, "below": figures.below, **store.page_review(row.folder)}


def machine_files(row: corpus.PageRow) -> list[str]:
    """machine_files lists the page files of a page's view that the run wrote: reviewed copies
    are left out."""
    return [e.file for e in corpus.page_file_steps(row) if not store.is_reviewed_name(e.file)]
