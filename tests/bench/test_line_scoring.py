"""bench/line_scoring.py: the contest definitions on pages whose answers are worked out by hand."""

from __future__ import annotations

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
from line_scoring import line_ink, read_page_file_lines, score_sets  # noqa: E402


def rect(left: int, top: int, right: int, bottom: int) -> list[tuple[int, int]]:
    return [(left, top), (right, top), (right, bottom), (left, bottom)]


# A 40 x 20 page with two lines of ink: rows 2..5 and rows 12..15, columns 2..37 (144 pixels
# each). The true outlines hold rows 0..8 and 10..18, outline included.
INK = np.zeros((20, 40), dtype=bool)
INK[2:6, 2:38] = True
INK[12:16, 2:38] = True
LINE_A = rect(0, 0, 39, 8)
LINE_B = rect(0, 10, 39, 18)


class ScoreSetsTest(unittest.TestCase):
    def test_known_answers(self) -> None:
        cases = [
            # why, truth, found, (hits, line IU, pixel IU)
            ("truth against itself", [LINE_A, LINE_B], [LINE_A, LINE_B], (2, 1.0, 1.0)),
            # one found line of 288 pixels shares 144 with each true line: precision 0.5
            ("two lines merged", [LINE_A, LINE_B], [rect(0, 0, 39, 18)], (0, 0.0, 144 / 432)),
            # columns 2..19 and 20..37: 72 pixels each, recall 0.5
            ("one line split in two", [LINE_A], [rect(0, 0, 19, 8), rect(20, 0, 39, 8)],
             (0, 0.0, 72 / 216)),
            ("shift of two rows keeps every pixel", [LINE_A, LINE_B],
             [rect(0, 2, 39, 10), rect(0, 12, 39, 20)], (2, 1.0, 1.0)),
            # rows 4..12: two rows of A (72) and one of B (36): precision 0.67, recall 0.5
            ("shift of four rows loses half the line", [LINE_A], [rect(0, 4, 39, 12)],
             (0, 0.0, 72 / 180)),
            ("nothing found", [LINE_A, LINE_B], [], (0, 0.0, 0.0)),
        ]
        for why, truth, found, (hits, line_iu, pixel_iu) in cases:
            with self.subTest(why):
                score = score_sets([line_ink(INK, p) for p in truth],
                                   [line_ink(INK, p) for p in found])
                self.assertEqual(score.hits, hits)
                self.assertAlmostEqual(score.line_iu, line_iu)
                self.assertAlmostEqual(score.pixel_iu, pixel_iu)

    def test_page_file_lines_take_the_polygon_else_the_rectangle(self) -> None:
        text = ('\ufeff<YVEN>\r\n<DL_ZONE yven_type="DL_TEXTLINEGT" id="None" col="1" row="2" '
                'width="8" height="3" polygon="1,2 9,2 9,5 1,5" baseline="9,4 1,4" offsets="" '
                'contents="" segmentation="word" > </DL_ZONE>\r\n'
                '<DL_ZONE yven_type="DL_TEXTLINEGT" id="None" col="3" row="10" width="4" '
                'height="2" offsets="" contents="" segmentation="word" > </DL_ZONE>\r\n</YVEN>')
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "page.xml"
            path.write_text(text, encoding="utf-8")
            self.assertEqual(read_page_file_lines(path),
                             [[(1, 2), (9, 2), (9, 5), (1, 5)],
                              [(3, 10), (7, 10), (7, 12), (3, 12)]])


class LineQualityToolTest(unittest.TestCase):
    def test_a_set_that_matches_no_page_is_refused(self) -> None:
        # Scored as empty it would print line IU 1.000, a perfect page.
        tool = Path(__file__).resolve().parents[2] / "bench" / "line_quality.py"
        with tempfile.TemporaryDirectory() as folder:
            run = subprocess.run([sys.executable, str(tool), "--modes", "lines",
                                  "--zoneforge", "/nonexistent",
                                  "--set", "none", f"{folder}/*.png"],
                                 capture_output=True, text=True)
        self.assertEqual(run.returncode, 2)
        self.assertEqual(run.stderr, f"line_quality.py: set 'none': no page with its truth "
                                     f"beside it matches '{folder}/*.png'\n")
        self.assertNotIn("1.000", run.stdout)


if __name__ == "__main__":
    unittest.main()
