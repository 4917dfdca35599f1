"""Which zoneforge commands a page gets from the configuration."""

from __future__ import annotations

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
        "-segword /c/p.tif 3-shrunk.xml 4a-wordcuts.xml",
        "-splitword /c/p.tif 4a-wordcuts.xml 5a-words.xml -readorderRL",
        "-paw /c/p.tif 3-shrunk.xml 4b-pawcuts.xml", "-word /c/p.tif 4b-pawcuts.xml 5b-words.xml",
        "-verify 5a-words.xml /c/p.txt", "-render /c/p.tif 3-shrunk.xml 3-shrunk.bmp",
        "-render /c/p.tif 5a-words.xml 5a-words.bmp", "-render /c/p.tif 5b-words.xml 5b-words.bmp"]),
    ("a gray page is binarized and the steps read the binarized page; drawings use the scan",
     {"binarize": "bin", "binarize_threshold": 128, "max_lines": 3, "pawcuts": "none",
      "render": ["5a-words"]}, False, TXT, None, [
        "-bin /c/p.tif 0-binarized.tif 128", "-textline 0-binarized.tif 1-lines.xml 3",
        "-merge /c/p.txt 1-lines.xml 2-merged.xml",
        "-shrink 0-binarized.tif 2-merged.xml 3-shrunk.xml",
        "-segword 0-binarized.tif 3-shrunk.xml 4a-wordcuts.xml",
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
        "-paw /c/p.tif 3-shrunk.xml 4b-pawcuts.xml", "-word /c/p.tif 4b-pawcuts.xml 5b-words.xml",
        "-verify 5b-words.xml /c/p.txt"]),
]


@pytest.mark.parametrize("why, changes, one_bit, text, pagexml, expected", CASES, ids=[c[0][:40] for c in CASES])
def test_plan(why, changes, one_bit, text, pagexml, expected):
    assert commands(changes, one_bit, text, pagexml) == expected
