"""Edit operations on a page file, done on its lines in place.

A page file is edited as the C++ tools edit it: line by line, never as XML. Only the lines of
the zones an operation names change, and in them only the attributes it sets; every other byte
of the file (the byte-order mark, the line ends, other zones, unknown attributes) stays as it
was. Zones are named by their index among the file's DL_TEXTLINEGT lines, counted from 0, in
the file as it stands after the operations before.
"""

from __future__ import annotations

import html
import re
from typing import Any

from zonebatch.report import pagefile

_BOM = b"\xef\xbb\xbf"
_LINE = re.compile(rb"[^\r\n]*(?:\r\n|\r|\n|$)")


class EditError(ValueError):
    """EditError is an operation that cannot apply to the page as it stands; its message says
    why, for the reviewer."""


def escape_xml(text: str) -> str:
    """escape_xml escapes &, <, >, " and ' in that order, as the C++ writers do."""
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("'", "&apos;"))


def join_ints(values: list[int]) -> str:
    """join_ints writes the `offsets` form: decimal numbers joined by "," with no blanks."""
    return ",".join(str(v) for v in values)


def boundary_list(values: list[int]) -> str:
    """boundary_list writes the `woffsets` form: each number followed by one blank."""
    return "".join(f"{v} " for v in values)


def polygon_text(points: list[list[int]]) -> str:
    """polygon_text writes points as "x1,y1 x2,y2 ..."."""
    return " ".join(f"{int(x)},{int(y)}" for x, y in points)


def parse_polygon(value: str | None) -> list[list[int]]:
    """parse_polygon reads "x1,y1 x2,y2 ..."; a pair that is not two integers ends the list."""
    points = []
    for pair in (value or "").split():
        match = re.fullmatch(r"(-?\d+),(-?\d+)", pair)
        if not match:
            break
        points.append([int(match.group(1)), int(match.group(2))])
    return points


def _value_span(line: str, name: str) -> tuple[int, int] | None:
    """_value_span gives the span of the value of attribute `name` (whole name, as
    pagefile.attribute finds it); a value without its closing quote runs to the line's end."""
    match = re.search(r'(?<![\w:.-])' + re.escape(name) + r'\s*=\s*"([^"]*)', line)
    return match.span(1) if match else None


def set_attribute(line: str, name: str, value: str) -> str:
    """set_attribute replaces the value of `name` in `line`, keeping every other character; a
    missing attribute is inserted as ` name="value"` right after the line's last double quote
    (before the closing bracket of a zone line). A line without any double quote is refused."""
    span = _value_span(line, name)
    if span is not None:
        return line[:span[0]] + value + line[span[1]:]
    last = line.rfind('"')
    if last < 0:
        raise EditError(f"the zone line has no attribute to place {name} after")
    return line[:last + 1] + f' {name}="{value}"' + line[last + 1:]


class PageLines:
    """PageLines is a page file split into lines, each with its own line end, so that joining
    them gives the file back byte for byte. Only UTF-8 page files (with or without a byte-order
    mark) can be edited."""

    def __init__(self, data: bytes):
        self.bom = data.startswith(_BOM)
        body = data[3:] if self.bom else data
        try:
            body.decode("utf-8")
        except UnicodeDecodeError:
            raise EditError("only UTF-8 page files can be edited")
        self.lines: list[tuple[str, bytes]] = []  # (text without its end, the end's bytes)
        self._zones: tuple[int, list[int]] | None = None
        for match in _LINE.finditer(body):
            raw = match.group(0)
            if not raw:
                continue
            text = raw.rstrip(b"\r\n")
            self.lines.append((text.decode("utf-8"), raw[len(text):]))

    def to_bytes(self) -> bytes:
        return (_BOM if self.bom else b"") + b"".join(t.encode("utf-8") + end for t, end in self.lines)

    def zone_lines(self) -> list[int]:
        """zone_lines gives the indexes into `lines` of the zone lines, in file order. It is
        found again whenever the number of lines changed (a split or a merge); setting an
        attribute never makes a line a zone line or stops it being one."""
        if self._zones is None or self._zones[0] != len(self.lines):
            self._zones = (len(self.lines), [i for i, (text, _) in enumerate(self.lines)
                                             if pagefile.attribute(text, "yven_type") == "DL_TEXTLINEGT"])
        return self._zones[1]

    def zone(self, index: int) -> int:
        """zone gives the line index of zone `index`; EditError when there is no such zone."""
        zones = self.zone_lines()
        if not isinstance(index, int) or not 0 <= index < len(zones):
            raise EditError(f"there is no zone {index} (the page has {len(zones)})")
        return zones[index]

    def get(self, index: int, name: str) -> str | None:
        return pagefile.attribute(self.lines[self.zone(index)][0], name)

    def set(self, index: int, name: str, value: str) -> None:
        at = self.zone(index)
        text, end = self.lines[at]
        self.lines[at] = (set_attribute(text, name, value), end)

    def number(self, index: int, name: str) -> int:
        value = pagefile._int(self.get(index, name))
        if value is None:
            raise EditError(f"zone {index} has no number in {name}")
        return value


def _cuts(page: PageLines, index: int) -> list[int]:
    return sorted(pagefile._ints(page.get(index, "offsets")))


def _ids(page: PageLines) -> list[str | None]:
    return [pagefile._zone_id(page.get(k, "id")) for k in range(len(page.zone_lines()))]


def _new_id(page: PageLines, beside: str | None) -> str:
    """_new_id gives an id no zone has: one more than the largest numeric id, else `beside`
    with a letter added."""
    ids = {i for i in _ids(page) if i is not None}
    numbers = [int(i) for i in ids if i.isdigit()]
    if numbers:
        return str(max(numbers) + 1)
    base = beside or "zone"
    suffix = 1
    while f"{base}-{suffix}" in ids:
        suffix += 1
    return f"{base}-{suffix}"


def _split(page: PageLines, index: int, at: int, right_text: str, left_text: str) -> None:
    """_split cuts zone `index` at column `at` (relative to its left edge) into a right piece,
    read first, which keeps the zone's id, and a left piece on the next line with a new id; the
    reading order runs right piece -> left piece -> the zone's old successor."""
    col, width = page.number(index, "col"), page.number(index, "width")
    if not 0 < at < width:
        raise EditError(f"a split at column {at} lies outside the zone (1..{width - 1})")
    cuts = _cuts(page, index)
    old_next = page.get(index, "nextZoneID")
    line_at = page.zone(index)
    text, end = page.lines[line_at]
    page.lines.insert(line_at + 1, (text, end))
    page._zones = None
    new_id = _new_id(page, pagefile._zone_id(page.get(index, "id")))
    page.set(index, "col", str(col + at))
    page.set(index, "width", str(width - at))
    page.set(index, "contents", escape_xml(right_text))
    left = index + 1
    page.set(left, "width", str(at))
    page.set(left, "contents", escape_xml(left_text))
    if page.get(index, "offsets") is not None:
        page.set(index, "offsets", join_ints([c - at for c in cuts if c > at]))
        page.set(left, "offsets", join_ints([c for c in cuts if c < at]))
    if page.get(index, "woffsets") is not None:
        page.set(index, "woffsets", "")
        page.set(left, "woffsets", "")
    if pagefile._zone_id(page.get(index, "id")) is not None:
        page.set(left, "id", new_id)
        page.set(index, "nextZoneID", new_id)
        page.set(left, "nextZoneID", old_next if old_next is not None else "None")


def _merge(page: PageLines, first: int, second: int, text: str) -> None:
    """_merge joins zone `second` into zone `first`: the box of both, their cuts, the text given;
    `first` keeps its id, takes the successor of `second` when `second` followed it, and every
    zone that named `second` as its successor names `first` instead. `second`'s line goes."""
    if first == second:
        raise EditError("a zone cannot be merged with itself")
    boxes = []
    for k in (first, second):
        boxes.append([page.number(k, n) for n in ("col", "row", "width", "height")])
    left = min(b[0] for b in boxes)
    top = min(b[1] for b in boxes)
    right = max(b[0] + b[2] for b in boxes)
    bottom = max(b[1] + b[3] for b in boxes)
    cuts = sorted({c + b[0] - left for k, b in zip((first, second), boxes) for c in _cuts(page, k)})
    first_id = pagefile._zone_id(page.get(first, "id"))
    second_id = pagefile._zone_id(page.get(second, "id"))
    second_next = page.get(second, "nextZoneID")
    first_next = pagefile._zone_id(page.get(first, "nextZoneID"))
    for name, value in (("col", left), ("row", top), ("width", right - left), ("height", bottom - top)):
        page.set(first, name, str(value))
    page.set(first, "contents", escape_xml(text))
    if page.get(first, "offsets") is not None:
        page.set(first, "offsets", join_ints(cuts))
    if page.get(first, "woffsets") is not None:
        page.set(first, "woffsets", "")
    if second_id is not None and first_id is not None:
        if first_next == second_id:
            page.set(first, "nextZoneID", second_next if second_next is not None else "None")
        for k in range(len(page.zone_lines())):
            if k != first and pagefile._zone_id(page.get(k, "nextZoneID")) == second_id:
                page.set(k, "nextZoneID", first_id)
    del page.lines[page.zone(second)]
    page._zones = None


def _order(page: PageLines, ids: list[str]) -> None:
    """_order sets the reading order to `ids`, each zone naming the next, the last "None" (or
    still no nextZoneID when it has none)."""
    have = _ids(page)
    if len(set(ids)) != len(ids):
        raise EditError("the reading order names a zone twice")
    for zone_id in ids:
        if zone_id not in have:
            raise EditError(f"the reading order names zone {zone_id}, which the page does not have")
    for position, zone_id in enumerate(ids):
        zone = have.index(zone_id)
        if position + 1 < len(ids):
            page.set(zone, "nextZoneID", ids[position + 1])
        elif page.get(zone, "nextZoneID") is not None:  # a last zone without the attribute keeps none
            page.set(zone, "nextZoneID", "None")


def _ints_of(op: dict[str, Any], key: str) -> list[int]:
    values = op.get(key)
    if not isinstance(values, list) or not all(isinstance(v, int) and not isinstance(v, bool) for v in values):
        raise EditError(f"{op.get('op')}: {key} must be a list of integers")
    return values


def apply_op(page: PageLines, op: dict[str, Any]) -> list[int]:
    """apply_op applies one edit to `page` and returns the zones it changed (their indexes after
    the edit). The edits, by their "op":
      cuts     {zone, offsets, woffsets?}   cuts relative to the zone's col; woffsets as written
      text     {zone, text}                 the contents, escaped here
      box      {zone, col, row, width, height}
      polygon  {zone, points: [[x, y], ...]}
      split    {zone, at, right, left}      at: column relative to col; the two texts
      merge    {zone, with, text}
      order    {ids: [...]}                 the whole reading order
      accept   {zone}                       no change to the file
    Raises EditError for an unknown edit or one that names a missing zone."""
    kind = op.get("op")
    zone = op.get("zone")
    if kind == "order":
        ids = op.get("ids")
        if not isinstance(ids, list) or not all(isinstance(i, str) for i in ids):
            raise EditError("order: ids must be a list of zone ids")
        _order(page, ids)
        return []
    page.zone(zone)  # type: ignore[arg-type]
    if kind == "cuts":
        page.set(zone, "offsets", join_ints(sorted(_ints_of(op, "offsets"))))
        if op.get("woffsets") is not None:
            page.set(zone, "woffsets", boundary_list(_ints_of(op, "woffsets")))
    elif kind == "text":
        if not isinstance(op.get("text"), str):
            raise EditError("text: the text must be a string")
        page.set(zone, "contents", escape_xml(op["text"]))
    elif kind == "box":
        for name in ("col", "row", "width", "height"):
            value = op.get(name)
            if not isinstance(value, int) or isinstance(value, bool):
                raise EditError(f"box: {name} must be an integer")
            page.set(zone, name, str(value))
    elif kind == "polygon":
        points = op.get("points")
        if not isinstance(points, list) or len(points) < 3 or not all(
                isinstance(p, list) and len(p) == 2 and all(isinstance(v, int) for v in p) for p in points):
            raise EditError("polygon: points must be three or more [x, y] pairs of integers")
        if page.get(zone, "polygon") is None:
            raise EditError(f"zone {zone} has no polygon")
        page.set(zone, "polygon", polygon_text(points))
    elif kind == "split":
        if not isinstance(op.get("at"), int) or not all(isinstance(op.get(k), str) for k in ("right", "left")):
            raise EditError("split: needs the column `at` and the texts `right` and `left`")
        _split(page, zone, op["at"], op["right"], op["left"])
        return [zone, zone + 1]
    elif kind == "merge":
        other = op.get("with")
        page.zone(other)  # type: ignore[arg-type]
        if not isinstance(op.get("text"), str):
            raise EditError("merge: the text must be a string")
        _merge(page, zone, other, op["text"])
        return [zone if zone < other else zone - 1]
    elif kind == "accept":
        return []
    else:
        raise EditError(f"unknown edit {kind!r}")
    return [zone]


_ATTRIBUTE = re.compile(r'(?<![\w:.-])([\w:.-]+)\s*=\s*"([^"]*)"?')


def line_attributes(line: str) -> dict[str, str]:
    """line_attributes reads every attribute of a line in one pass, the first of a name winning,
    with pagefile.attribute's rule for names and values. It differs from looking each name up
    only where a value holds a double quote, which an escaped value never does."""
    found: dict[str, str] = {}
    for match in _ATTRIBUTE.finditer(line):
        found.setdefault(match.group(1), match.group(2))
    return found


def zone_fields(page: PageLines, index: int) -> dict[str, Any]:
    """zone_fields reads what the editor shows and the checks need of one zone."""
    get = line_attributes(page.lines[page.zone(index)][0]).get
    return {
        "id": pagefile._zone_id(get("id")),
        "x": pagefile._int(get("col")), "y": pagefile._int(get("row")),
        "w": pagefile._int(get("width")), "h": pagefile._int(get("height")),
        "text": html.unescape(get("contents") or ""),
        "cuts": sorted(pagefile._ints(get("offsets"))),
        "hasOffsets": get("offsets") is not None,
        "woffsets": None if get("woffsets") is None else pagefile._ints(get("woffsets")),
        "next": pagefile._zone_id(get("nextZoneID")),
        "score": pagefile._score(get("alignscore")),
        "cutscores": [float(v) for v in re.findall(r"[0-9.]+", get("cutscores") or "")],
        "polygon": parse_polygon(get("polygon")) or None,
        "baseline": parse_polygon(get("baseline")) or None,
        "status": get("status"),
    }
