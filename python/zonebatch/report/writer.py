"""Writing the review report: OUT/report/index.html and one page view per row of summary.csv."""

from __future__ import annotations

import hashlib
import json
import pathlib
import re
import shutil
import urllib.parse

import jinja2

from . import corpus, images, outline, pagefile, scores
from ..steps import BINARIZED

_HERE = pathlib.Path(__file__).resolve().parent
_STATIC_FILES = ("report.css", "index.js", "draw.js", "page.js")
# Line-level steps whose zones carry the whole transcription line, most useful first; every
# zone of a page view points at the line of the first of these that the page has.
_LINE_TEXT_STEPS = ("shrink", "merge", "wordcuts", "lines")


def _environment() -> jinja2.Environment:
    return jinja2.Environment(
        loader=jinja2.FileSystemLoader(str(_HERE / "templates")),
        autoescape=True,
        undefined=jinja2.StrictUndefined,
        trim_blocks=True,
        lstrip_blocks=True,
    )


def _json_for_script(data: object) -> str:
    """_json_for_script gives JSON that can stand inside a <script> element: no "<", ">" or
    "&" is left that could end the element or open a comment."""
    text = json.dumps(data, ensure_ascii=False, separators=(",", ":"))
    return text.replace("<", "\\u003c").replace(">", "\\u003e").replace("&", "\\u0026") \
        .replace("\u2028", "\\u2028").replace("\u2029", "\\u2029")


def _slug(index: int, page: str) -> str:
    """_slug names the files of the index-th page: its number keeps names unique, the page's
    own name (made safe for a file name) keeps them readable."""
    safe = re.sub(r"[^A-Za-z0-9_.-]+", "_", page).strip("._")[:60]
    return f"{index + 1:04d}-{safe}" if safe else f"{index + 1:04d}"


def _image_name(source: pathlib.Path) -> str:
    """_image_name names the browser copies of a scan after its absolute path, so that a copy
    is reused only for the scan it was made from, wherever the page moves in summary.csv."""
    return hashlib.sha1(str(source.resolve()).encode("utf-8", "surrogateescape")).hexdigest()[:16] + ".jpg"


def _url(path: str) -> str:
    return urllib.parse.quote(path, safe="/")


def _zone_data(zone: pagefile.Zone) -> dict:
    """_zone_data is what the page view needs of a zone. `breaks` holds the indexes into the
    ascending cuts of the word boundaries: woffsets counts the boundaries in reading order,
    right to left, so boundary b is the (n-1-b)-th cut from the left of n cuts. Cuts outside
    the zone are kept: the view shows them where they are. A zone with an outline also gets
    `polygon`, `baseline` and, per cut, the segment across the outline (`cutLines`, None where
    the cut misses the outline)."""
    n = len(zone.cuts)
    breaks = sorted({n - 1 - b for b in zone.word_breaks if 0 <= b < n})
    data = {
        "id": zone.id, "x": zone.col, "y": zone.row, "w": zone.width, "h": zone.height,
        "text": zone.text, "cuts": zone.cuts, "breaks": breaks, "next": zone.next_id,
        "score": zone.score, "status": zone.status, "line": zone.line, "lineIndex": None,
        "cutScores": zone.cut_scores,
    }
    if zone.polygon:
        data["polygon"] = zone.polygon
        data["baseline"] = zone.baseline
        data["cutLines"] = [outline.cut_segment(zone.polygon, zone.baseline, zone.col + cut)
                            for cut in zone.cuts]
    return data


def _containing_line(zone: pagefile.Zone, lines: list[pagefile.Zone]) -> int | None:
    """_containing_line gives the index of the text-line zone that holds the centre of `zone`,
    else the one whose vertical span holds it (the nearest by column), else None."""
    cx = zone.col + zone.width / 2  # type: ignore[operator]
    cy = zone.row + zone.height / 2  # type: ignore[operator]
    best = None
    for index, line in enumerate(lines):
        if not line.has_box or not line.row <= cy <= line.row + line.height:  # type: ignore[operator]
            continue
        distance = max(0.0, line.col - cx, cx - (line.col + line.width))  # type: ignore[operator]
        if best is None or distance < best[0]:
            best = (distance, index)
    return best[1] if best else None


def _step_status_text(step: corpus.Step | None) -> str:
    if step is None or step.status is None:
        return "did not run" if step is not None else ""
    return "ok" if step.status == 0 else f"failed ({step.status})"


def _page_data(row: corpus.PageRow, image: images.PageImage | None, image_url: str | None) -> dict:
    """_page_data gathers everything the page view's script draws, for every page file."""
    steps = []
    line_zones: list[pagefile.Zone] = []
    line_step = None
    files = corpus.page_file_steps(row)
    parsed = {}
    for entry in files:
        try:
            parsed[entry.file] = pagefile.read_page_file(row.folder / entry.file)
        except OSError:
            parsed[entry.file] = None
    for wanted in _LINE_TEXT_STEPS:
        match = next((e for e in files if e.name == wanted and parsed.get(e.file)), None)
        if match:
            line_step = match.file
            line_zones = [z for z in parsed[match.file].zones if z.has_box]
            break

    page_width = image.width if image else None
    page_height = image.height if image else None
    for entry in files:
        page = parsed[entry.file]
        zones = [] if page is None else [z for z in page.zones if z.has_box]
        if page is not None and page_width is None and page.width and page.height:
            page_width, page_height = page.width, page.height
        data = [_zone_data(z) for z in zones]
        for index, (zone, item) in enumerate(zip(zones, data)):
            item["lineIndex"] = index if entry.file == line_step else _containing_line(zone, line_zones)
        steps.append({
            "name": entry.name,
            "file": entry.file,
            "kind": "words" if entry.words else "lines",
            "zones": data,
            "skipped": 0 if page is None else len(page.zones) - len(zones),
            "readable": page is not None,
            "order": pagefile.reading_order(zones),
            "status": _step_status_text(entry.step),
        })
    if page_width is None:
        extents = [(z["x"] + z["w"], z["y"] + z["h"]) for s in steps for z in s["zones"]]
        page_width = max((e[0] for e in extents), default=1000)
        page_height = max((e[1] for e in extents), default=1400)

    default = next((i for i, s in enumerate(steps) if s["order"]), len(steps) - 1)
    return {
        "page": row.page,
        "image": image_url,
        "width": page_width,
        "height": page_height,
        "steps": steps,
        "defaultStep": max(default, 0),
        "lines": [{"text": z.text, "id": z.id} for z in line_zones],
        "lineFile": line_step,
        "threshold": scores.threshold(),
    }


def _source_image(row: corpus.PageRow) -> pathlib.Path | None:
    """_source_image: the scan named in summary.csv, else the page folder's binarized copy."""
    named = row.fields.get("image", "").strip()
    for candidate in ([pathlib.Path(named)] if named else []) + [row.folder / BINARIZED]:
        if candidate.is_file():
            return candidate
    return None


def write_report(out: pathlib.Path) -> pathlib.Path:
    """write_report writes the review report of the corpus run in `out` into out/report and
    returns the path of out/report/index.html.

    It reads out/summary.csv (ReportError when it is missing or has no page column),
    out/skipped.txt and, per page, pages/REL/steps.json and the page files listed there or
    found in the folder. Page images are converted again only when the scan is newer than the
    copy of an earlier run. Page views and images of pages no longer in summary.csv are
    removed.
    Everything the pages need sits in out/report, so the report opens from the file system.
    """
    out = pathlib.Path(out)
    rows = corpus.read_summary(out)
    skipped = corpus.read_skipped(out)
    report = out / "report"
    for sub in ("pages", "images", "thumbs", "static"):
        (report / sub).mkdir(parents=True, exist_ok=True)
    for name in _STATIC_FILES:
        shutil.copyfile(_HERE / "static" / name, report / "static" / name)

    env = _environment()
    page_template = env.get_template("page.html")
    slugs = [_slug(i, row.page) for i, row in enumerate(rows)]
    entries = []
    image_names = set()
    for index, row in enumerate(rows):
        slug = slugs[index]
        source = _source_image(row)
        image = None
        image_problem = None
        if source is None:
            image_problem = "page image not found: " + (row.fields.get("image") or "(no path)")
        else:
            name = _image_name(source)
            image_names.add(name)
            try:
                image = images.convert_page_image(source, report / "images" / name, report / "thumbs" / name)
            except (OSError, ValueError) as error:  # unreadable or unsupported image
                image_problem = f"page image not readable: {source}: {error}"
        image_url = f"../images/{image.screen.name}" if image else None
        data = _page_data(row, image, image_url)
        folder_url = "../../pages/" + _url(row.page)
        (report / "pages" / f"{slug}.html").write_text(page_template.render(
            root="../",
            row=row,
            data_image=image_url,
            data_json=_json_for_script(data),
            image=image,
            image_problem=image_problem,
            steps=row.steps,
            folder_url=folder_url,
            previous=f"{slugs[index - 1]}.html" if index > 0 else None,
            next=f"{slugs[index + 1]}.html" if index + 1 < len(rows) else None,
            position=index + 1,
            total=len(rows),
        ), encoding="utf-8")
        entries.append({
            "row": row,
            "href": f"pages/{slug}.html",
            "thumb": f"thumbs/{image.thumb.name}" if image else None,
            "figures": scores.page_figures(row),
        })

    pages = {slug + ".html" for slug in slugs}
    for folder, suffix, wanted in (("pages", ".html", pages), ("images", ".jpg", image_names),
                                   ("thumbs", ".jpg", image_names)):
        for stale in (report / folder).glob("*" + suffix):
            if stale.name not in wanted:
                stale.unlink()

    index = report / "index.html"
    index.write_text(env.get_template("index.html").render(
        root="",
        entries=entries,
        skipped=skipped,
        out=str(out.resolve()),
        threshold=scores.threshold(),
        counts=corpus.filter_counts(rows),
    ), encoding="utf-8")
    return index
