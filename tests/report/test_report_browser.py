#!/usr/bin/python3
"""The review report in a real headless Chromium: filters, sorting, and zones drawn where the
page files put them.

Needs the built zoneforge in the environment variable ZONEFORGE (CMake passes it). When
ZF_REPORT_SCREENSHOTS names a folder, the screenshots of the index and of a page view are
written there (README images), otherwise into the test's temporary folder.
"""

import colorsys
import html
import os
import pathlib
import re
import sys
import tempfile
import unittest

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
sys.path.insert(0, str(ROOT / "python"))
sys.path.insert(0, str(HERE))

import corpus_fixture  # noqa: E402
from zonebatch.report import write_report  # noqa: E402

BROWSER_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--window-size=1400,900"]
TOLERANCE = 1.0  # CSS pixels: the browser rounds the sheet's size to whole pixels


def start_browser(profile: str) -> webdriver.Chrome:
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in BROWSER_FLAGS:
        options.add_argument(flag)
    options.add_argument("--user-data-dir=" + profile)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def zone_texts(path: pathlib.Path) -> list[tuple[str, str]]:
    """zone_texts gives (id, contents with entities decoded) of every zone line, in order."""
    result = []
    for line in path.read_text(encoding="utf-8-sig").splitlines():
        if 'yven_type="DL_TEXTLINEGT"' in line:
            result.append((re.search(r' id="([^"]*)"', line).group(1),
                           html.unescape(re.search(r' contents="([^"]*)"', line).group(1))))
    return result


class ReportInBrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        zoneforge = pathlib.Path(os.environ["ZONEFORGE"]).resolve()
        cls.work = tempfile.TemporaryDirectory(prefix="report-test-")
        root = pathlib.Path(cls.work.name)
        cls.out = corpus_fixture.make_output(zoneforge, ROOT / "samples", root)
        cls.index = write_report(cls.out)
        cls.shots = pathlib.Path(os.environ.get("ZF_REPORT_SCREENSHOTS") or root)
        cls.browser = start_browser(str(root / "profile"))

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.work.cleanup()

    def open(self, path: pathlib.Path) -> None:
        self.browser.get(path.as_uri())
        self.browser.get_log("browser")  # start each page with an empty log

    def assertNoConsoleErrors(self):
        severe = [entry for entry in self.browser.get_log("browser") if entry["level"] == "SEVERE"]
        self.assertEqual(severe, [])

    def screenshot(self, name: str) -> None:
        """screenshot saves the window, cut below the end of the document, once every image of
        the page has loaded (and failing when one does not load)."""
        path = self.shots / name
        WebDriverWait(self.browser, 10).until(lambda browser: browser.execute_script(
            "return Array.from(document.images).every((i) => i.complete && i.naturalWidth > 0);"))
        self.browser.save_screenshot(str(path))
        height = self.browser.execute_script(
            "return Math.max(...Array.from(document.body.children, (e) => e.getBoundingClientRect().bottom));")
        with Image.open(path) as shot:
            if height + 16 < shot.size[1]:
                shot.crop((0, 0, shot.size[0], round(height) + 16)).save(path)

    def shown_pages(self) -> list[str]:
        return [row.get_attribute("data-page")
                for row in self.browser.find_elements(By.CSS_SELECTOR, "#pages tbody tr")
                if row.is_displayed()]

    def page_view(self, rel: str) -> pathlib.Path:
        return next(self.index.parent.glob("pages/*-" + rel.replace("/", "_") + ".html"))

    def test_index_filters_keep_the_flagged_pages(self):
        self.open(self.index)
        cases = [
            ([], ["batch1/p001", "batch1/p002", "batch2/p003", "batch2/p005"], "no filter: every page"),
            (["filter-verify"], ["batch2/p003"], "verify found a mismatch"),
            (["filter-lines"], ["batch1/p002"], "3 lines found, 2 transcribed"),
            (["filter-step"], ["batch2/p005"], "a step failed"),
            (["filter-verify", "filter-lines"], [], "filters combine: both at once"),
        ]
        for boxes, expected, why in cases:
            with self.subTest(why):
                for box in boxes:
                    self.browser.find_element(By.ID, box).click()
                self.assertEqual(self.shown_pages(), expected)
                self.assertEqual(self.browser.find_element(By.ID, "shown").text, f"{len(expected)} of 4 pages")
                self.assertEqual(self.browser.find_element(By.ID, "none-shown").is_displayed(), not expected)
                for box in boxes:
                    self.browser.find_element(By.ID, box).click()
        self.assertNoConsoleErrors()

    def test_index_sorts_by_a_clicked_header(self):
        self.open(self.index)
        self.screenshot("report-index.png")
        header = self.browser.find_element(By.XPATH, "//th[normalize-space()='Word zones']")
        # word zones: p001 17, p002 7, p003 9 (as numbers, not as text, where "17" < "7"), p005
        # none: an empty cell sorts last either way
        header.click()
        self.assertEqual(self.shown_pages(), ["batch1/p002", "batch2/p003", "batch1/p001", "batch2/p005"])
        header.click()
        self.assertEqual(self.shown_pages(), ["batch1/p001", "batch2/p003", "batch1/p002", "batch2/p005"])
        self.browser.find_element(By.XPATH, "//th[normalize-space()='Page']").click()
        self.assertEqual(self.shown_pages(), ["batch1/p001", "batch1/p002", "batch2/p003", "batch2/p005"])
        self.assertNoConsoleErrors()

    def drawn_boxes(self) -> tuple[list[tuple[float, float, float, float]], float]:
        """drawn_boxes gives each zone rectangle's place on screen relative to the page image's
        top left corner, in file order, and the image's on-screen width."""
        return self.browser.execute_script("""
            const image = document.getElementById('page-image').getBoundingClientRect();
            const rects = Array.from(document.querySelectorAll('#overlay rect.zone'));
            rects.sort((a, b) => a.dataset.index - b.dataset.index);
            return [rects.map((r) => { const b = r.getBoundingClientRect();
                                       return [b.left - image.left, b.top - image.top, b.width, b.height]; }),
                    image.width];""")

    def assertBoxesMatch(self, page_file: pathlib.Path, source_width: int):
        expected = corpus_fixture.zone_boxes(page_file)
        drawn, image_width = self.drawn_boxes()
        self.assertEqual(len(drawn), len(expected))
        scale = image_width / source_width
        for (col, row, width, height), box in zip(expected, drawn):
            for want, got in zip((col * scale, row * scale, width * scale, height * scale), box):
                self.assertAlmostEqual(got, want, delta=TOLERANCE, msg=f"zone {col},{row},{width},{height}")

    def test_page_view_draws_every_step_where_its_page_file_says(self):
        folder = self.out / "pages" / "batch1" / "p001"
        with Image.open(ROOT / "samples" / "sample.tif") as sample:
            source_width = sample.size[0]
        self.open(self.page_view("batch1/p001"))
        step = Select(self.browser.find_element(By.ID, "step"))
        files = [option.text.split("(")[1].split(")")[0] for option in step.options]
        self.assertEqual(files, ["1-lines.xml", "2-merged.xml", "3-shrunk.xml", "4a-wordcuts.xml",
                                 "5a-words.xml", "4b-pawcuts.xml", "5b-words.xml"], "workflow order")
        for index, name in enumerate(files):
            with self.subTest(name):
                step.select_by_index(index)
                self.assertBoxesMatch(folder / name, source_width)
        with self.subTest("zoomed in"):
            self.browser.find_element(By.ID, "zoom-in").click()
            self.browser.find_element(By.ID, "zoom-in").click()
            self.assertEqual(self.browser.find_element(By.ID, "zoom-level").text, "156%")
            self.assertBoxesMatch(folder / files[-1], source_width)
        self.assertNoConsoleErrors()

    def test_page_view_shows_texts_reading_order_and_scores(self):
        folder = self.out / "pages" / "batch1" / "p001"
        self.open(self.page_view("batch1/p001"))
        step = Select(self.browser.find_element(By.ID, "step"))
        step.select_by_visible_text("words (5a-words.xml)")
        words = zone_texts(folder / "5a-words.xml")
        titles = self.browser.execute_script(
            "return Array.from(document.querySelectorAll('#overlay rect.zone title'), (t) => t.textContent);")
        self.assertEqual(len(titles), len(words))
        for (zone_id, text), title in zip(words, titles):
            heading, _, body = title.partition("\n")
            self.assertRegex(heading, rf"^zone {zone_id}(,|$)")
            self.assertEqual(body, text)

        # -splitword numbers the zones 1..n along the chain: number k sits on the zone with id k.
        centres = {zone_id: (c + w / 2, r + h / 2) for (zone_id, _), (c, r, w, h)
                   in zip(words, corpus_fixture.zone_boxes(folder / "5a-words.xml"))}
        numbers = self.browser.execute_script("""
            return Array.from(document.querySelectorAll('#overlay g.order'), (g) => {
              const c = g.querySelector('circle');
              return [g.dataset.order, +c.getAttribute('cx'), +c.getAttribute('cy')]; });""")
        self.assertEqual([n[0] for n in numbers], [str(k) for k in range(1, len(words) + 1)])
        for order, x, y in numbers:
            self.assertEqual((x, y), centres[order])
        self.assertEqual(len(self.browser.find_elements(By.CSS_SELECTOR, "#overlay path.arrow")), len(words) - 1)

        self.browser.find_element(By.CSS_SELECTOR, '#overlay rect.zone[data-id="1"]').click()
        first_line = (ROOT / "samples" / "sample.txt").read_text(encoding="utf-8-sig").splitlines()[0].strip()
        self.assertEqual(self.browser.find_element(By.ID, "zone-text").text, words[0][1])
        line = self.browser.find_element(By.ID, "line-text")
        self.assertEqual(line.text, first_line)
        self.assertEqual(line.value_of_css_property("direction"), "rtl")
        self.assertTrue(line.value_of_css_property("font-family").startswith('Amiri, "Noto Naskh Arabic"'))
        for _ in range(2):  # the whole sample page in the window
            self.browser.find_element(By.ID, "zoom-out").click()
        self.screenshot("report-page.png")

        with self.subTest("overlays switch off per kind"):
            rendered = ("return Array.from(document.querySelectorAll(arguments[0]),"
                        " (e) => getComputedStyle(e).display !== 'none');")
            for shown_step, box, selector in (
                    ("words (5a-words.xml)", "show-words", "#overlay rect.zone.word"),
                    ("words (5a-words.xml)", "show-order", "#overlay .order"),
                    ("pawcuts (4b-pawcuts.xml)", "show-lines", "#overlay rect.zone.line"),
                    ("pawcuts (4b-pawcuts.xml)", "show-cuts", "#overlay line.cut")):
                step.select_by_visible_text(shown_step)
                shown = self.browser.execute_script(rendered, selector)
                self.assertTrue(shown and all(shown), selector)
                self.browser.find_element(By.ID, box).click()
                self.assertFalse(any(self.browser.execute_script(rendered, selector)), selector)
                self.browser.find_element(By.ID, box).click()

        with self.subTest("zones coloured by alignment score"):
            fills = self.browser.execute_script(
                "return Array.from(document.querySelectorAll('#overlay rect.zone'), (r) => getComputedStyle(r).fill);")
            scores = corpus_fixture.zone_scores(folder / "4b-pawcuts.xml")
            self.assertEqual(len(fills), len(scores))
            self.assertEqual(len(scores), 4)
            for score, fill in zip(scores, fills):
                want = [round(255 * v) for v in colorsys.hls_to_rgb(round(120 * score) / 360, 0.45, 0.85)]
                got = [int(v) for v in re.findall(r"\d+", fill)[:3]]
                for a, b in zip(got, want):
                    self.assertAlmostEqual(a, b, delta=1, msg=f"score {score}: {fill}")

        with self.subTest("cuts coloured by confidence, doubtful ones marked and listed"):
            # -pawcc's cutscores of the sample page: those below the default threshold 0.4 are
            # dashed and listed, least sure first.
            confidences = corpus_fixture.cut_scores(folder / "4b-pawcuts.xml")
            doubtful = sorted(v for v in confidences if v < 0.4)
            self.assertTrue(doubtful, confidences)
            strokes = self.browser.execute_script(
                "return Array.from(document.querySelectorAll('#overlay line.cut'),"
                " (l) => [l.classList.contains('doubtful'), getComputedStyle(l).stroke]);")
            self.assertEqual(len(strokes), len(confidences))
            self.assertEqual(sum(1 for dashed, _ in strokes if dashed), len(doubtful))
            for dashed, stroke in strokes:
                if dashed:  # the red end of the scale
                    red, green, _ = (int(v) for v in re.findall(r"\d+", stroke)[:3])
                    self.assertGreater(red, green, stroke)
            listed = [item.text for item in self.browser.find_elements(By.CSS_SELECTOR, "#doubtful li")]
            self.assertEqual([float(text.rsplit(": ", 1)[1]) for text in listed], doubtful)
            self.assertRegex(listed[0], r"^zone .*, column \d+: \d\.\d\d$")
            self.assertEqual(self.browser.find_element(By.ID, "doubtful-threshold").text, "(below 0.40)")
        self.assertNoConsoleErrors()

    def test_next_link_keeps_the_chosen_step(self):
        self.open(self.page_view("batch1/p001"))
        Select(self.browser.find_element(By.ID, "step")).select_by_visible_text("shrink (3-shrunk.xml)")
        self.browser.find_element(By.ID, "next").click()
        self.assertEqual(self.browser.find_element(By.TAG_NAME, "h1").text, "batch1/p002")
        chosen = Select(self.browser.find_element(By.ID, "step")).first_selected_option.text
        self.assertEqual(chosen, "shrink (3-shrunk.xml)")
        self.assertEqual(len(self.browser.find_elements(By.CSS_SELECTOR, "#overlay rect.zone")), 3)
        self.browser.find_element(By.ID, "previous").click()
        self.assertEqual(self.browser.find_element(By.TAG_NAME, "h1").text, "batch1/p001")
        self.assertNoConsoleErrors()

    def test_page_view_draws_outlines_baselines_and_slanted_cuts(self):
        pawcuts = self.out / "pages" / "batch2" / "p003" / "4b-pawcuts.xml"
        first = next(line for line in pawcuts.read_text(encoding="utf-8-sig").splitlines()
                     if 'yven_type="DL_TEXTLINEGT"' in line)
        polygon = re.search(r' polygon="([^"]*)"', first).group(1)
        baseline = re.search(r' baseline="([^"]*)"', first).group(1)
        cuts = len(re.search(r' offsets="([^"]*)"', first).group(1).split(","))
        self.open(self.page_view("batch2/p003"))
        Select(self.browser.find_element(By.ID, "step")).select_by_visible_text("pawcuts (4b-pawcuts.xml)")
        shapes = self.browser.find_elements(By.CSS_SELECTOR, "#overlay polygon.zone")
        self.assertEqual([shape.get_attribute("points") for shape in shapes], [polygon])
        self.assertEqual(len(self.browser.find_elements(By.CSS_SELECTOR, "#overlay rect.zone")), 2)
        lines = self.browser.find_elements(By.CSS_SELECTOR, "#overlay polyline.baseline")
        self.assertEqual([line.get_attribute("points") for line in lines], [baseline])
        # The baseline falls 6 rows over the zone's width, so each cut leans by 6 / width.
        slanted = [line for line in self.browser.find_elements(By.CSS_SELECTOR, "#overlay line.cut")
                   if line.get_attribute("x1") != line.get_attribute("x2")]
        self.assertEqual(len(slanted), cuts)
        shapes[0].click()
        self.assertIn("selected", shapes[0].get_attribute("class"))
        self.assertNoConsoleErrors()


if __name__ == "__main__":
    unittest.main()
