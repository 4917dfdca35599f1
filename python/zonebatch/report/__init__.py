"""The review report of a corpus run: a static HTML report in OUT/report that opens from the file
system (no server, no network), with an index of the pages and one page view per page."""

from __future__ import annotations

import pathlib

from .corpus import ReportError

__all__ = ["ReportError", "write_report"]


def write_report(out: pathlib.Path) -> pathlib.Path:
    """write_report is writer.write_report, imported on first use: the package itself imports
    without Jinja2 and Pillow, so that their absence can be reported as such."""
    from .writer import write_report as write
    return write(out)
