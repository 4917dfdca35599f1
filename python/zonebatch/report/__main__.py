"""python3 -m zonebatch.report OUT: write the review report of the corpus run in OUT."""

from __future__ import annotations

import argparse
import pathlib
import sys

from ..cli import REPORT_MODULES, missing_modules


def main(argv: list[str] | None = None) -> int:
    """main writes the report and prints the path of its index page; a folder that is not the
    output of a corpus run gives one message line on standard error and exit status 1, a
    missing Jinja2 or Pillow one line and exit status 2."""
    parser = argparse.ArgumentParser(
        prog="python3 -m zonebatch.report",
        description="Write the review report (OUT/report/index.html) of a corpus run.")
    parser.add_argument("out", type=pathlib.Path, metavar="OUT",
                        help="the output folder of the corpus run (holding summary.csv)")
    args = parser.parse_args(argv)
    missing = missing_modules(REPORT_MODULES)
    if missing:
        print(f"zonebatch report: the report needs {missing}: install it", file=sys.stderr)
        return 2
    from . import ReportError, write_report
    try:
        index = write_report(args.out)
    except ReportError as error:
        print(f"zonebatch report: {error}", file=sys.stderr)
        return 1
    print(index)
    return 0


if __name__ == "__main__":
    sys.exit(main())
