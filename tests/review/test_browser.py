#!/usr/bin/python3
"""The review editor in a real headless Chromium, against a real review server over a corpus
run of the built zoneforge: open the queue, drag a cut, accept, fix a text, an edit refused by
its check, undo, and a stale save.

When ZF_REVIEW_SCREENSHOTS names a folder, the screenshot of the editor is written there as
review-editor.png (the README's image), otherwise into the test's temporary folder.
"""

import os
import pathlib
import sys
import tempfile
import unittest
import urllib.parse

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.common.exceptions import NoSuchElementException, StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "report"))

import review_fixture  # noqa: E402
from review_fixture import Server  # noqa: E402
from test_report_browser import start_browser  # noqa: E402

PAW = "4b-pawcuts.xml"
FATHA = "\u064e"


def zone_lines(data: bytes) -> list[str]:
    return [l for l in data.decode("utf-8-sig").split("\r\n") if 'yven_type="DL_TEXTLINEGT"' in l]


def attribute(line: str, name: str) -> str:
    return line.split(f' {name}="', 1)[1].split('"', 1)[0]


class EditorTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="review-browser-")
        root = pathlib.Path(cls.work.name)
        cls.out = review_fixture.make_run(root)
        cls.server = Server(cls.out)
        cls.shots = pathlib.Path(os.environ.get("ZF_REVIEW_SCREENSHOTS") or root)
        cls.browser = start_browser(str(root / "profile"))

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.stop()
        cls.work.cleanup()

    def wait(self, condition, why: str):
        # a page being replaced (the next zone opened) leaves stale elements for a moment
        return WebDriverWait(self.browser, 20, ignored_exceptions=(StaleElementReferenceException, NoSuchElementException)
                             ).until(lambda b: condition(), message=why)

    def keys(self, *keys: str, ctrl: bool = False) -> None:
        chain = ActionChains(self.browser)
        if ctrl:
            chain.key_down(Keys.CONTROL)
        for key in keys:
            chain.send_keys(key)
        if ctrl:
            chain.key_up(Keys.CONTROL)
        chain.perform()

    def drag(self, selector: str, dx: float, dy: float) -> None:
        """drag presses the mouse on the centre of the overlay element `selector`, moves it by
        dx, dy page pixels and releases it."""
        x0, y0, x1, y1 = self.browser.execute_script("""
            const overlay = document.getElementById('overlay');
            const element = document.querySelector(arguments[0]);
            const point = overlay.createSVGPoint();
            point.x = Number(element.getAttribute('x')) + Number(element.getAttribute('width')) / 2;
            point.y = Number(element.getAttribute('y')) + Number(element.getAttribute('height')) / 2;
            const from = point.matrixTransform(overlay.getScreenCTM());
            point.x += arguments[1];
            point.y += arguments[2];
            const to = point.matrixTransform(overlay.getScreenCTM());
            return [from.x, from.y, to.x, to.y];""", selector, dx, dy)
        actions = ActionBuilder(self.browser)
        actions.pointer_action.move_to_location(round(x0), round(y0)).pointer_down()
        actions.pointer_action.move_to_location(round((x0 + x1) / 2), round((y0 + y1) / 2))
        actions.pointer_action.move_to_location(round(x1), round(y1)).pointer_up()
        actions.perform()

    def editor_ready(self) -> bool:
        return "/page?" in self.browser.current_url and \
            self.browser.execute_script("return document.body.dataset.ready") == "1"

    def saved_state(self) -> str:
        return self.browser.find_element(By.ID, "save-state").text

    def test_review_session(self):
        b = self.browser
        folder = self.out / "pages" / "p1"
        machine = (folder / PAW).read_bytes()
        reviewed = folder / "4b-reviewed.xml"

        # the address printed, with its token, opens the queue; Enter opens its first zone
        b.get(self.server.url)
        self.wait(lambda: b.execute_script("return document.body.dataset.ready") == "1", "queue shown")
        items = [(li.get_attribute("data-page"), li.get_attribute("data-file"), li.get_attribute("data-zone"))
                 for li in b.find_elements(By.CSS_SELECTOR, "#queue li")]
        self.assertEqual(items[-1], ("b/p2", "5a-words.xml", ""))  # verification failed: last
        b.find_element(By.TAG_NAME, "body").send_keys("n")
        self.wait(self.editor_ready, "the editor opens")
        opened = urllib.parse.parse_qs(urllib.parse.urlparse(b.current_url).query)
        self.assertEqual((opened["page"], opened["file"], opened["zone"]), ([items[0][0]], [items[0][1]], [items[0][2]]))
        self.assertEqual(b.find_element(By.ID, "queue-position").text, f"1 / {len(items)}")
        # the worst PAW-cut zone of p1
        stop = next(k for k, item in enumerate(items) if item[:2] == ("p1", PAW))
        zone = int(items[stop][2])
        b.get(self.server.base + "/page?" + urllib.parse.urlencode({"page": "p1", "file": PAW, "zone": zone}))
        self.wait(self.editor_ready, "the PAW-cut file opens")
        self.assertEqual(b.find_element(By.ID, "queue-position").text, f"{stop + 1} / {len(items)}")

        # one drag moves a cut; Enter accepts: saved, and on to the next zone of the queue
        line = zone_lines(machine)[zone]
        cuts = [int(c) for c in attribute(line, "offsets").split(",")]
        # the cut farthest from its neighbours, grabbed where it is drawn, dragged 8 page pixels
        gaps = [min(c - (cuts[k - 1] if k else 0), (cuts[k + 1] if k + 1 < len(cuts) else c + 99) - c)
                for k, c in enumerate(cuts)]
        k = gaps.index(max(gaps))
        self.drag('g.chosen-zone rect.grip[data-cut="%d"]' % k, 8, 0)
        self.wait(lambda: self.saved_state() == "1 unsaved step(s)", "the drag is an edit")
        b.find_element(By.TAG_NAME, "body").send_keys(Keys.ENTER)
        self.wait(lambda: self.editor_ready() and b.find_element(By.ID, "queue-position").text == f"{stop + 2} / {len(items)}",
                  "on to the next zone")
        moved = zone_lines(reviewed.read_bytes())[zone]
        new_cuts = [int(c) for c in attribute(moved, "offsets").split(",")]
        self.assertIn(new_cuts[k] - cuts[k], (7, 8, 9))  # the page scaled to the screen: one pixel either way
        self.assertEqual(new_cuts[:k] + new_cuts[k + 1:], cuts[:k] + cuts[k + 1:])
        after_drag = machine.replace(line.encode(), line.replace(
            'offsets="%s"' % attribute(line, "offsets"), 'offsets="%s"' % attribute(moved, "offsets")).encode())
        self.assertEqual(reviewed.read_bytes(), after_drag)
        self.assertEqual((folder / PAW).read_bytes(), machine)

        # fix a text: a diacritic keeps the PAWs, so the check lets it through
        b.get(self.server.base + "/page?" + urllib.parse.urlencode({"page": "p1", "file": PAW, "zone": zone}))
        self.wait(self.editor_ready, "the page opens again")
        self.assertIn("reviewed", b.find_element(By.ID, "zone-info").text)
        text = b.find_element(By.ID, "zone-text").get_attribute("value")
        b.find_element(By.TAG_NAME, "body").send_keys("e")
        box = b.switch_to.active_element
        self.assertEqual(box.get_attribute("id"), "zone-text")
        box.send_keys(Keys.END, FATHA, Keys.ENTER)
        self.keys("s", ctrl=True)
        self.wait(lambda: self.saved_state() == "saved" and reviewed.read_bytes() != after_drag, "the text is saved")
        fixed_line = zone_lines(reviewed.read_bytes())[zone]
        self.assertEqual(attribute(fixed_line, "contents"), text + FATHA)
        self.assertEqual(reviewed.read_bytes(), after_drag.replace(
            ('contents="%s"' % text).encode(), ('contents="%s"' % (text + FATHA)).encode(), 1))
        b.save_screenshot(str(self.shots / "review-editor.png"))

        # a word more than the cuts allow: shown as an error, and not saved
        box = b.find_element(By.ID, "zone-text")
        box.click()
        box.send_keys(Keys.END, " \u0628", Keys.ENTER)
        problems = b.find_element(By.ID, "problems")
        self.wait(problems.is_displayed, "the check's error is shown")
        self.assertRegex(problems.text, r"^zone \d+: \d+ cuts for \d+ PAWs: the text needs \d+$")
        self.keys("s", ctrl=True)
        self.wait(lambda: "not saved: " in problems.text, "the save is refused")
        self.assertEqual(attribute(zone_lines(reviewed.read_bytes())[zone], "contents"), text + FATHA)

        # undo twice (the refused word, the diacritic), then save: the file as after the drag
        b.find_element(By.TAG_NAME, "body").click()
        self.keys("z", ctrl=True)
        self.wait(lambda: not problems.is_displayed(), "the error goes with its edit")
        self.keys("z", ctrl=True)
        self.keys("s", ctrl=True)
        self.wait(lambda: reviewed.read_bytes() == after_drag, "the undo is saved")

        # someone else saves this page; this browser's next save is refused, with the reason
        status, data = self.server.json("/api/page?" + urllib.parse.urlencode({"page": "p1", "file": PAW}))
        other = (zone + 1) % len(data["zones"])
        status, _ = self.server.json("/api/save", {"page": "p1", "file": PAW, "base": data["etag"], "ops": [
            {"op": "text", "zone": other, "text": data["zones"][other]["text"] + FATHA}]},
                                     headers={"If-Match": '"%s"' % data["etag"]})
        self.assertEqual(status, 200)
        theirs = reviewed.read_bytes()
        self.keys("y", ctrl=True)
        self.keys("s", ctrl=True)
        self.wait(lambda: problems.is_displayed() and "someone saved" in problems.text, "the stale save is refused")
        self.assertEqual(problems.text, "not saved: someone saved this page after you opened it; "
                                        "reload it to see their changes, then make yours again")
        self.assertEqual(reviewed.read_bytes(), theirs)
        self.assertEqual((folder / PAW).read_bytes(), machine)
        self.assertEqual([e for e in b.get_log("browser") if e["level"] == "SEVERE" and "favicon" not in e["message"]
                          and "409" not in e["message"] and "422" not in e["message"]], [])

    def test_word_zones(self):
        """Reading order, split and merge on the word zones of b/p2: the file after each save."""
        b = self.browser
        folder = self.out / "pages" / "b" / "p2"
        machine = (folder / "5a-words.xml").read_bytes()
        b.get(self.server.url)
        b.get(self.server.base + "/page?" + urllib.parse.urlencode({"page": "b/p2", "file": "5a-words.xml", "zone": 0}))
        self.wait(self.editor_ready, "the word zones open")
        lines = zone_lines(machine)
        ids = [attribute(l, "id") for l in lines]
        self.assertEqual(ids, [str(k) for k in range(1, 15)])

        # zone 1 one place later in the reading order: 2 -> 1 -> 3
        b.find_element(By.ID, "order-later").click()
        self.keys("s", ctrl=True)
        self.wait(lambda: (folder / "5a-reviewed.xml").exists() and self.saved_state() == "saved", "the order is saved")
        after = zone_lines((folder / "5a-reviewed.xml").read_bytes())
        self.assertEqual([attribute(l, "nextZoneID") for l in after[:3]], ["3", "1", "4"])
        self.assertEqual(after[3:], lines[3:])
        first = b.execute_script("return document.querySelector('.reading-order g[data-order=\"1\"] circle').getAttribute('cx')")
        self.assertEqual(float(first), int(attribute(lines[1], "col")) + int(attribute(lines[1], "width")) / 2)

        # split zone 3 ("two", 115 pixels wide) in the middle, then merge the pieces again
        b.get(self.server.base + "/page?" + urllib.parse.urlencode({"page": "b/p2", "file": "5a-words.xml", "zone": 2}))
        self.wait(self.editor_ready, "the page opens again")
        b.find_element(By.ID, "split").click()
        self.keys("s", ctrl=True)
        self.wait(lambda: len(zone_lines((folder / "5a-reviewed.xml").read_bytes())) == 15, "the split is saved")
        split = zone_lines((folder / "5a-reviewed.xml").read_bytes())
        self.assertEqual(len(split), 15)
        self.assertEqual([(attribute(l, "id"), attribute(l, "col"), attribute(l, "width"), attribute(l, "contents"),
                           attribute(l, "nextZoneID")) for l in split[2:4]],
                         [("3", "357", "57", "two", "15"), ("15", "299", "58", "", "4")])
        b.find_element(By.ID, "merge").click()
        self.keys("s", ctrl=True)
        self.wait(lambda: len(zone_lines((folder / "5a-reviewed.xml").read_bytes())) == 14, "the merge is saved")
        self.assertEqual(zone_lines((folder / "5a-reviewed.xml").read_bytes()), after)

        # the bottom edge of zone 5 dragged 6 page pixels down
        b.get(self.server.base + "/page?" + urllib.parse.urlencode({"page": "b/p2", "file": "5a-words.xml", "zone": 4}))
        self.wait(self.editor_ready, "the page opens again")
        self.drag('g.chosen-zone rect.edge[data-edge="bottom"]', 0, 6)
        self.keys("s", ctrl=True)
        self.wait(lambda: zone_lines((folder / "5a-reviewed.xml").read_bytes())[4] != after[4], "the edge is saved")
        edged = zone_lines((folder / "5a-reviewed.xml").read_bytes())
        self.assertIn(int(attribute(edged[4], "height")) - int(attribute(lines[4], "height")), (5, 6, 7))
        self.assertEqual(edged[4].replace(' height="%s"' % attribute(edged[4], "height"), ' height="%s"' % attribute(lines[4], "height")), lines[4])
        self.assertEqual((folder / "5a-words.xml").read_bytes(), machine)


if __name__ == "__main__":
    unittest.main()
