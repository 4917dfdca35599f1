"""Reading page files for display: zones with their boxes, cuts, texts and reading order.

Page files are read the way the C++ tools read them, one line at a time, never as XML: a
line whose `yven_type` is DL_PAGE gives the page size, a line whose `yven_type` is
DL_TEXTLINEGT is one zone, every other line is ignored. A damaged line costs that line only.
"""

from __future__ import annotations

import dataclasses
import html
import pathlib
import re

_ZONE_TYPE = "DL_TEXTLINEGT"
_PAGE_TYPE = "DL_PAGE"


def decode_page_bytes(data: bytes) -> str:
    """decode_page_bytes turns the bytes of a page or text file into text.

    The byte-order mark decides, as in the C++ reader:
      1. FF FE: UTF-16 little-endian; FE FF: UTF-16 big-endian; EF BB BF: UTF-8.
      2. EF BB followed by any other byte: Windows-1256 from the first byte on.
      3. No mark: UTF-8; malformed bytes become U+FFFD instead of failing.
    A UTF-16 file with an odd final byte loses that byte.
    """
    if data[:2] == b"\xff\xfe":
        body = data[2:]
        return body[: len(body) // 2 * 2].decode("utf-16-le", errors="replace")
    if data[:2] == b"\xfe\xff":
        body = data[2:]
        return body[: len(body) // 2 * 2].decode("utf-16-be", errors="replace")
    if data[:3] == b"\xef\xbb\xbf":
        return data[3:].decode("utf-8", errors="replace")
    if data[:2] == b"\xef\xbb":
        return data.decode("cp1256", errors="replace")
    return data.decode("utf-8", errors="replace")


def split_lines(text: str) -> list[str]:
    """split_lines splits at CR LF, a lone CR or a lone LF (and nothing else)."""
    return re.split(r"\r\n|\r|\n", text)


def attribute(line: str, name: str) -> str | None:
    """attribute returns the raw (still escaped) value of attribute `name` in `line`, or None.

    Unlike the C++ tools' plain-text search, the name must stand as a whole attribute name
    followed by `="`, so "offsets" never matches inside "woffsets" and "row" never matches
    inside a value. Notes:
      1. A value whose closing quote is missing runs to the end of the line.
      2. When the name occurs twice, the first occurrence wins, as in the C++ tools.
    """
    match = re.search(r'(?<![\w:.-])' + re.escape(name) + r'\s*=\s*"([^"]*)', line)
    return match.group(1) if match else None


def _int(value: str | None) -> int | None:
    """_int reads a leading decimal integer as scanf "%d" would; None when there is none."""
    if value is None:
        return None
    match = re.match(r"\s*([+-]?\d+)", value)
    return int(match.group(1)) if match else None


def _ints(value: str | None) -> list[int]:
    """_ints reads a list of integers separated by commas and/or blanks, stopping at the first
    token that does not start with a number; -1 is skipped, as the C++ list reader does."""
    result: list[int] = []
    for token in (value or "").replace(",", " ").split():
        number = _int(token)
        if number is None:
            break
        if number != -1:
            result.append(number)
    return result


def _score(value: str | None) -> float | None:
    """_score reads an alignment score; values outside 0..1 are clamped, text that is not a
    number reads as no score."""
    if value is None:
        return None
    try:
        number = float(value.strip())
    except ValueError:
        return None
    if number != number:  # NaN
        return None
    return min(1.0, max(0.0, number))


def _cut_scores(offsets: str | None, scores: str | None) -> list[float] | None:
    """_cut_scores reads `cutscores`, one confidence per `offsets` entry in written order, and
    returns them in the order of the ascending cuts; None without the attribute, with a value
    that is not a number from 0 to 1, or with a count that differs from the cuts'."""
    if scores is None:
        return None
    cuts = _ints(offsets)
    values: list[float] = []
    for text in scores.split(",") if scores else []:
        try:
            value = float(text)
        except ValueError:
            return None
        if not 0.0 <= value <= 1.0 or text != text.strip():
            return None
        values.append(value)
    if len(values) != len(cuts):
        return None
    return [value for _, value in sorted(zip(cuts, values), key=lambda pair: pair[0])]


@dataclasses.dataclass
class Zone:
    """Zone is one DL_TEXTLINEGT line of a page file, its values as the page file states them.

    `col`, `row`, `width`, `height` are None when missing or not numbers; `text` is the
    `contents` value with its XML entities decoded; `cuts` are the `offsets` columns relative to
    `col`, ascending; `cut_scores` their confidences in the same order (None without
    `cutscores`); `word_breaks` are the `woffsets` numbers (PAW boundaries in reading order
    that end a word); `next_id` is the `nextZoneID` value; `line` is the zone's line number in
    the file, counted from 1; `polygon` and `baseline` are the zone's outline and baseline
    points, empty when it has none.
    """

    line: int
    id: str | None
    col: int | None
    row: int | None
    width: int | None
    height: int | None
    text: str
    cuts: list[int]
    word_breaks: list[int]
    next_id: str | None
    status: str | None
    score: float | None
    polygon: list[tuple[int, int]] = dataclasses.field(default_factory=list)
    baseline: list[tuple[int, int]] = dataclasses.field(default_factory=list)
    cut_scores: list[float] | None = None

    @property
    def has_box(self) -> bool:
        """has_box is true when the zone has all four numbers and a non-negative size."""
        return None not in (self.col, self.row, self.width, self.height) and \
            self.width >= 0 and self.height >= 0  # type: ignore[operator]


@dataclasses.dataclass
class PageFile:
    """PageFile holds the zones of one page file in file order and the page size of its
    DL_PAGE line (None when it has none); a later page line overrides an earlier one."""

    width: int | None
    height: int | None
    zones: list[Zone]


_POINTS = re.compile(r"\d+,\d+(?: \d+,\d+)*")


def _points(value: str | None, least: int) -> list[tuple[int, int]]:
    """_points reads a points value ("x1,y1 x2,y2 ..."); anything but that exact syntax, or fewer
    than `least` points, reads as no points (the C++ reader also refuses crossing outlines and
    far points, with a message; the report draws what it can)."""
    if value is None or not _POINTS.fullmatch(value):
        return []
    points = [(int(x), int(y)) for x, y in (p.split(",") for p in value.split(" "))]
    return points if len(points) >= least else []


def _zone_id(value: str | None) -> str | None:
    """_zone_id gives None for a missing id, the empty id and the placeholder "None"."""
    if value is None:
        return None
    value = value.strip()
    return None if value in ("", "None") else value


def parse_page_text(text: str) -> PageFile:
    """parse_page_text reads the page size and the zones out of the text of a page file."""
    page = PageFile(width=None, height=None, zones=[])
    for number, line in enumerate(split_lines(text), start=1):
        kind = attribute(line, "yven_type")
        if kind == _PAGE_TYPE:
            page.width = _int(attribute(line, "width"))
            page.height = _int(attribute(line, "height"))
        elif kind == _ZONE_TYPE:
            page.zones.append(Zone(
                line=number,
                id=_zone_id(attribute(line, "id")),
                col=_int(attribute(line, "col")),
                row=_int(attribute(line, "row")),
                width=_int(attribute(line, "width")),
                height=_int(attribute(line, "height")),
                text=html.unescape(attribute(line, "contents") or ""),
                cuts=sorted(_ints(attribute(line, "offsets"))),
                word_breaks=_ints(attribute(line, "woffsets")),
                next_id=_zone_id(attribute(line, "nextZoneID")),
                status=attribute(line, "status"),
                score=_score(attribute(line, "alignscore")),
                polygon=_points(attribute(line, "polygon"), 3),
                baseline=_points(attribute(line, "baseline"), 2),
                cut_scores=_cut_scores(attribute(line, "offsets"), attribute(line, "cutscores")),
            ))
    return page


def read_page_file(path: pathlib.Path) -> PageFile:
    """read_page_file reads a page file from disk (any of the encodings of decode_page_bytes)."""
    return parse_page_text(decode_page_bytes(path.read_bytes()))


def reading_order(zones: list[Zone]) -> list[int]:
    """reading_order returns the indexes (into `zones`) of the zones along the nextZoneID chain.

    The chain starts at the first zone in file order that has an id, names a successor and is
    named by no other zone; it follows nextZoneID to a zone with that id (the first such zone in
    file order) and ends at a zone without a successor, at an id that no zone has, or where it
    would visit a zone a second time (a cycle). Pages without such a start (no reading order,
    or one cycle through every zone) give the empty list.
    """
    by_id: dict[str, int] = {}
    for index, zone in enumerate(zones):
        if zone.id is not None:
            by_id.setdefault(zone.id, index)
    named = {zone.next_id for zone in zones if zone.next_id is not None}
    start = next((index for index, zone in enumerate(zones)
                  if zone.id is not None and zone.next_id is not None and zone.id not in named),
                 None)
    order: list[int] = []
    seen: set[int] = set()
    current = start
    while current is not None and current not in seen:
        order.append(current)
        seen.add(current)
        next_id = zones[current].next_id
        current = by_id.get(next_id) if next_id is not None else None
    return order
