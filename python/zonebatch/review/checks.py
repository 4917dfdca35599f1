"""Edit checks: whether a zone's cuts fit its box and the pieces of its text.

The pieces are counted as the aligning modes count them: a zone of a PAW-cut page file (the
output of -paw or -pawcc) needs one cut between every two PAWs of its text, a zone of a
word-cut page file (-segword, -segwordcc) one cut between every two words.
"""

from __future__ import annotations

import dataclasses

# The twelve letters that never connect to the letter after them.
_NON_JOINING = frozenset("\u0627\u0623\u0625\u0622\u062f\u0630\u0631\u0632\u0648\u0624\u0629\u0649")


def _in_arabic_range(c: str | None) -> bool:
    return c is not None and (c == "." or "\u0621" <= c <= "\u0669")


def _never_joining(c: str) -> bool:
    return c == "." or c == "\u0621" or "\u0660" <= c <= "\u0669"


def _is_diacritic(c: str | None) -> bool:
    return c is not None and "\u064b" <= c <= "\u065e"


def joins_to_next(current: str, following: str) -> bool:
    """joins_to_next tells whether `current` connects to `following` (both in the Arabic range):
    '.', hamza and the Arabic-Indic digits join nothing; the twelve non-joining letters join
    nothing after them."""
    if _never_joining(current) or _never_joining(following):
        return False
    return current not in _NON_JOINING


def mark_paws(text: str) -> str:
    """mark_paws marks the PAWs of a text as the segmentation modes do: a space between words,
    a caret between the PAWs of a word.
      1. Tabs count as spaces.
      2. Between a character of the Arabic range (U+0621..U+0669 and '.') and one outside it a
         space is put; between two Arabic-range characters that do not join, a caret, except
         in front of a diacritic (U+064B..U+065E).
      3. A run of separators holding a space becomes one space; a run of carets stays.
      4. Separators, CR and LF at either end are dropped."""
    text = text.replace("\t", " ")
    marked: list[str] = []
    for i, c in enumerate(text):
        following = text[i + 1] if i + 1 < len(text) else None
        marked.append(c)
        if _in_arabic_range(c):
            if not _in_arabic_range(following):
                marked.append(" ")
            elif not joins_to_next(c, following) and not _is_diacritic(following):  # type: ignore[arg-type]
                marked.append("^")
        elif _in_arabic_range(following):
            marked.append(" ")
    joined = "".join(marked).strip(" ^\r\n")
    result: list[str] = []
    i = 0
    while i < len(joined):
        if joined[i] not in " ^":
            result.append(joined[i])
            i += 1
            continue
        end = i
        while end < len(joined) and joined[end] in " ^":
            end += 1
        run = joined[i:end]
        result.append(" " if " " in run else run)
        i = end
    return "".join(result)


def split_at_spaces(text: str) -> list[str]:
    """split_at_spaces gives the texts between single spaces (empty pieces included); the empty
    text gives none."""
    return text.split(" ") if text else []


def normalize_spaces(text: str) -> str:
    """normalize_spaces strips spaces at both ends and turns each run of spaces into one."""
    return " ".join(piece for piece in text.split(" ") if piece)


def paw_count(text: str) -> int:
    """paw_count is the number of PAWs -paw and -pawcc align with a zone of this text."""
    return len(split_at_spaces(mark_paws(text).replace("^", " ")))


def word_count(text: str) -> int:
    """word_count is the number of words -segword and -segwordcc align with a zone of this text."""
    return len(split_at_spaces(normalize_spaces(text).replace("^", " ")))


def word_boundaries(text: str) -> list[int]:
    """word_boundaries is the `woffsets` list of a text: the index, among all separators of
    mark_paws(text), of every separator that is a space."""
    found = []
    separator = 0
    for c in mark_paws(text):
        if c in " ^":
            if c == " ":
                found.append(separator)
            separator += 1
    return found


PAWS = "paws"
WORDS = "words"


@dataclasses.dataclass
class ZoneShape:
    """ZoneShape is what a check needs of a zone: its width, its cuts (columns relative to its
    left edge), its word boundaries (`woffsets`, None when it has none), its text, and what its
    cuts separate: PAWS, WORDS, or None for a page file whose cuts are not counted."""

    width: int
    cuts: list[int]
    word_breaks: list[int] | None
    text: str
    pieces: str | None


def check_zone(zone: ZoneShape) -> list[str]:
    """check_zone gives the problems of an edited zone, each a sentence; none when it may be
    saved. Notes:
      1. A cut must lie strictly inside the zone: 0 < cut < width; two cuts may not coincide.
      2. An empty text needs no cut; a zone whose pieces are None needs no count check.
      3. Word boundaries are indexes of cuts in reading order: each one lies in 0..cuts-1, once."""
    problems = []
    if zone.width <= 0:
        problems.append(f"the zone's width is {zone.width}: it must be 1 or more")
    outside = [c for c in zone.cuts if not 0 < c < zone.width]
    if outside:
        problems.append(f"cut {outside[0]} lies outside the zone (1..{zone.width - 1})")
    if len(set(zone.cuts)) != len(zone.cuts):
        problems.append("two cuts lie on the same column")
    if zone.pieces is not None:
        if zone.pieces == PAWS:
            pieces, what = paw_count(zone.text), "PAWs"
        else:
            pieces, what = word_count(zone.text), "words"
        wanted = max(0, pieces - 1)
        if zone.text.strip() and len(zone.cuts) != wanted:
            problems.append(f"{len(zone.cuts)} cuts for {pieces} {what}: the text needs {wanted}")
    if zone.word_breaks is not None:
        bad = [b for b in zone.word_breaks if not 0 <= b < len(zone.cuts)]
        if bad:
            problems.append(f"word boundary {bad[0]} names no cut (0..{len(zone.cuts) - 1})")
        if len(set(zone.word_breaks)) != len(zone.word_breaks):
            problems.append("a word boundary is listed twice")
    return problems
