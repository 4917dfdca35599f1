"""Which zoneforge commands a page gets from the configuration."""

from __future__ import annotations

import json

import pytest

from zonebatch.config import load_config
from zonebatch.steps import plan_page

IMG, TXT, XML = "/c/p.tif", "/c/p.txt", "/c/p.xml"


def commands(changes: dict, one_bit: bool, text: str | None = TXT, pagexml: str | None = None):
    config = load_config(None)
    config.update(changes)
    return [" ".join(s.args) for s in plan_page(config, IMG, text, pagexml, one_bit)]


CASES = [
    # (why, changes, one_bit, text, pagexml, expected commands)
    ("the defaults on a 1-bit page: no binarization", {}, True, TXT, None, [
        "-textline /c/p.tif 1-lines.xml", "-merge /c/p.txt 1-lines.xml 2-merged.xml",
        "-shrink /c/p.tif 2-merged.xml 3-shrunk.xml",
        "-segwordcc /c/p.tif 3-shrunk.xml 4a-wordcuts.xml",
        "-splitword /c/p.tif 4a-wordcuts.xml 5a-words.xml -readorderRL",
        "-pawcc /c/p.tif 3-shrunk.xml 4b-pawcuts.xml", "-word /c/p.tif 4b-pawcuts.xml 5b-words.xml",
        "-verify 5a-words.xml /c/p.txt", "-render /c/p.tif 3-shrunk.xml 3-shrunk.bmp",
        "-render /c/p.tif 5a-words.xml 5a-words.bmp", "-render /c/p.tif 5b-words.xml 5b-words.bmp"]),
    ("a gray page is binarized and the steps read the binarized page; drawings use the scan",
     {"binarize": "bin", "binarize_threshold": 128, "max_lines": 3, "pawcuts": "none",
      "render": ["5a-words"]}, False, TXT, None, [
        "-bin /c/p.tif 0-binarized.tif 128", "-textline 0-binarized.tif 1-lines.xml 3",
        "-merge /c/p.txt 1-lines.xml 2-merged.xml",
        "-shrink 0-binarized.tif 2-merged.xml 3-shrunk.xml",
        "-segwordcc 0-binarized.tif 3-shrunk.xml 4a-wordcuts.xml",
        "-splitword 0-binarized.tif 4a-wordcuts.xml 5a-words.xml -readorderRL",
        "-verify 5a-words.xml /c/p.txt", "-render /c/p.tif 5a-words.xml 5a-words.bmp"]),
    ("imported lines without a transcription: no merge, no verify; branch B only, verified "
     "never; drawings of files not made are left out",
     {"lines": "pagexml", "wordcuts": "none", "pawcuts": "pawcc", "binarize": "none",
      "render": ["5a-words", "5b-words"], "pagexml_export": ["5b-words"]}, False, None, XML, [
        "-frompagexml /c/p.xml 1-lines.xml", "-shrink /c/p.tif 1-lines.xml 3-shrunk.xml",
        "-pawcc /c/p.tif 3-shrunk.xml 4b-pawcuts.xml", "-word /c/p.tif 4b-pawcuts.xml 5b-words.xml",
        "-render /c/p.tif 5b-words.xml 5b-words.bmp",
        "-topagexml /c/p.tif 5b-words.xml 5b-words.page.xml"]),
    ("handwritten lines found by -lines, then merged as -textline's are",
     {"lines": "seams", "max_lines": 3, "binarize": "none", "render": [], "wordcuts": "segwordcc",
      "pawcuts": "pawcc"}, True, TXT, None, [
        "-lines /c/p.tif 1-lines.xml", "-merge /c/p.txt 1-lines.xml 2-merged.xml",
        "-shrink /c/p.tif 2-merged.xml 3-shrunk.xml",
        "-segwordcc /c/p.tif 3-shrunk.xml 4a-wordcuts.xml",
        "-splitword /c/p.tif 4a-wordcuts.xml 5a-words.xml -readorderRL",
        "-pawcc /c/p.tif 3-shrunk.xml 4b-pawcuts.xml", "-word /c/p.tif 4b-pawcuts.xml 5b-words.xml",
        "-verify 5a-words.xml /c/p.txt"]),
    ("branch B alone is what -verify checks",
     {"wordcuts": "none", "render": []}, True, TXT, None, [
        "-textline /c/p.tif 1-lines.xml", "-merge /c/p.txt 1-lines.xml 2-merged.xml",
        "-shrink /c/p.tif 2-merged.xml 3-shrunk.xml",
        "-pawcc /c/p.tif 3-shrunk.xml 4b-pawcuts.xml", "-word /c/p.tif 4b-pawcuts.xml 5b-words.xml",
        "-verify 5b-words.xml /c/p.txt"]),
]


@pytest.mark.parametrize("why, changes, one_bit, text, pagexml, expected", CASES, ids=[c[0][:40] for c in CASES])
def test_plan(why, changes, one_bit, text, pagexml, expected):
    assert commands(changes, one_bit, text, pagexml) == expected


def test_steps_json_names_each_steps_log(tmp_path):
    """Every record names its log under logs/; drawings and exports have one log per file."""
    from zonebatch.page_runner import run_page

    config = load_config(None)
    config.update({"wordcuts": "none", "render": ["3-shrunk", "5b-words"],
                   "pagexml_export": ["5b-words"]})
    folder = tmp_path / "page"
    program = tmp_path / "fake-zoneforge"
    program.write_text("#!/bin/sh\necho \"ran $1\"\n", encoding="utf-8")
    program.chmod(0o755)
    records, ran = run_page(folder, plan_page(config, IMG, TXT, None, True), str(program), 10)
    written = json.loads((folder / "steps.json").read_text(encoding="ascii"))
    assert written == records and all(ran)
    assert [(r["step"], r["output"], r["log"]) for r in written] == [
        ("lines", "1-lines.xml", "lines.log"), ("merge", "2-merged.xml", "merge.log"),
        ("shrink", "3-shrunk.xml", "shrink.log"), ("pawcuts", "4b-pawcuts.xml", "pawcuts.log"),
        ("pawwords", "5b-words.xml", "pawwords.log"), ("verify", None, "verify.log"),
        ("render", "3-shrunk.bmp", "render-3-shrunk.log"),
        ("render", "5b-words.bmp", "render-5b-words.log"),
        ("pagexml", "5b-words.page.xml", "pagexml-5b-words.log")]
    assert list(written[0]) == ["step", "command", "output", "log", "status", "seconds"]
    assert (folder / "logs" / "pagexml-5b-words.log").read_text() == "ran -topagexml\n"


OLD_RECORDS = [  # as written before the records named their logs
    {"step": "merge", "command": ["zoneforge", "-merge"], "output": "2-merged.xml", "status": 0,
     "seconds": 0.1},
    {"step": "verify", "command": ["zoneforge", "-verify"], "output": None, "status": 0, "seconds": 0.1},
    {"step": "render", "command": ["zoneforge", "-render"], "output": "5a-words.bmp", "status": 0,
     "seconds": 0.1},
    {"step": "pagexml", "command": ["zoneforge", "-topagexml"], "output": "3-shrunk.page.xml",
     "status": 1, "seconds": 0.1},
    {"step": "lines", "command": ["zoneforge", "-textline"], "output": "1-lines.xml",
     "log": "named.log", "status": 0, "seconds": 0.1},
]


def test_readers_accept_steps_json_without_log(tmp_path):
    """The report and the summary read a steps.json without "log" with the engine's names."""
    from zonebatch.report.corpus import read_steps
    from zonebatch.summary import page_row

    folder = tmp_path / "pages" / "p"
    (folder / "logs").mkdir(parents=True)
    (folder / "steps.json").write_text(json.dumps(OLD_RECORDS), encoding="utf-8")
    (folder / "logs" / "merge.log").write_text("Warning: 3 lines found, 4 transcribed\n")
    (folder / "logs" / "verify.log").write_text("17\n-1\n")
    assert [s.log for s in read_steps(folder)] == [
        "merge.log", "verify.log", "render-5a-words.log", "pagexml-3-shrunk.log", "named.log"]
    row = page_row(tmp_path, {"rel": "p", "image": IMG, "text": None})
    assert (row["merge_warning"], row["verify"], row["verify_ok"], row["failed_steps"]) == (
        "Warning: 3 lines found, 4 transcribed", "17", "0", "pagexml")

