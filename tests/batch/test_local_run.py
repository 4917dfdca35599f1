"""Local corpus runs of zonebatch on pages made from the bundled sample."""

from __future__ import annotations

import csv
import json
import os
import pathlib
import shutil
import signal
import subprocess
import time

import pytest

from conftest import REPO, ZONEBATCH, make_corpus, page_files, run_zonebatch, zoneforge


def read_summary(out: pathlib.Path) -> dict[str, dict[str, str]]:
    with open(out / "summary.csv", encoding="utf-8", newline="") as f:
        return {row["page"]: row for row in csv.DictReader(f)}


def snapshot(out: pathlib.Path) -> dict[str, tuple[int, bytes]]:
    """Modification time and bytes of every file under out/pages."""
    return {p.relative_to(out).as_posix(): (p.stat().st_mtime_ns, p.read_bytes())
            for p in sorted((out / "pages").rglob("*")) if p.is_file()}


@pytest.fixture(scope="module")
def reference(tmp_path_factory):
    """One uninterrupted run of the five-page corpus: (corpus, out, completed process)."""
    root = tmp_path_factory.mktemp("reference")
    corpus = make_corpus(root)
    out = root / "out"
    result = run_zonebatch(corpus, out, "--cores", "2", "--zoneforge", zoneforge(), "--config",
                           write_config(root, "max_failed_share: 0.5\n"))
    return corpus, out, result


def write_config(folder: pathlib.Path, text: str) -> pathlib.Path:
    path = folder / "config.yaml"
    path.write_text(text, encoding="utf-8")
    return path


def test_run_reports_the_failed_and_the_skipped_pages(reference):
    corpus, out, result = reference
    assert result.returncode == 1, result.stderr  # a page failed
    assert result.stdout.splitlines()[:2] == [
        "pages: 4 run, 3 done, 1 failed; 1 skipped; verify matched 3 of 3",
        f"summary: {out / 'summary.csv'}"]
    assert (out / "skipped.txt").read_text(encoding="utf-8") == "notext.tif\n"

    rows = read_summary(out)
    assert list(rows) == ["a/b/p1", "a/p1", "broken", "gray/p3"]
    broken = rows["broken"]
    assert (broken["failed_steps"], broken["binarize_status"], broken["lines_status"]) == ("binarize", "1", "")
    assert "cannot read image" in (out / "pages/broken/logs/binarize.log").read_text()
    for page in ("a/p1", "a/b/p1", "gray/p3"):
        row = rows[page]
        assert row["image"] == str(corpus / (page + (".jpg" if page.startswith("gray") else ".tif")))
        assert (row["lines_found"], row["transcription_lines"], row["merge_warning"]) == ("4", "4", "")
        assert (row["verify"], row["verify_ok"], row["failed_steps"]) == ("99999", "1", "")
        assert row["word_zones"] == "17"
    # Only the gray page is binarized; the others run on their 1-bit image as it is.
    assert [rows[p]["binarize_status"] for p in ("a/p1", "gray/p3")] == ["", "0"]
    gray_steps = json.loads((out / "pages/gray/p3/steps.json").read_text())
    assert [s["step"] for s in gray_steps] == [
        "binarize", "lines", "merge", "shrink", "wordcuts", "words", "pawcuts", "pawwords", "verify",
        "render", "render", "render"]
    assert gray_steps[1]["command"] == ["zoneforge", "-textline", "0-binarized.tif", "1-lines.xml"]
    assert all(s["status"] == 0 for s in gray_steps)
    nested = out / "pages/a/b/p1"
    for name in ("1-lines.xml", "2-merged.xml", "3-shrunk.xml", "4a-wordcuts.xml", "5a-words.xml",
                 "4b-pawcuts.xml", "5b-words.xml", "3-shrunk.bmp", "5a-words.bmp", "5b-words.bmp",
                 "logs/verify.log", "logs/render-5a-words.log"):
        assert (nested / name).is_file(), name
    assert (nested / "logs/verify.log").read_text() == "99999\n-1\n"


def test_second_run_does_nothing(reference):
    corpus, out, _ = reference
    before = snapshot(out)
    result = run_zonebatch(corpus, out, "--cores", "2", "--zoneforge", zoneforge(), "--config",
                           out.parent / "config.yaml")
    assert result.returncode == 1, result.stderr
    assert result.stdout.splitlines()[0] == "pages: 4 run, 3 done, 1 failed; 1 skipped; verify matched 3 of 3"
    assert "zonebatch: [" not in result.stderr  # no page ran
    assert snapshot(out) == before


def test_changed_transcription_reruns_the_steps_after_it(tmp_path):
    corpus = tmp_path / "corpus"
    corpus.mkdir()
    shutil.copy(pathlib.Path(__file__).resolve().parents[2] / "samples/sample.tif", corpus / "p.tif")
    text = (pathlib.Path(__file__).resolve().parents[2] / "samples/sample.txt").read_text(encoding="utf-8")
    (corpus / "p.txt").write_text(text, encoding="utf-8")
    out = tmp_path / "out"
    config = write_config(tmp_path, "render: []\npawcuts: none\n")
    assert run_zonebatch(corpus, out, "--zoneforge", zoneforge(), "--config", config).returncode == 0
    logs = out / "pages/p/logs"
    lines_started = (logs / "lines.log").stat().st_mtime_ns
    merge_started = (logs / "merge.log").stat().st_mtime_ns

    time.sleep(0.01)
    (corpus / "p.txt").write_text("\n".join(text.splitlines()[:3]) + "\n", encoding="utf-8")
    result = run_zonebatch(corpus, out, "--zoneforge", zoneforge(), "--config", config)
    assert result.returncode == 0, result.stderr
    assert (logs / "lines.log").stat().st_mtime_ns == lines_started  # -textline reads no text
    assert (logs / "merge.log").stat().st_mtime_ns > merge_started
    row = read_summary(out)["p"]
    assert (row["transcription_lines"], row["merge_warning"]) == ("3", "Warning : Text line = 3 XML line = 4")
    assert [s["step"] for s in json.loads((out / "pages/p/steps.json").read_text())] == [
        "lines", "merge", "shrink", "wordcuts", "words", "verify"]


def test_interrupted_run_resumes_to_the_same_outputs(reference, tmp_path):
    corpus, reference_out, _ = reference
    out = tmp_path / "out"
    config = reference_out.parent / "config.yaml"
    command = ["/usr/bin/python3", str(ZONEBATCH), str(corpus), str(out), "--cores", "1",
               "--zoneforge", zoneforge(), "--config", str(config)]
    with open(tmp_path / "stderr", "w") as err:
        run = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=err, start_new_session=True)
        try:
            deadline = time.monotonic() + 120
            # Kill the run (Snakemake, the page runner and the program under way) once it has
            # finished a page and is in the middle of the next.
            while "zonebatch: [1/4]" not in (tmp_path / "stderr").read_text():
                assert run.poll() is None and time.monotonic() < deadline, "the run ended early"
                time.sleep(0.05)
            time.sleep(0.3)
        finally:
            os.killpg(run.pid, signal.SIGKILL)
            run.wait()
    assert not (out / "summary.csv").exists()

    result = run_zonebatch(corpus, out, "--cores", "1", "--zoneforge", zoneforge(), "--config", config)
    assert result.returncode == 1, result.stderr
    assert result.stdout.splitlines()[0] == "pages: 4 run, 3 done, 1 failed; 1 skipped; verify matched 3 of 3"
    assert page_files(out) == page_files(reference_out)


def fake_zoneforge(folder: pathlib.Path, body: str) -> pathlib.Path:
    path = folder / "fake-zoneforge"
    path.write_text("#!/bin/sh\n" + body + "\n", encoding="utf-8")
    path.chmod(0o755)
    return path


def one_bit_corpus(folder: pathlib.Path, names: list[str]) -> pathlib.Path:
    corpus = folder / "corpus"
    corpus.mkdir()
    sample = pathlib.Path(__file__).resolve().parents[2] / "samples"
    for name in names:
        shutil.copy(sample / "sample.tif", corpus / (name + ".tif"))
        shutil.copy(sample / "sample.txt", corpus / (name + ".txt"))
    return corpus


def test_step_time_limit(tmp_path):
    corpus = one_bit_corpus(tmp_path, ["p"])
    program = fake_zoneforge(tmp_path, 'echo "started $1"; exec sleep 30')
    config = write_config(tmp_path, "step_timeout: 0.5\n")
    result = run_zonebatch(corpus, tmp_path / "out", "--zoneforge", program, "--config", config)
    assert result.returncode == 1
    assert result.stdout.splitlines()[0] == "pages: 1 run, 0 done, 1 failed; 0 skipped; verify matched 0 of 0"
    steps = json.loads((tmp_path / "out/pages/p/steps.json").read_text())
    assert [(s["step"], s["status"]) for s in steps][:3] == [("lines", "timeout"), ("merge", None), ("shrink", None)]
    assert 0.5 <= steps[0]["seconds"] < 10
    assert (tmp_path / "out/pages/p/logs/lines.log").read_text() == (
        "started -textline\nzonebatch: stopped after the step's time limit of 0.5 s\n")
    row = read_summary(tmp_path / "out")["p"]
    assert (row["lines_status"], row["merge_status"], row["failed_steps"]) == ("timeout", "", "lines")


def test_run_stops_starting_pages_after_too_many_failures(tmp_path):
    corpus = one_bit_corpus(tmp_path, ["p1", "p2", "p3"])
    program = fake_zoneforge(tmp_path, "echo 'cannot do it' >&2; exit 1")
    config = write_config(tmp_path, "max_failed_share: 0\n")
    result = run_zonebatch(corpus, tmp_path / "out", "--cores", "1", "--zoneforge", program, "--config", config)
    assert result.returncode == 1
    assert result.stdout.splitlines()[0] == "pages: 3 run, 0 done, 1 failed, 2 not run; 0 skipped; verify matched 0 of 0"
    assert "zonebatch: stopped starting pages: more than 0% of the pages failed" in result.stderr
    rows = read_summary(tmp_path / "out")
    failed = [p for p, row in rows.items() if row["failed_steps"]]
    assert len(failed) == 1 and rows[failed[0]]["lines_status"] == "1"
    assert (tmp_path / "out/pages" / failed[0] / "logs/lines.log").read_text() == "cannot do it\n"


@pytest.mark.parametrize("args, config, status, message", [
    (["--cores", "0"], None, 2, "zonebatch: error: --cores must be 1 or more"),
    (["--slurm", "--partition", "p", "--time", "1:00"], None, 2, "zonebatch: error: --slurm needs --account"),
    ([], "colour: yes\n", 2, "zonebatch: {config}: unknown key 'colour'"),
    ([], "wordcuts: cut\n", 2, "zonebatch: {config}: 'wordcuts' must be one of segword, segwordcc, none, not 'cut'"),
    ([], "max_failed_share: 2\n", 2, "zonebatch: {config}: 'max_failed_share' must be a number 0..1, not 2"),
    ([], "- a list\n", 2, "zonebatch: {config}: expected a mapping of keys to values"),
    (["--zoneforge", "/nonexistent/zoneforge"], None, 2, "zonebatch: /nonexistent/zoneforge: not an executable program"),
])
def test_unusable_command_lines(tmp_path, args, config, status, message):
    corpus = one_bit_corpus(tmp_path, ["p"])
    extra = []
    if config is not None:
        extra = ["--config", str(write_config(tmp_path, config))]
    if "--zoneforge" not in args:
        extra += ["--zoneforge", zoneforge()]
    result = run_zonebatch(corpus, tmp_path / "out", *args, *extra)
    assert result.returncode == status
    assert result.stderr.splitlines()[-1] == message.format(config=tmp_path / "config.yaml")
    assert not (tmp_path / "out" / "summary.csv").exists()


def test_corpus_that_is_not_a_folder(tmp_path):
    result = run_zonebatch(tmp_path / "missing", tmp_path / "out", "--zoneforge", zoneforge())
    assert (result.returncode, result.stderr) == (2, f"zonebatch: {tmp_path / 'missing'}: not a folder\n")


def test_report_of_a_folder_without_a_run(tmp_path):
    result = run_zonebatch("report", tmp_path)
    assert (result.returncode, result.stderr) == (
        2, f"zonebatch: {tmp_path}: no summary.csv: not the output folder of a run\n")


def has_mode(mode: str) -> bool:
    """Whether the program knows `mode`: a known mode without its arguments says so, an unknown
    one does nothing."""
    result = subprocess.run([zoneforge(), mode], capture_output=True, text=True)
    return result.stdout == "not enough arguments"


def test_lines_from_an_imported_page_xml(tmp_path):
    if not (has_mode("-frompagexml") and has_mode("-topagexml")):
        pytest.skip("this zoneforge has no -frompagexml and -topagexml")
    samples = pathlib.Path(__file__).resolve().parents[2] / "samples"
    corpus = tmp_path / "corpus"
    corpus.mkdir()
    shutil.copy(samples / "sample.tif", corpus / "p.tif")
    # The PAGE-XML file comes from the sample's own lines and transcription.
    for args in (["-textline", str(corpus / "p.tif"), "lines.xml"],
                 ["-merge", str(samples / "sample.txt"), "lines.xml", "merged.xml"],
                 ["-topagexml", str(corpus / "p.tif"), "merged.xml", str(corpus / "p.xml")]):
        subprocess.run([zoneforge(), *args], cwd=tmp_path, check=True, capture_output=True)
    config = write_config(tmp_path, "lines: pagexml\nrender: []\npagexml_export: [5a-words]\n")
    result = run_zonebatch(corpus, tmp_path / "out", "--zoneforge", zoneforge(), "--config", config)
    assert result.returncode == 0, result.stderr
    steps = json.loads((tmp_path / "out/pages/p/steps.json").read_text())
    assert [(s["step"], s["status"]) for s in steps] == [
        ("lines", 0), ("shrink", 0), ("wordcuts", 0), ("words", 0), ("pawcuts", 0), ("pawwords", 0),
        ("pagexml", 0)]
    assert steps[0]["command"] == ["zoneforge", "-frompagexml", str(corpus / "p.xml"), "1-lines.xml"]
    assert (tmp_path / "out/pages/p/5a-words.page.xml").stat().st_size > 0
    row = read_summary(tmp_path / "out")["p"]
    assert (row["lines_found"], row["transcription_lines"], row["verify"]) == ("4", "", "")


def hide_modules(folder: pathlib.Path, names: list[str]) -> dict[str, str]:
    """An environment in which importing each of `names` fails as for a package not installed."""
    for name in names:
        (folder / "hidden" / name).mkdir(parents=True)
        (folder / "hidden" / name / "__init__.py").write_text(
            f"raise ModuleNotFoundError(\"No module named '{name}'\", name='{name}')\n")
    return dict(os.environ, PYTHONPATH=str(folder / "hidden"))


@pytest.mark.parametrize("hidden, args, status, message", [
    (["jinja2"], [], 2,
     "zonebatch: the report needs Jinja2 (python3-jinja2): install it, or give --no-report"),
    (["PIL"], ["--no-report"], 2, "zonebatch: a corpus run needs Pillow (python3-pil): install it"),
    (["jinja2"], ["--no-report"], 0, None),  # no report: Jinja2 is not needed
])
def test_missing_python_module(tmp_path, hidden, args, status, message):
    corpus = one_bit_corpus(tmp_path, ["p"])
    program = fake_zoneforge(tmp_path, "exit 0")
    result = run_zonebatch(corpus, tmp_path / "out", "--zoneforge", program, *args,
                           env=hide_modules(tmp_path, hidden))
    assert result.returncode == status, result.stderr
    if message is None:
        assert (tmp_path / "out/summary.csv").is_file()
    else:
        assert result.stderr == message + "\n"
        assert not (tmp_path / "out").exists()


def test_report_without_its_modules(tmp_path):
    (tmp_path / "summary.csv").write_text("page\n")
    env = hide_modules(tmp_path, ["jinja2", "PIL"])
    result = run_zonebatch("report", tmp_path, env=env)
    assert (result.returncode, result.stderr) == (
        2, "zonebatch: the report needs Jinja2 (python3-jinja2), Pillow (python3-pil): install it\n")
    module = subprocess.run(["/usr/bin/python3", "-m", "zonebatch.report", str(tmp_path)],
                            capture_output=True, text=True,
                            env=dict(env, PYTHONPATH=env["PYTHONPATH"] + ":" + str(REPO / "python")))
    assert (module.returncode, module.stderr) == (
        2, "zonebatch report: the report needs Jinja2 (python3-jinja2), Pillow (python3-pil): "
           "install it\n")
    assert not (tmp_path / "report").exists()
