"""The zonebatch command: `zonebatch CORPUS OUT [options]`, `zonebatch report OUT`,
`zonebatch review OUT` and `zonebatch export OUT DEST`.

Exit status: 0 when every page ran without a failed step, 1 when some page failed or the run
stopped early, 2 for a command line, configuration or folder that cannot be used."""

from __future__ import annotations

import argparse
import importlib
import os
import pathlib
import sys

from zonebatch.config import ConfigError, load_config
from zonebatch.engine import RunError, Slurm, find_program, run_corpus


def _run_parser() -> argparse.ArgumentParser:
    p = argparse.ArgumentParser(
        prog="zonebatch",
        description="Run the zoneforge workflow on every page of a corpus folder (or write the "
                    "report of a finished run: zonebatch report OUT; correct it in the browser: zonebatch "
                    "review OUT; export it as PAGE-XML: zonebatch export OUT DEST).")
    p.add_argument("corpus", type=pathlib.Path, help="folder of page images (nested folders too), "
                   "each with its transcription NAME.txt or PAGE-XML file NAME.xml")
    p.add_argument("out", type=pathlib.Path, help="output folder (docs/corpus-layout.md); "
                   "running again into it does only what is missing or out of date")
    p.add_argument("--cores", type=int, default=os.cpu_count() or 1,
                   help="local cores to use (default: all); with --slurm, the most jobs queued at once")
    p.add_argument("--config", type=pathlib.Path,
                   help="YAML file of settings that replace the defaults (zonebatch/default.yaml)")
    p.add_argument("--zoneforge", help="the zoneforge program (default: the one beside zonebatch, else "
                   "build/src/zoneforge/zoneforge of the source tree, else the one on PATH)")
    p.add_argument("--retry-failed", action="store_true",
                   help="run failed steps again even when nothing they read has changed")
    p.add_argument("--no-report", action="store_true", help="do not write report/index.html")
    slurm = p.add_argument_group("cluster", "submit the pages as Slurm jobs (group_size pages each)")
    slurm.add_argument("--slurm", action="store_true", help="run through sbatch instead of locally")
    slurm.add_argument("--partition", help="Slurm partition (sbatch --partition)")
    slurm.add_argument("--account", help="Slurm account (sbatch --account)")
    slurm.add_argument("--time", help="time limit of each job (sbatch --time), e.g. 1:00:00")
    return p


def _report_parser() -> argparse.ArgumentParser:
    p = argparse.ArgumentParser(prog="zonebatch report",
                                description="Write OUT/report/index.html for a finished corpus run.")
    p.add_argument("out", type=pathlib.Path, help="the output folder of the run")
    return p


def _review_parser() -> argparse.ArgumentParser:
    p = argparse.ArgumentParser(prog="zonebatch review",
                                description="Serve a finished run to a browser to correct its page files.")
    p.add_argument("out", type=pathlib.Path, help="the output folder of the run")
    p.add_argument("--host", default="127.0.0.1", help="address to listen on (default: 127.0.0.1)")
    p.add_argument("--port", type=int, default=8765, help="port to listen on; 0 takes a free one (default: 8765)")
    return p


def _export_parser() -> argparse.ArgumentParser:
    p = argparse.ArgumentParser(prog="zonebatch export",
                                description="Write every page of a run as PAGE-XML, from its reviewed page "
                                            "file where there is one, else from the machine's.")
    p.add_argument("out", type=pathlib.Path, help="the output folder of the run")
    p.add_argument("dest", type=pathlib.Path, help="folder for the PAGE-XML files (DEST/PAGE.xml)")
    p.add_argument("--zoneforge", help="the zoneforge program (default: the one beside zonebatch, "
                   "else the one on PATH)")
    return p


def _run_folder(out: pathlib.Path) -> bool:
    if (out / "summary.csv").is_file():
        return True
    print(f"zonebatch: {out}: no summary.csv: not the output folder of a run", file=sys.stderr)
    return False


def review(argv: list[str]) -> int:
    args = _review_parser().parse_args(argv)
    if not _run_folder(args.out):
        return 2
    missing = missing_modules(REVIEW_MODULES)
    if missing:
        print(f"zonebatch: the review server needs {missing}: install it", file=sys.stderr)
        return 2
    from zonebatch.review.server import serve
    serve(args.out.resolve(), args.host, args.port)
    return 0


def export(argv: list[str]) -> int:
    args = _export_parser().parse_args(argv)
    if not _run_folder(args.out):
        return 2
    from zonebatch.review.export import export_run
    try:
        program = find_program(args.zoneforge, sys.argv[0])
    except RunError as e:
        print(f"zonebatch: {e}", file=sys.stderr)
        return 2
    written, reviewed, problems = export_run(args.out.resolve(), args.dest, program)
    for problem in problems:
        print(f"zonebatch: export: {problem}", file=sys.stderr)
    print(f"exported: {written} pages ({reviewed} reviewed) to {args.dest}")
    return 1 if problems else 0


# The modules beyond the standard library that a run and the report import, each with its
# Debian package. A missing one stops zonebatch before it starts, never silently later.
RUN_MODULES = (("PIL", "Pillow", "python3-pil"),)
REPORT_MODULES = (("jinja2", "Jinja2", "python3-jinja2"),) + RUN_MODULES
REVIEW_MODULES = (("flask", "Flask", "python3-flask"),) + REPORT_MODULES


def missing_modules(modules: tuple[tuple[str, str, str], ...]) -> str | None:
    """Names the missing ones of `modules` ("Jinja2 (python3-jinja2)"), None when all import."""
    missing = []
    for module, name, package in modules:
        try:
            importlib.import_module(module)
        except ImportError:
            missing.append(f"{name} ({package})")
    return ", ".join(missing) or None


def write_report(out: pathlib.Path) -> int:
    """Writes the report of the run in `out`; an error writing it is status 1."""
    from zonebatch.report import write_report as report
    try:
        path = report(out)
    except Exception as e:  # the run's own results stand; say what went wrong with the report
        print(f"zonebatch: report: {e}", file=sys.stderr)
        return 1
    print(f"report: {path}")
    return 0


def main(argv: list[str] | None = None) -> int:
    argv = sys.argv[1:] if argv is None else argv
    if argv[:1] == ["review"]:
        return review(argv[1:])
    if argv[:1] == ["export"]:
        return export(argv[1:])
    if argv[:1] == ["report"]:
        args = _report_parser().parse_args(argv[1:])
        if not (args.out / "summary.csv").is_file():
            print(f"zonebatch: {args.out}: no summary.csv: not the output folder of a run",
                  file=sys.stderr)
            return 2
        missing = missing_modules(REPORT_MODULES)
        if missing:
            print(f"zonebatch: the report needs {missing}: install it", file=sys.stderr)
            return 2
        return write_report(args.out.resolve())

    parser = _run_parser()
    args = parser.parse_args(argv)
    slurm = None
    if args.slurm:
        missing = [o for o in ("partition", "account", "time") if not getattr(args, o)]
        if missing:
            parser.error("--slurm needs " + ", ".join("--" + o for o in missing))
        slurm = Slurm(args.partition, args.account, args.time)
    if args.cores < 1:
        parser.error("--cores must be 1 or more")
    missing = missing_modules(RUN_MODULES)
    if missing:
        print(f"zonebatch: a corpus run needs {missing}: install it", file=sys.stderr)
        return 2
    missing = None if args.no_report else missing_modules(REPORT_MODULES)
    if missing:
        print(f"zonebatch: the report needs {missing}: install it, or give --no-report",
              file=sys.stderr)
        return 2
    if not args.corpus.is_dir():
        print(f"zonebatch: {args.corpus}: not a folder", file=sys.stderr)
        return 2
    try:
        config = load_config(args.config)
        program = find_program(args.zoneforge, sys.argv[0])
        args.out.mkdir(parents=True, exist_ok=True)
        outcome = run_corpus(args.corpus.resolve(), args.out.resolve(), config, program,
                             args.cores, slurm, args.retry_failed)
    except (ConfigError, RunError) as e:
        print(f"zonebatch: {e}", file=sys.stderr)
        return 2
    except OSError as e:
        print(f"zonebatch: {e.filename}: {e.strerror}", file=sys.stderr)
        return 2
    not_run = outcome.pages - outcome.done - outcome.failed
    print(f"pages: {outcome.pages} run, {outcome.done} done, {outcome.failed} failed"
          + (f", {not_run} not run" if not_run else "")
          + f"; {outcome.skipped} skipped; verify matched {outcome.verify_matched} of {outcome.verify_ran}")
    print(f"summary: {args.out.resolve() / 'summary.csv'}")
    if outcome.stopped:
        print("zonebatch: stopped starting pages: more than "
              f"{config['max_failed_share']:.0%} of the pages failed", file=sys.stderr)
    elif outcome.engine_failed:
        print("zonebatch: the workflow engine reported errors (see above)", file=sys.stderr)
    if not args.no_report:
        write_report(args.out.resolve())
    return 1 if outcome.failed or not_run or outcome.stopped or outcome.engine_failed else 0
