"""Applying a reviewer's edits to a page file and checking the zones they change."""

from __future__ import annotations

from typing import Any

from zonebatch.review import checks, pageedit


# The steps whose page files hold counted cuts, and what the cuts separate.
CUT_STEPS = {"pawcuts": checks.PAWS, "wordcuts": checks.WORDS}


def zone_shape(fields: dict[str, Any], pieces: str | None) -> checks.ZoneShape:
    """zone_shape gives the check's view of a zone read by pageedit.zone_fields."""
    return checks.ZoneShape(width=fields["w"] if fields["w"] is not None else 0,
                            cuts=fields["cuts"], word_breaks=fields["woffsets"],
                            text=fields["text"], pieces=pieces)


def apply_edits(base: bytes, ops: list[dict[str, Any]],
                pieces: str | None = None) -> tuple[bytes, list[str], list[int]]:
    """apply_edits applies `ops` in order to the page file `base` and returns the new bytes, the
    problems found (each naming its zone; the file must then not be saved) and the zones the
    edits touched or accepted, as indexes of the result. `pieces` says what the file's cuts
    separate (checks.PAWS, checks.WORDS, or None: not counted).
      1. Only zones whose line differs from every line of `base` are checked, so a zone the
         reviewer left alone never blocks a save.
      2. An edit that cannot apply (a missing zone, a malformed edit) is one problem, and the
         edits after it are not applied."""
    page = pageedit.PageLines(base)
    original = {text for text, _ in page.lines}
    touched: set[int] = set()
    problems: list[str] = []
    for number, op in enumerate(ops, start=1):
        if not isinstance(op, dict):
            problems.append(f"edit {number}: not an edit")
            break
        try:
            changed = pageedit.apply_op(page, op)
        except pageedit.EditError as error:
            problems.append(f"edit {number} ({op.get('op')}): {error}")
            break
        if op.get("op") in ("split", "merge"):
            touched = {k for k in touched if k < min(changed)} | set(changed)
        touched.update(changed)
        if op.get("op") == "accept":
            touched.add(op["zone"])
    zones = page.zone_lines()
    for index, line in enumerate(zones):
        if page.lines[line][0] in original:
            continue
        fields = pageedit.zone_fields(page, index)
        name = f"zone {fields['id']}" if fields["id"] is not None else f"zone {index + 1}"
        if fields["h"] is not None and fields["h"] <= 0:
            problems.append(f"{name}: the zone's height is {fields['h']}: it must be 1 or more")
        problems.extend(f"{name}: {p}" for p in checks.check_zone(zone_shape(fields, pieces)))
    return page.to_bytes(), problems, sorted(k for k in touched if 0 <= k < len(zones))
