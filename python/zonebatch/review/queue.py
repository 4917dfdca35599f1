"""The review queue: every scored zone of the run, lowest alignscore first, then the pages whose
verification failed; and the page list with each page's review state."""

from __future__ import annotations

import dataclasses
import pathlib
import threading
from typing import Any

from zonebatch.report import corpus, pagefile
from zonebatch.report.scores import machine_files
from zonebatch.review import store
from zonebatch.steps import PAWWORDS, STEPS_FILE, WORDS


@dataclasses.dataclass
class QueueItem:
    """QueueItem is one stop of the queue: a zone of a machine page file (shown in its reviewed
    copy when there is one), or a whole page (`zone` None) whose verification failed."""

    page: str
    file: str
    zone: int | None
    score: float | None
    text: str
    reviewed: bool

    def as_json(self) -> dict[str, Any]:
        return dataclasses.asdict(self)


def _shown(folder: pathlib.Path, machine: str) -> pagefile.PageFile | None:
    try:
        return pagefile.parse_page_text(pagefile.decode_page_bytes(store.current(folder, machine)))
    except OSError:
        return None


def _page_items(row: corpus.PageRow) -> tuple[list[QueueItem], QueueItem | None]:
    state = store.read_state(row.folder)["files"]
    zones: list[QueueItem] = []
    words_file = None
    for machine in machine_files(row):
        page = _shown(row.folder, machine)
        if page is None:
            continue
        if words_file is None and machine in (WORDS, PAWWORDS):
            words_file = machine
        done = set(state.get(machine, {}).get("zones", []))
        for index, zone in enumerate(page.zones):
            if zone.score is not None:
                zones.append(QueueItem(row.page, machine, index, zone.score, zone.text, index in done))
    failed = None
    if row.verify_failed and words_file is not None:
        failed = QueueItem(row.page, words_file, None, None, row.verify_text,
                           words_file in state)
    return zones, failed


class ReviewQueue:
    """ReviewQueue reads the run in `out` once and again whenever summary.csv or a page folder's
    review state changes; `items` is the queue in order."""

    def __init__(self, out: pathlib.Path):
        self.out = out
        self._lock = threading.Lock()
        self._rows: list[corpus.PageRow] = []
        self._by_page: dict[str, tuple[list[QueueItem], QueueItem | None]] = {}
        self._stamps: dict[str, tuple] = {}
        self._summary_stamp: tuple | None = None

    @staticmethod
    def _stamp(path: pathlib.Path) -> tuple:
        try:
            info = path.stat()
            return (info.st_mtime_ns, info.st_size)
        except OSError:
            return ()

    def rows(self) -> list[corpus.PageRow]:
        with self._lock:
            stamp = self._stamp(self.out / "summary.csv")
            if stamp != self._summary_stamp:
                self._rows = corpus.read_summary(self.out)
                self._summary_stamp = stamp
                self._by_page.clear()
                self._stamps.clear()
            return self._rows

    def row(self, page: str) -> corpus.PageRow | None:
        return next((r for r in self.rows() if r.page == page), None)

    def refresh(self, page: str) -> None:
        """refresh forgets what was read of one page (after a save)."""
        with self._lock:
            self._by_page.pop(page, None)

    def items(self) -> list[QueueItem]:
        zones: list[QueueItem] = []
        pages: list[QueueItem] = []
        for row in self.rows():
            stamp = (self._stamp(row.folder / store.REVIEW_FOLDER / store.STATE_FILE),
                     self._stamp(row.folder / STEPS_FILE))
            with self._lock:
                if self._stamps.get(row.page) != stamp or row.page not in self._by_page:
                    self._by_page[row.page] = _page_items(row)
                    self._stamps[row.page] = stamp
                page_zones, failed = self._by_page[row.page]
            zones.extend(page_zones)
            if failed is not None:
                pages.append(failed)
        zones.sort(key=lambda item: item.score)  # stable: pages and zones keep their order on ties
        return zones + pages

