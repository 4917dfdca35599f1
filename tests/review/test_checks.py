#!/usr/bin/python3
"""Edit checks: PAWs and words counted as the aligning modes count them, the checks of an
edited zone, and the score figures of the page lists. With ZONEFORGE set, the counts are also
compared with -pawcc's own output on the bundled sample page."""

import os
import pathlib
import subprocess
import sys
import tempfile
import unittest
import unittest.mock

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "python"))

from zonebatch.report import pagefile, scores  # noqa: E402
from zonebatch.review import checks  # noqa: E402

BISM = "\u0628\u0633\u0645"          # bism: one PAW
ALLAH = "\u0627\u0644\u0644\u0647"   # alef | lam lam heh: two PAWs
ILM = "\u0627\u0644\u0639\u0644\u0645"  # alef | lam ain lam meem


class MarkPawsTest(unittest.TestCase):
    def test_cases(self):
        cases = [
            # (why, text, marked)
            ("a word of one PAW", BISM, BISM),
            ("alef joins nothing after it", ALLAH, "\u0627^\u0644\u0644\u0647"),
            ("the first line of the sample page",
             "\u0628\u0633\u0645 \u0627\u0644\u0644\u0647 \u0627\u0644\u0631\u062d\u0645\u0646 \u0627\u0644\u0631\u062d\u064a\u0645",
             "\u0628\u0633\u0645 \u0627^\u0644\u0644\u0647 \u0627^\u0644\u0631^\u062d\u0645\u0646 \u0627^\u0644\u0631^\u062d\u064a\u0645"),
            ("a tab is a space, and a run of spaces is one", BISM + "\t  " + BISM, BISM + " " + BISM),
            ("Latin text next to Arabic gets a space", "abc" + BISM, "abc " + BISM),
            ("no caret in front of a diacritic (dal, fatha, reh)", "\u062f\u064e\u0631", "\u062f\u064e\u0631"),
            ("Arabic-Indic digits join nothing", "\u0661\u0662", "\u0661^\u0662"),
            ("hamza joins nothing", "\u0621\u0628", "\u0621^\u0628"),
            ("separators at the ends go", " " + ALLAH + " \r\n", "\u0627^\u0644\u0644\u0647"),
            ("a space already between PAWs stays one space", "\u0627 \u0644\u0644\u0647", "\u0627 \u0644\u0644\u0647"),
        ]
        for why, text, marked in cases:
            with self.subTest(why):
                self.assertEqual(checks.mark_paws(text), marked)

    def test_counts(self):
        cases = [
            # (why, text, PAWs, words, woffsets)
            ("empty", "", 0, 0, []),
            ("one PAW", BISM, 1, 1, []),
            ("bism allah", BISM + " " + ALLAH, 3, 2, [0]),
            ("the -pawcc form of the same line: spaces between PAWs", BISM + " \u0627 \u0644\u0644\u0647", 3, 3, [0, 1]),
            ("three words", ILM + " " + BISM + " " + ALLAH, 5, 3, [1, 2]),
            ("spaces at the ends and doubled", "  " + BISM + "  " + BISM + " ", 2, 2, [0]),
        ]
        for why, text, paws, words, woffsets in cases:
            with self.subTest(why):
                self.assertEqual(checks.paw_count(text), paws)
                self.assertEqual(checks.word_count(text), words)
                self.assertEqual(checks.word_boundaries(text), woffsets)


class CheckZoneTest(unittest.TestCase):
    def test_cases(self):
        paw_text = BISM + " " + ALLAH  # three PAWs, two words
        cases = [
            # (why, zone, problems)
            ("PAW cuts that fit", checks.ZoneShape(100, [30, 60], [0], paw_text, checks.PAWS), []),
            ("a cut on the zone's left edge", checks.ZoneShape(100, [0, 60], [0], paw_text, checks.PAWS),
             ["cut 0 lies outside the zone (1..99)"]),
            ("a cut on the right edge", checks.ZoneShape(100, [30, 100], [0], paw_text, checks.PAWS),
             ["cut 100 lies outside the zone (1..99)"]),
            ("one PAW cut too few", checks.ZoneShape(100, [30], [], paw_text, checks.PAWS),
             ["1 cuts for 3 PAWs: the text needs 2"]),
            ("two cuts on one column", checks.ZoneShape(100, [30, 30], [0], paw_text, checks.PAWS),
             ["two cuts lie on the same column"]),
            ("a word boundary past the last cut", checks.ZoneShape(100, [30, 60], [2], paw_text, checks.PAWS),
             ["word boundary 2 names no cut (0..1)"]),
            ("a word boundary twice", checks.ZoneShape(100, [30, 60], [0, 0], paw_text, checks.PAWS),
             ["a word boundary is listed twice"]),
            ("word cuts that fit", checks.ZoneShape(100, [50], None, paw_text, checks.WORDS), []),
            ("word cuts: one too many", checks.ZoneShape(100, [30, 60], None, paw_text, checks.WORDS),
             ["2 cuts for 2 words: the text needs 1"]),
            ("an empty text needs no cut", checks.ZoneShape(100, [], [], "", checks.PAWS), []),
            ("cuts not counted: a word zone with PAW cuts", checks.ZoneShape(40, [20], None, paw_text, None), []),
            ("a zone of no width", checks.ZoneShape(0, [], None, "", None),
             ["the zone's width is 0: it must be 1 or more"]),
        ]
        for why, zone, problems in cases:
            with self.subTest(why):
                self.assertEqual(checks.check_zone(zone), problems)


class PageScoresTest(unittest.TestCase):
    """The figures the page lists show: the threshold, the lowest score and the zones below it."""

    def test_threshold(self):
        cases = [("", 0.4), ("0.3", 0.3), ("1", 1.0), ("x", 0.4), ("1.5", 0.4), ("-0.1", 0.4), ("nan", 0.4)]
        for value, expected in cases:
            with self.subTest(value=value):
                with unittest.mock.patch.dict(os.environ, {scores.THRESHOLD_VARIABLE: value}):
                    self.assertEqual(scores.threshold(), expected)

    def test_page_scores(self):
        zone = '<DL_ZONE yven_type="DL_TEXTLINEGT" id="None" col="1" row="1" width="9" height="9" {} > </DL_ZONE>\r\n'
        with tempfile.TemporaryDirectory() as work:
            folder = pathlib.Path(work)
            (folder / "4a.xml").write_text("".join(zone.format(s) for s in (
                'alignscore="0.62"', 'alignscore="0.49"', "", 'alignscore="0.5"')), encoding="utf-8")
            (folder / "4b.xml").write_text(zone.format('alignscore="0.31"'), encoding="utf-8")
            (folder / "3.xml").write_text(zone.format(""), encoding="utf-8")
            cases = [
                # (why, files, lowest, zones below 0.5)
                ("both cut files: 0.49 and 0.31 lie below, 0.5 does not", ["4a.xml", "4b.xml"], 0.31, 2),
                ("a file without scores", ["3.xml"], None, 0),
                ("a file that is missing counts as one without scores", ["4a.xml", "gone.xml"], 0.49, 1),
            ]
            for why, files, lowest, below in cases:
                with self.subTest(why):
                    self.assertEqual(scores.page_scores(folder, files, 0.5), scores.PageScores(lowest, below))


@unittest.skipUnless(os.environ.get("ZONEFORGE"), "needs the built zoneforge in ZONEFORGE")
class AgainstPawCcTest(unittest.TestCase):
    def test_sample_page(self):
        """Every zone -pawcc writes for the sample page has one cut per PAW boundary of the
        transcription line it was given, and the woffsets these checks compute."""
        zoneforge = os.environ["ZONEFORGE"]
        image, text = ROOT / "samples" / "sample.tif", ROOT / "samples" / "sample.txt"
        with tempfile.TemporaryDirectory() as work:
            for args in (["-textline", image, "1.xml"], ["-merge", text, "1.xml", "2.xml"],
                         ["-shrink", image, "2.xml", "3.xml"], ["-pawcc", image, "3.xml", "4.xml"]):
                subprocess.run([zoneforge, *map(str, args)], cwd=work, check=True, capture_output=True)
            lines = pagefile.read_page_file(pathlib.Path(work) / "3.xml").zones
            cut = pagefile.read_page_file(pathlib.Path(work) / "4.xml").zones
        self.assertEqual(len(cut), 4)
        for line, zone in zip(lines, cut):
            with self.subTest(line.text):
                self.assertEqual(len(zone.cuts), checks.paw_count(line.text) - 1)
                self.assertEqual(zone.word_breaks, checks.word_boundaries(line.text))
                self.assertEqual(checks.paw_count(zone.text), checks.paw_count(line.text))


if __name__ == "__main__":
    unittest.main()
