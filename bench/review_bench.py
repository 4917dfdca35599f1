#!/usr/bin/python3
"""Server-side times of the review editor on a run of generated pages of 600 PAW-cut zones each:
saving a page after moving one cut, and opening the next page (the editor's view, which holds
the page's data).

The goal is under 200 ms for each. Times are taken inside one process through Flask's test
client, so they hold the server's work and no network. Usage:
  bench/review_bench.py [--zones 600] [--pages 3] [--repeat 20]
"""

from __future__ import annotations

import argparse
import json
import pathlib
import statistics
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "python"))

from zonebatch.review.server import create_app  # noqa: E402

TEXT = "\u0628\u0633\u0645 \u0627 \u0644\u0644\u0647"  # three PAWs: two cuts


def page_file(zones: int) -> bytes:
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<DL_PAGE yven_type="DL_PAGE" src="p.tif" pageID="1" width="4000" height="6000">']
    for k in range(zones):
        col, row = 100 + (k % 6) * 640, 100 + (k // 6) * 58
        lines.append(f'<DL_ZONE yven_type="DL_TEXTLINEGT" id="None" segmentation="word" col="{col}" row="{row}" '
                     f'width="600" height="50" offsets="180,420" contents="{TEXT}" woffsets="0 " '
                     f'alignscore="{(k * 37 % 100) / 100:.2f}" > </DL_ZONE>')
    lines.append("</DL_PAGE>")
    return b"\xef\xbb\xbf" + "\r\n".join(lines).encode("utf-8") + b"\r\n"


def make_run(out: pathlib.Path, pages: int, zones: int) -> list[str]:
    names = [f"p{k:03d}" for k in range(pages)]
    rows = ["page,image,verify_ok"]
    for name in names:
        folder = out / "pages" / name
        folder.mkdir(parents=True)
        (folder / "4b-pawcuts.xml").write_bytes(page_file(zones))
        (folder / "steps.json").write_text(json.dumps([{"step": "pawcuts", "command": ["zoneforge"],
                                                        "output": "4b-pawcuts.xml", "status": 0, "seconds": 1.0}]))
        rows.append(f"{name},/nowhere/{name}.tif,1")
    (out / "summary.csv").write_text("\n".join(rows) + "\n", encoding="utf-8")
    return names


def timed(action) -> float:
    start = time.perf_counter()
    action()
    return (time.perf_counter() - start) * 1000


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--zones", type=int, default=600, help="zones per page (default: 600)")
    parser.add_argument("--pages", type=int, default=3, help="pages in the run (default: 3)")
    parser.add_argument("--repeat", type=int, default=20, help="saves and page openings timed (default: 20)")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="review-bench-") as work:
        out = pathlib.Path(work)
        names = make_run(out, args.pages, args.zones)
        client = create_app(out, "t").test_client()
        client.environ_base["HTTP_X_REVIEW_TOKEN"] = "t"
        saves, opens = [], []
        for k in range(args.repeat):
            page = names[k % len(names)]
            data = client.get(f"/api/page?page={page}&file=4b-pawcuts.xml").get_json()
            ops = [{"op": "cuts", "zone": k % args.zones, "offsets": [181 + k, 420]}]
            body = {"page": page, "file": "4b-pawcuts.xml", "base": data["etag"], "ops": ops}

            def save() -> None:
                answer = client.post("/api/save", json=body, headers={"If-Match": data["etag"]})
                assert answer.status_code == 200, answer.get_json()

            saves.append(timed(save))
            following = names[(k + 1) % len(names)]

            def open_next() -> None:
                assert client.get(f"/page?page={following}&file=4b-pawcuts.xml&zone=0").status_code == 200

            opens.append(timed(open_next))
        queue = timed(lambda: client.get("/api/queue"))
    for what, times in (("save a page", saves), ("open the next page", opens)):
        print(f"{what} of {args.zones} zones: median {statistics.median(times):.1f} ms, "
              f"slowest {max(times):.1f} ms over {len(times)} (goal: under 200 ms)")
    print(f"the queue of {args.pages * args.zones} zones: {queue:.1f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
