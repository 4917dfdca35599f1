"""The review report of a corpus run: a static HTML report in OUT/report that opens from the file
system (no server, no network), with an index of the pages and one page view per page."""

from .corpus import ReportError
from .writer import write_report

__all__ = ["ReportError", "write_report"]
