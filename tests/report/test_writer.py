#!/usr/bin/python3
"""Writing the report from damaged or partial output folders, without a browser."""

import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

PYTHON_DIR = pathlib.Path(__file__).resolve().parents[2] / "python"
sys.path.insert(0, str(PYTHON_DIR))

from zonebatch.report import ReportError, write_report  # noqa: E402

HEADER = "page,image,lines_found,transcription_lines,merge_warning,word_zones,verify,verify_ok,failed_steps\n"
UTF16_PAGE = "\r\n".join([
    '<?xml version="1.0" encoding="UTF-16"?>',
    '<DL_PAGE yven_type="DL_PAGE" src="x.tif" width="900" height="1200">',
    '<DL_ZONE yven_type="DL_TEXTLINEGT" id="None" col="10" row="20" width="300" height="40" '
    'offsets="" contents="\u0627 &amp; \u0628 &lt;/script&gt;" segmentation="word" > </DL_ZONE>',
    '<DL_ZONE yven_type="DL_TEXTLINEGT" id="None" col="10" row="90" width="300" contents="no height" > </DL_ZONE>',
    "</DL_PAGE>", "",
])


def page_data(page_html: str) -> dict:
    block = re.search(r'<script type="application/json" id="page-data">(.*?)</script>', page_html, re.S)
    return json.loads(block.group(1))


def run_module(out: pathlib.Path) -> subprocess.CompletedProcess:
    """run_module runs `python3 -m zonebatch.report OUT` from the source tree."""
    env = dict(os.environ, PYTHONPATH=str(PYTHON_DIR), PYTHONDONTWRITEBYTECODE="1")
    return subprocess.run(["/usr/bin/python3", "-m", "zonebatch.report", str(out)],
                          capture_output=True, text=True, env=env)


class WriteReportTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory(prefix="report-writer-")
        self.out = pathlib.Path(self.work.name) / "out"
        self.out.mkdir()

    def tearDown(self):
        self.work.cleanup()

    def test_damaged_and_partial_pages(self):
        scan = pathlib.Path(self.work.name) / "wide.jpg"
        Image.new("RGB", (3200, 100), "white").save(scan)
        first = self.out / "pages" / "a" / "x&y"
        first.mkdir(parents=True)
        (first / "steps.json").write_text("{not json", encoding="utf-8")
        (first / "1-lines.xml").write_bytes(b"\xff\xfe" + UTF16_PAGE.encode("utf-16-le"))
        (first / "temp.xml").write_text("left behind by an alignment mode", encoding="utf-8")
        second = self.out / "pages" / "b"
        second.mkdir(parents=True)
        (second / "steps.json").write_text(json.dumps([
            {"step": "render", "command": [], "output": "3-shrunk.bmp", "status": 1, "seconds": 0.5},
            {"step": "pagexml", "command": [], "output": "3-shrunk.page.xml", "status": 0, "seconds": 0.2},
        ]), encoding="utf-8")
        (second / "3-shrunk.page.xml").write_text("<PcGts/>", encoding="utf-8")
        (self.out / "summary.csv").write_text(
            HEADER + "a/x&y,/nowhere/x.tif,1,1,,,,,\n" + f"b,{scan},,,,,,,lines\n" + ",,,,,,,,\n",
            encoding="utf-8")
        stale = self.out / "report" / "pages" / "0009-gone.html"
        stale.parent.mkdir(parents=True)
        stale.write_text("from an earlier run", encoding="utf-8")

        index = write_report(self.out)

        self.assertEqual(index, self.out / "report" / "index.html")
        self.assertFalse(stale.exists(), "page views of pages no longer listed are removed")
        index_html = index.read_text(encoding="utf-8")
        self.assertEqual(re.findall(r'<tr data-page="([^"]*)"', index_html), ["a/x&amp;y", "b"],
                         "summary order, names escaped, the row without a page left out")
        views = sorted((self.out / "report" / "pages").glob("*.html"))
        self.assertEqual([view.name for view in views], ["0001-a_x_y.html", "0002-b.html"])

        damaged = views[0].read_text(encoding="utf-8")
        self.assertIn("page image not found: /nowhere/x.tif", damaged)
        data = page_data(damaged)
        self.assertEqual((data["image"], data["width"], data["height"]), (None, 900, 1200),
                         "without an image the page line gives the size")
        self.assertEqual([step["file"] for step in data["steps"]], ["1-lines.xml"],
                         "unreadable steps.json: the page files of the folder, without temp.xml")
        self.assertEqual((len(data["steps"][0]["zones"]), data["steps"][0]["skipped"]), (1, 1),
                         "a zone without height is counted, not drawn")
        zone = data["steps"][0]["zones"][0]
        self.assertEqual((zone["x"], zone["y"], zone["w"], zone["h"], zone["text"]),
                         (10, 20, 300, 40, "\u0627 & \u0628 </script>"))

        drawings = views[1].read_text(encoding="utf-8")
        self.assertEqual(re.findall(r'href="([^"]*)"', drawings.split('<table class="steps">')[1]),
                         ["../../pages/b/3-shrunk.bmp", "../../pages/b/logs/render-3-shrunk.log",
                          "../../pages/b/3-shrunk.page.xml", "../../pages/b/logs/pagexml-3-shrunk.log"],
                         "drawings and exports link their file and their own log")
        empty = page_data(drawings)
        self.assertEqual((empty["width"], empty["height"], empty["steps"]), (3200, 100, []),
                         "no page file to draw: a PAGE-XML export is none")
        self.assertRegex(empty["image"], r"^\.\./images/[0-9a-f]{16}\.jpg$")
        copy = self.out / "report" / empty["image"][3:]
        thumb = self.out / "report" / "thumbs" / copy.name
        self.assertIn(f'src="thumbs/{copy.name}"', index_html)
        with Image.open(copy) as screen, Image.open(thumb) as small:
            self.assertEqual((screen.size, small.size), ((1600, 50), (160, 5)))

        before = copy.stat().st_mtime_ns
        stale_copy = copy.with_name("0123456789abcdef.jpg")
        stale_copy.write_bytes(b"")
        (self.out / "summary.csv").write_text(HEADER + f"c,{scan},,,,,,,\n", encoding="utf-8")
        write_report(self.out)
        self.assertEqual(copy.stat().st_mtime_ns, before,
                         "a copy newer than its scan is reused, whichever page row now names the scan")
        self.assertEqual(sorted(p.name for p in (self.out / "report" / "images").iterdir()), [copy.name])
        self.assertEqual(sorted(p.name for p in (self.out / "report" / "pages").iterdir()), ["0001-c.html"])

    def test_summary_with_the_page_column_only(self):
        (self.out / "summary.csv").write_text("page\nsolo\n", encoding="utf-8")
        done = run_module(self.out)
        index = self.out / "report" / "index.html"
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, f"{index}\n", ""))
        index_html = index.read_text(encoding="utf-8")
        self.assertEqual(re.findall(r'<tr data-page="([^"]*)"', index_html), ["solo"])
        self.assertIn("not run", index_html)

    def test_folder_without_summary(self):
        with self.assertRaises(ReportError) as raised:
            write_report(self.out)
        message = f"{self.out}/summary.csv: no such file (is {self.out} the output folder of a corpus run?)"
        self.assertEqual(str(raised.exception), message)

        done = run_module(self.out)
        self.assertEqual((done.returncode, done.stdout, done.stderr), (1, "", f"zonebatch report: {message}\n"))

        (self.out / "summary.csv").write_text("name,image\nx,y\n", encoding="utf-8")
        with self.assertRaisesRegex(ReportError, "no header row with a 'page' column"):
            write_report(self.out)


if __name__ == "__main__":
    unittest.main()
