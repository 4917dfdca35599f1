#!/usr/bin/python3
"""The review server as a real process on 127.0.0.1 over a corpus run of the built zoneforge:
the token, paths and body size it refuses, saves (bytes, versions, stale copies, checks), a
server killed in the middle of a save, later runs, and the PAGE-XML export."""

import hashlib
import http.client
import json
import pathlib
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import review_fixture  # noqa: E402
from review_fixture import Server  # noqa: E402

PAW = "4b-pawcuts.xml"


def sha(path: pathlib.Path) -> str:
    return hashlib.sha256(path.read_bytes()).hexdigest()


def query(**fields) -> str:
    return urllib.parse.urlencode(fields)


def first_offsets(line_text: str) -> str:
    return line_text.split(' offsets="', 1)[1].split('"', 1)[0]


def zone_lines(data: bytes) -> list[str]:
    return [l for l in data.decode("utf-8-sig").split("\r\n") if 'yven_type="DL_TEXTLINEGT"' in l]


class ServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="review-test-")
        cls.root = pathlib.Path(cls.work.name)
        cls.out = review_fixture.make_run(cls.root)
        cls.server = Server(cls.out)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.work.cleanup()

    def page(self, page="p1", file=PAW):
        status, data = self.server.json("/api/page?" + query(page=page, file=file))
        self.assertEqual(status, 200, data)
        return data

    def save(self, data, ops, expected=None, page="p1", file=PAW):
        return self.server.json("/api/save", {"page": page, "file": file, "base": data["etag"], "ops": ops},
                                headers={"If-Match": '"%s"' % (expected or data["etag"])})

    def test_token(self):
        host, port = self.server.base[len("http://"):].split(":")
        # the token with its first character changed (a random token may begin with any one)
        wrong = ("y" if self.server.token[0] == "x" else "x") + self.server.token[1:]
        cases = [
            # (why, path, headers, status, body starts with)
            ("no token", "/", {}, 403, b"an access token is needed"),
            ("no token on the API", "/api/queue", {}, 403, b"an access token is needed"),
            ("a wrong token", "/?token=" + wrong, {}, 403, b"wrong access token"),
            ("a wrong cookie", "/", {"Cookie": "zonebatch_review=nope"}, 403, b"an access token is needed"),
            ("the token once: a redirect that sets the cookie", "/?token=" + self.server.token, {}, 303, b""),
            ("then the cookie", "/", {"Cookie": "zonebatch_review=" + self.server.token}, 200, b"<!DOCTYPE html>"),
        ]
        for why, path, headers, status, start in cases:
            with self.subTest(why):
                connection = http.client.HTTPConnection(host, int(port), timeout=30)
                connection.request("GET", path, headers=headers)
                answer = connection.getresponse()
                body = answer.read()
                self.assertEqual(answer.status, status)
                self.assertTrue(body.startswith(start), body[:80])
                if status == 303:
                    self.assertEqual(answer.getheader("Location"), "/")
                    self.assertIn("zonebatch_review=" + self.server.token, answer.getheader("Set-Cookie"))
                    self.assertIn("HttpOnly", answer.getheader("Set-Cookie"))
                connection.close()

    def test_refused_paths_and_bodies(self):
        outside = self.root / "outside.xml"
        outside.write_bytes((self.out / "pages" / "p1" / PAW).read_bytes())
        (self.out / "pages" / "p1" / "9-link.xml").symlink_to(outside)
        (self.out / "pages" / "elsewhere").symlink_to(self.root)
        (self.root / "history").mkdir()
        (self.out / "pages" / "b" / "p2" / ".review").symlink_to(self.root / "history")
        cases = [
            # (why, path, status, error)
            ("a page above OUT", "/api/page?" + query(page="../../..", file=PAW), 403, "that path leaves the output folder"),
            ("a page folder linked out of OUT", "/api/page?" + query(page="elsewhere", file=PAW), 403, "that path leaves the output folder"),
            ("a page file linked out of OUT", "/api/page?" + query(page="p1", file="9-link.xml"), 403, "that path leaves the output folder"),
            ("a history folder linked out of OUT", "/api/page?" + query(page="b/p2", file=PAW), 403, "that path leaves the output folder"),
            ("a file name with a folder", "/api/page?" + query(page="p1", file="../p1/" + PAW), 400, "../p1/4b-pawcuts.xml: not a machine page file's name"),
            ("a reviewed copy is not opened as a machine file", "/api/page?" + query(page="p1", file="4b-reviewed.xml"), 400, "4b-reviewed.xml: not a machine page file's name"),
            ("a page not in summary.csv", "/api/page?" + query(page="nope", file=PAW), 404, "nope: no such page in summary.csv"),
        ]
        for why, path, status, error in cases:
            with self.subTest(why):
                self.assertEqual(self.server.json(path), (status, {"error": error}))
        host, port = self.server.base[len("http://"):].split(":")
        connection = http.client.HTTPConnection(host, int(port), timeout=30)
        connection.putrequest("POST", "/api/save")
        for name, value in (("X-Review-Token", self.server.token), ("Content-Type", "application/json"),
                            ("Content-Length", str(5 * 1024 * 1024))):
            connection.putheader(name, value)
        connection.endheaders()  # the body is never sent: the size alone is refused
        answer = connection.getresponse()
        self.assertEqual((answer.status, json.loads(answer.read())),
                         (413, {"error": "the request is larger than 4194304 bytes"}))
        connection.close()
        self.assertEqual(outside.read_bytes(), (self.out / "pages" / "p1" / PAW).read_bytes())

    def test_queue(self):
        status, items = self.server.json("/api/queue")
        self.assertEqual(status, 200)
        scores = [i["score"] for i in items if i["zone"] is not None]
        self.assertEqual(scores, sorted(scores))
        # Per page: 4 lines x (word cuts + PAW cuts), and the 31 zones of the two word files,
        # each carrying its lowest cut confidence; 2 pages.
        self.assertEqual(len(scores), (8 + 31) * 2)
        self.assertEqual(items[-1], {"page": "b/p2", "file": "5a-words.xml", "zone": None, "score": None,
                                     "text": "failed (-1)", "reviewed": False})

    def test_save(self):
        folder = self.out / "pages" / "p1"
        machine = (folder / PAW).read_bytes()
        data = self.page()
        zone = data["zones"][0]
        moved = [zone["cuts"][0] + 3] + zone["cuts"][1:]
        status, answer = self.save(data, [{"op": "cuts", "zone": 0, "offsets": moved}, {"op": "accept", "zone": 0}])
        self.assertEqual(status, 200, answer)
        self.assertEqual((answer["edits"], answer["reviewedZones"], answer["versions"]), (1, [0], 1))
        saved = (folder / "4b-reviewed.xml").read_bytes()
        first = zone_lines(machine)[0]
        expected = machine.replace(first.encode("utf-8"), first.replace(
            ' offsets="%s"' % first_offsets(first), ' offsets="%s"' % ",".join(map(str, moved))).encode("utf-8"))
        self.assertNotEqual(expected, machine)
        self.assertEqual(saved, expected)
        self.assertEqual((folder / PAW).read_bytes(), machine)
        self.assertEqual((folder / ".review" / "history" / "4b-reviewed" / "0001.xml").read_bytes(), saved)

        # the page reopened shows the saved copy; a save from the copy opened before is stale
        reopened = self.page()
        self.assertEqual(reopened["zones"][0]["cuts"], moved)
        status, answer = self.save(data, [{"op": "text", "zone": 1, "text": reopened["zones"][1]["text"] + ""}])
        self.assertEqual((status, answer), (409, {"error": "not saved: someone saved this page after you opened it; "
                                                           "reload it to see their changes, then make yours again"}))
        self.assertEqual((folder / "4b-reviewed.xml").read_bytes(), saved)

        # an edit that fails its check is not saved
        width = reopened["zones"][1]["w"]
        cuts = reopened["zones"][1]["cuts"]
        status, answer = self.save(reopened, [{"op": "cuts", "zone": 1, "offsets": cuts[:-1] + [width + 5]}])
        self.assertEqual(status, 422)
        self.assertEqual(answer["problems"], [f"zone 2: cut {width + 5} lies outside the zone (1..{width - 1})"])
        status, answer = self.save(reopened, [{"op": "cuts", "zone": 1, "offsets": cuts[1:]}])
        self.assertEqual(answer["problems"], [f"zone 2: {len(cuts) - 1} cuts for {len(cuts) + 1} PAWs: the text needs {len(cuts)}"])
        self.assertEqual((folder / "4b-reviewed.xml").read_bytes(), saved)

        # going back: the opened version's edits undone, saved over the newer copy, both kept
        status, answer = self.save(data, [], expected=reopened["etag"])
        self.assertEqual(status, 200, answer)
        self.assertEqual((folder / "4b-reviewed.xml").read_bytes(), machine)
        self.assertEqual(answer["versions"], 2)

        # a kept version restored becomes the newest; a version not kept is refused
        cases = [
            # (why, version, status, the reviewed copy after it)
            ("the first save", 1, 200, saved),
            ("the machine's file", 0, 200, machine),
            ("a version not kept", 9, 404, machine),
        ]
        for why, version, status, after in cases:
            with self.subTest(why):
                tag = self.page()["etag"]
                code, answer = self.server.json("/api/restore", {"page": "p1", "file": PAW, "version": version},
                                                headers={"If-Match": '"%s"' % tag})
                self.assertEqual(code, status, answer)
                self.assertEqual((folder / "4b-reviewed.xml").read_bytes(), after)
        self.assertEqual(self.server.json("/api/restore", {"page": "p1", "file": PAW, "version": 1},
                                          headers={"If-Match": '"%s"' % reopened["etag"]}),
                         (409, {"error": "not restored: someone saved this page after you opened it; reload it first"}))
        self.assertEqual(len(list((folder / ".review" / "history" / "4b-reviewed").iterdir())), 4)

    def test_export(self):
        data = self.page(file="5a-words.xml")
        status, answer = self.save(data, [{"op": "text", "zone": 0, "text": "\u0628\u0633\u0645\u0650"}], file="5a-words.xml")
        self.assertEqual(status, 200, answer)
        dest = self.root / "export"
        done = review_fixture.run_zonebatch("export", str(self.out), str(dest), "--zoneforge", review_fixture.zoneforge())
        self.assertEqual(done.stdout, f"exported: 2 pages (1 reviewed) to {dest}\n")
        p1 = (dest / "p1.xml").read_text(encoding="utf-8")
        self.assertIn("<PcGts", p1)
        self.assertIn('imageFilename="p1.tif"', p1)
        self.assertIn("\u0628\u0633\u0645\u0650", p1)
        self.assertNotIn("\u0628\u0633\u0645\u0650", (dest / "b" / "p2.xml").read_text(encoding="utf-8"))


class KilledAndRerunTest(unittest.TestCase):
    """A server killed in the middle of a save, and zonebatch run again over reviewed pages."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="review-test-")
        cls.root = pathlib.Path(cls.work.name)
        cls.out = review_fixture.make_run(cls.root)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def killed_save(self, folder: pathlib.Path, server: Server, ops_for) -> None:
        status, data = server.json("/api/page?" + query(page="p1", file=PAW))
        self.assertEqual(status, 200)
        body = {"page": "p1", "file": PAW, "base": data["etag"], "ops": ops_for(data)}
        def send():
            try:
                server.request("/api/save", body, headers={"If-Match": '"%s"' % data["etag"]})
            except OSError:
                pass  # the server is killed before it answers
        thread = threading.Thread(target=send, daemon=True)
        thread.start()
        deadline = time.monotonic() + 30
        while not list(folder.glob(".4b-reviewed.xml.*.tmp")):
            self.assertLess(time.monotonic(), deadline, "the save never wrote its temporary file")
            time.sleep(0.02)
        server.kill()

    def test_kill_mid_save_then_rerun(self):
        folder = self.out / "pages" / "p1"
        machine = (folder / PAW).read_bytes()
        move = lambda d: [{"op": "cuts", "zone": 0, "offsets": [d["zones"][0]["cuts"][0] + 2] + d["zones"][0]["cuts"][1:]}]

        # killed during the first save: no reviewed file at all
        self.killed_save(folder, Server(self.out, {"ZONEBATCH_REVIEW_SAVE_PAUSE": "60"}), move)
        self.assertFalse((folder / "4b-reviewed.xml").exists())
        self.assertEqual((folder / PAW).read_bytes(), machine)

        # a server started again saves; killed during the next save, the old copy stays whole
        server = Server(self.out)
        status, data = server.json("/api/page?" + query(page="p1", file=PAW))
        self.assertEqual(status, 200)
        status, answer = server.json("/api/save", {"page": "p1", "file": PAW, "base": data["etag"], "ops": move(data)},
                                     headers={"If-Match": '"%s"' % data["etag"]})
        self.assertEqual(status, 200, answer)
        self.assertEqual(list(folder.glob(".4b-reviewed.xml.*.tmp")), [])  # the killed server's copy went
        server.stop()
        saved = (folder / "4b-reviewed.xml").read_bytes()
        self.killed_save(folder, Server(self.out, {"ZONEBATCH_REVIEW_SAVE_PAUSE": "60"}), move)
        self.assertEqual((folder / "4b-reviewed.xml").read_bytes(), saved)
        self.assertEqual((folder / PAW).read_bytes(), machine)

        # a later run leaves the reviewed copy alone and shows the review in summary.csv
        corpus = self.root / "corpus"
        review_fixture.run_zonebatch(str(corpus), str(self.out), "--cores", "1", "--zoneforge",
                                     review_fixture.zoneforge(), check=False)
        self.assertEqual((folder / "4b-reviewed.xml").read_bytes(), saved)
        rows = {r["page"]: r for r in summary_rows(self.out)}
        self.assertEqual((rows["p1"]["reviewed"], rows["p1"]["review_edits"]), ("yes", "1"))
        self.assertRegex(rows["p1"]["reviewed_at"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$")
        self.assertEqual((rows["b/p2"]["reviewed"], rows["b/p2"]["review_edits"]), ("", ""))

        # a run after the transcription changed: new machine files, the review flagged as stale
        text = (corpus / "p1.txt").read_text(encoding="utf-8")
        (corpus / "p1.txt").write_text(text.replace("\u0627\u0644\u0644\u0647", "\u0627\u0644\u0644\u0647\u0645", 1), encoding="utf-8")
        review_fixture.run_zonebatch(str(corpus), str(self.out), "--cores", "1", "--zoneforge",
                                     review_fixture.zoneforge(), check=False)
        self.assertNotEqual((folder / PAW).read_bytes(), machine)
        self.assertEqual((folder / "4b-reviewed.xml").read_bytes(), saved)
        self.assertEqual({r["page"]: r["reviewed"] for r in summary_rows(self.out)}, {"p1": "stale", "b/p2": ""})
        index = (self.out / "report" / "index.html").read_text(encoding="utf-8")
        self.assertRegex(index, r'<td data-value="stale" class="flag"[^>]*>stale \(1\)</td>')


def summary_rows(out: pathlib.Path) -> list[dict]:
    import csv
    with (out / "summary.csv").open(encoding="utf-8", newline="") as handle:
        return list(csv.DictReader(handle))


if __name__ == "__main__":
    unittest.main()
