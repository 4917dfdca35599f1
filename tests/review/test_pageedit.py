#!/usr/bin/python3
"""Page-file edits made in place: the bytes after each edit, and edits that are refused."""

import pathlib
import sys
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "python"))

from zonebatch.review import checks, edits, pageedit  # noqa: E402

HEAD = ('\ufeff<?xml version="1.0" encoding="UTF-8"?>\r\n'
        '<DL_PAGE yven_type="DL_PAGE" src="p.tif" pageID="1" width="600" height="400">\r\n')
Z1 = ('<DL_ZONE yven_type="DL_TEXTLINEGT" id="1" segmentation="word" col="300" row="50" width="100" '
      'height="40" contents="\u0628\u0633\u0645 \u0627 \u0644\u0644\u0647" offsets="30,60" woffsets="0 " '
      'alignscore="0.41" extra="kept" nextZoneID="2"> </DL_ZONE>\r\n')
Z2 = ('<DL_ZONE yven_type="DL_TEXTLINEGT" id="2" segmentation="word" col="100" row="50" width="80" '
      'height="40" contents="a &amp; b" offsets="" nextZoneID="None"> </DL_ZONE>\r\n')
TAIL = '</DL_PAGE>\r\n'
PAGE = HEAD + Z1 + Z2 + TAIL


def page_bytes(text: str) -> bytes:
    return text.replace("\ufeff", "").encode("utf-8").join([b"\xef\xbb\xbf", b""]) if text.startswith("\ufeff") else text.encode("utf-8")


class ApplyTest(unittest.TestCase):
    def test_edits(self):
        cases = [
            # (why, edits, the page expected)
            ("cuts moved; woffsets rewritten in its own form",
             [{"op": "cuts", "zone": 0, "offsets": [62, 25], "woffsets": [1]}],
             HEAD + Z1.replace('offsets="30,60" woffsets="0 "', 'offsets="25,62" woffsets="1 "') + Z2 + TAIL),
            ("text escaped as the C++ writers do",
             [{"op": "text", "zone": 1, "text": "<a> & \"b\" 'c'"}],
             HEAD + Z1 + Z2.replace('contents="a &amp; b"', 'contents="&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos;"') + TAIL),
            ("a box",
             [{"op": "box", "zone": 1, "col": 90, "row": 48, "width": 95, "height": 44}],
             HEAD + Z1 + Z2.replace('col="100" row="50" width="80" height="40"', 'col="90" row="48" width="95" height="44"') + TAIL),
            ("the reading order reversed",
             [{"op": "order", "ids": ["2", "1"]}],
             HEAD + Z1.replace('nextZoneID="2"', 'nextZoneID="None"') + Z2.replace('nextZoneID="None"', 'nextZoneID="1"') + TAIL),
            ("accept changes nothing", [{"op": "accept", "zone": 1}], PAGE),
            ("split at 40: the right piece keeps the id and leads to the new left one",
             [{"op": "split", "zone": 0, "at": 40, "right": "R", "left": "L"}],
             HEAD
             + Z1.replace('col="300"', 'col="340"').replace('width="100"', 'width="60"')
                 .replace('contents="\u0628\u0633\u0645 \u0627 \u0644\u0644\u0647" offsets="30,60" woffsets="0 "',
                          'contents="R" offsets="20" woffsets=""').replace('nextZoneID="2"', 'nextZoneID="3"')
             + Z1.replace('id="1"', 'id="3"').replace('width="100"', 'width="40"')
                 .replace('contents="\u0628\u0633\u0645 \u0627 \u0644\u0644\u0647" offsets="30,60" woffsets="0 "',
                          'contents="L" offsets="30" woffsets=""')
             + Z2 + TAIL),
            ("merge: one box, both cuts, the successor of the second",
             [{"op": "merge", "zone": 0, "with": 1, "text": "T"}],
             HEAD + Z1.replace('col="300"', 'col="100"').replace('width="100"', 'width="300"')
                 .replace('contents="\u0628\u0633\u0645 \u0627 \u0644\u0644\u0647" offsets="30,60" woffsets="0 "',
                          'contents="T" offsets="230,260" woffsets=""').replace('nextZoneID="2"', 'nextZoneID="None"')
             + TAIL),
        ]
        for why, ops, expected in cases:
            with self.subTest(why):
                data, problems, _ = edits.apply_edits(page_bytes(PAGE), ops)
                self.assertEqual(problems, [])
                self.assertEqual(data, page_bytes(expected))

    def test_missing_attribute_goes_after_the_last_quote(self):
        data, _, _ = edits.apply_edits(page_bytes(PAGE), [{"op": "cuts", "zone": 1, "offsets": [40], "woffsets": []}])
        self.assertEqual(data, page_bytes(HEAD + Z1 + Z2.replace('offsets=""', 'offsets="40"')
                                          .replace('nextZoneID="None">', 'nextZoneID="None" woffsets="">') + TAIL))

    def test_lf_file_without_mark_keeps_its_form(self):
        text = PAGE.replace("\ufeff", "").replace("\r\n", "\n")
        data, _, _ = edits.apply_edits(text.encode("utf-8"), [{"op": "text", "zone": 1, "text": "x"}])
        self.assertEqual(data, text.replace('contents="a &amp; b"', 'contents="x"').encode("utf-8"))

    def test_refused(self):
        cases = [
            # (why, edits, problems)
            ("a cut outside the zone", [{"op": "cuts", "zone": 0, "offsets": [30, 100]}],
             ["zone 1: cut 100 lies outside the zone (1..99)"]),
            ("a cut too few for the PAWs", [{"op": "cuts", "zone": 0, "offsets": [30], "woffsets": []}],
             ["zone 1: 1 cuts for 3 PAWs: the text needs 2"]),
            ("a text with one PAW more than the cuts", [{"op": "text", "zone": 0, "text": "\u0628\u0633\u0645 \u0627\u0644\u0644\u0647 \u0628"}],
             ["zone 1: 2 cuts for 4 PAWs: the text needs 3"]),
            ("no such zone", [{"op": "text", "zone": 5, "text": "x"}],
             ["edit 1 (text): there is no zone 5 (the page has 2)"]),
            ("an unknown edit", [{"op": "paint", "zone": 0}], ["edit 1 (paint): unknown edit 'paint'"]),
            ("a polygon on a zone without one", [{"op": "polygon", "zone": 0, "points": [[1, 2], [3, 4], [5, 6]]}],
             ["edit 1 (polygon): zone 0 has no polygon"]),
            ("a reading order naming a zone twice", [{"op": "order", "ids": ["1", "1"]}],
             ["edit 1 (order): the reading order names a zone twice"]),
            ("a split outside the zone", [{"op": "split", "zone": 1, "at": 80, "right": "", "left": ""}],
             ["edit 1 (split): a split at column 80 lies outside the zone (1..79)"]),
            ("a zone left with no height", [{"op": "box", "zone": 0, "col": 1, "row": 1, "width": 100, "height": 0}],
             ["zone 1: the zone's height is 0: it must be 1 or more"]),
        ]
        for why, ops, problems in cases:
            with self.subTest(why):
                self.assertEqual(edits.apply_edits(page_bytes(PAGE), ops, checks.PAWS)[1], problems)

    def test_polygon(self):
        text = PAGE.replace('extra="kept"', 'polygon="300,50 400,50 400,90 300,90"')
        data, problems, _ = edits.apply_edits(page_bytes(text), [{"op": "polygon", "zone": 0, "points": [[301, 49], [400, 50], [399, 91]]}])
        self.assertEqual(problems, [])
        self.assertEqual(data, page_bytes(text.replace('polygon="300,50 400,50 400,90 300,90"', 'polygon="301,49 400,50 399,91"')))

    def test_utf16_refused(self):
        with self.assertRaisesRegex(pageedit.EditError, "only UTF-8 page files can be edited"):
            pageedit.PageLines("\ufeffx".encode("utf-16"))


if __name__ == "__main__":
    unittest.main()
