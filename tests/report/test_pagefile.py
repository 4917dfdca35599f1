#!/usr/bin/python3
"""Reading page files for the report: encodings, line ends, damaged lines, reading order."""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "python"))

from zonebatch.report import pagefile  # noqa: E402

ALIF, BA = "\u0627", "\u0628"
ZONE = ('<DL_ZONE yven_type="DL_TEXTLINEGT" id="{id}" segmentation="word" col="10" row="20" '
        'width="300" height="40" offsets="50,120" contents="{text}" woffsets="0 " > </DL_ZONE>')


class DecodeTest(unittest.TestCase):
    def test_byte_order_marks(self):
        text = "<a>\r\n" + ALIF + BA
        cases = [
            (b"\xef\xbb\xbf" + text.encode("utf-8"), text, "UTF-8 with its mark"),
            (b"\xff\xfe" + text.encode("utf-16-le"), text, "UTF-16 little-endian"),
            (b"\xfe\xff" + text.encode("utf-16-be"), text, "UTF-16 big-endian"),
            (b"\xff\xfe" + text.encode("utf-16-le") + b"\x41", text, "odd final byte dropped"),
            (text.encode("utf-8"), text, "no mark: UTF-8"),
            (b"a\xffb", "a\ufffdb", "no mark, malformed UTF-8: replaced, not an error"),
            (b"\xef\xbbA\xc7", "\u00ef\u00bbA" + ALIF, "EF BB without BF: Windows-1256 from byte 0"),
            (b"", "", "empty file"),
        ]
        for data, expected, why in cases:
            with self.subTest(why):
                self.assertEqual(pagefile.decode_page_bytes(data), expected)

    def test_line_ends(self):
        self.assertEqual(pagefile.split_lines("a\r\nb\rc\nd\n\ne"), ["a", "b", "c", "d", "", "e"])


class AttributeTest(unittest.TestCase):
    def test_lookup(self):
        line = '<DL_ZONE arrow="3" row="5" woffsets="1 2 " offsets="7,9" contents="x&amp;y" broken="ab'
        cases = [
            ("row", "5", "a name inside a longer name does not match"),
            ("offsets", "7,9", "woffsets does not shadow offsets"),
            ("woffsets", "1 2 ", "woffsets itself"),
            ("contents", "x&amp;y", "values stay escaped"),
            ("broken", "ab", "a missing closing quote runs to the end of the line"),
            ("col", None, "absent"),
        ]
        for name, expected, why in cases:
            with self.subTest(why):
                self.assertEqual(pagefile.attribute(line, name), expected)


class ParseTest(unittest.TestCase):
    def test_zones_and_page_size(self):
        text = "\r\n".join([
            '<?xml version="1.0" encoding="UTF-8"?>',
            '<DL_PAGE yven_type="DL_PAGE" src="p.tif" width="2480" height="3508">',
            ZONE.format(id="None", text=ALIF + " " + BA + " &quot;q&quot;"),
            '<DL_ZONE yven_type="DL_TEXTLINEGT" id="7" col="5" row="6" width="x" height="8" '
            'offsets="" contents="" nextZoneID="8" alignscore="1.7" > </DL_ZONE>',
            '<DL_ZONE yven_type="DL_TEXTLINEGT" id="8" col="1" row="2" width="3" height="4" alignscore="0.25"',
            '<DL_ZONE yven_type="DL_OTHER" col="1" row="2" width="3" height="4" />',
            "</DL_PAGE>", "",
        ])
        page = pagefile.parse_page_text(text)
        self.assertEqual((page.width, page.height), (2480, 3508))
        self.assertEqual(len(page.zones), 3, "the DL_OTHER line is not a zone")
        first, second, third = page.zones
        self.assertEqual((first.line, first.id, first.col, first.row, first.width, first.height),
                         (3, None, 10, 20, 300, 40))
        self.assertEqual(first.text, ALIF + " " + BA + ' "q"')
        self.assertEqual((first.cuts, first.word_breaks, first.next_id, first.score),
                         ([50, 120], [0], None, None))
        self.assertTrue(first.has_box)
        self.assertEqual((second.id, second.width, second.next_id, second.score), ("7", None, "8", 1.0),
                         "width not a number reads as missing; a score above 1 is clamped")
        self.assertFalse(second.has_box)
        self.assertEqual((third.id, third.height, third.score), ("8", 4, 0.25),
                         "a line cut off before its end still gives what it holds")

    def test_cut_scores_follow_their_cuts(self):
        cases = [
            ('offsets="120,50" cutscores="0.9,0.3"', [50, 120], [0.3, 0.9], "written order paired"),
            ('offsets="50,120"', [50, 120], None, "an older file without cutscores"),
            ('offsets="50,120" cutscores="0.3"', [50, 120], None, "one value short"),
            ('offsets="50,120" cutscores="0.3,1.2"', [50, 120], None, "above 1"),
            ('offsets="50,120" cutscores="0.3, 0.9"', [50, 120], None, "a blank in the list"),
            ('offsets="" cutscores=""', [], [], "no cut"),
        ]
        for attributes, cuts, scores, why in cases:
            with self.subTest(why):
                line = f'<DL_ZONE yven_type="DL_TEXTLINEGT" col="1" row="2" width="3" height="4" {attributes} >'
                zone = pagefile.parse_page_text(line).zones[0]
                self.assertEqual((zone.cuts, zone.cut_scores), (cuts, scores))

    def test_reading_order(self):
        def zones(*links):
            return [pagefile.Zone(line=i, id=zid, col=0, row=0, width=1, height=1, text="", cuts=[],
                                  word_breaks=[], next_id=nxt, status=None, score=None)
                    for i, (zid, nxt) in enumerate(links)]

        cases = [
            ([("3", None), ("1", "2"), ("2", "3")], [1, 2, 0], "follows the chain, not the file order"),
            ([("1", "2"), ("2", "1")], [], "a cycle through every zone has no start"),
            ([("1", "2"), ("2", "3"), ("3", "2")], [0, 1, 2], "a cycle after the start stops there"),
            ([("1", "2"), ("2", "9")], [0, 1], "an id no zone has ends the chain"),
            ([(None, None), (None, None)], [], "no ids, no order"),
            ([("1", "2"), ("2", None), ("5", "6"), ("6", None)], [0, 1], "two chains: the first"),
        ]
        for links, expected, why in cases:
            with self.subTest(why):
                self.assertEqual(pagefile.reading_order(zones(*links)), expected)


if __name__ == "__main__":
    unittest.main()
