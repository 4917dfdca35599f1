"""A small corpus run made by the real zonebatch for the review tests, and a review server on
127.0.0.1 run as its own process.

The corpus is the bundled sample page (p1) and a copy of it in a sub-folder (b/p2) with a
Latin transcription: right-to-left numbering puts each line's last Latin word first, so its
verification fails."""

from __future__ import annotations

import json
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import urllib.error
import urllib.request

ROOT = pathlib.Path(__file__).resolve().parents[2]
ZONEBATCH = ROOT / "python" / "bin" / "zonebatch"
LATIN_TEXT = "one two three four\nfive six seven eight\nnine ten eleven\ntwelve thirteen fourteen\n"


def zoneforge() -> str:
    return str(pathlib.Path(os.environ["ZONEFORGE"]).resolve())


def run_zonebatch(*args: str, check: bool = True) -> subprocess.CompletedProcess:
    done = subprocess.run([sys.executable, str(ZONEBATCH), *args], capture_output=True, text=True,
                          timeout=600, env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
    if check and done.returncode != 0:
        raise AssertionError(f"zonebatch {' '.join(args)}: {done.returncode}\n{done.stdout}\n{done.stderr}")
    return done


def make_run(root: pathlib.Path) -> pathlib.Path:
    """make_run writes root/corpus and runs zonebatch (the default configuration) into root/out."""
    corpus = root / "corpus"
    (corpus / "b").mkdir(parents=True)
    shutil.copyfile(ROOT / "samples" / "sample.tif", corpus / "p1.tif")
    shutil.copyfile(ROOT / "samples" / "sample.txt", corpus / "p1.txt")
    shutil.copyfile(ROOT / "samples" / "sample.tif", corpus / "b" / "p2.tif")
    (corpus / "b" / "p2.txt").write_text(LATIN_TEXT, encoding="utf-8")
    out = root / "out"
    run_zonebatch(str(corpus), str(out), "--cores", "1", "--zoneforge", zoneforge(), check=False)
    return out


class Server:
    """Server is `zonebatch review OUT --port 0` in a process of its own; `base` is its address
    and `token` its access token."""

    def __init__(self, out: pathlib.Path, env: dict[str, str] | None = None):
        self.process = subprocess.Popen(
            [sys.executable, str(ZONEBATCH), "review", str(out), "--port", "0"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
            env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1", **(env or {})))
        line = self.process.stdout.readline()
        match = re.match(r"review: (http://127\.0\.0\.1:\d+)/\?token=(\S+)$", line.strip())
        if not match:
            self.process.kill()
            raise AssertionError(f"no address printed: {line!r} {self.process.stderr.read()}")
        self.base, self.token = match.group(1), match.group(2)
        self.url = line.split(" ", 1)[1].strip()

    def request(self, path: str, body: object = None, token: bool = True, headers: dict | None = None,
                raw: bytes | None = None) -> tuple[int, bytes]:
        """request sends GET (POST when a body is given) with the token header; returns the status
        and the body, also for error statuses."""
        data = raw if raw is not None else (None if body is None else json.dumps(body).encode("utf-8"))
        sent = dict(headers or {})
        if token:
            sent["X-Review-Token"] = self.token
        if data is not None:
            sent["Content-Type"] = "application/json"
        try:
            with urllib.request.urlopen(urllib.request.Request(self.base + path, data=data, headers=sent),
                                        timeout=30) as answer:
                return answer.status, answer.read()
        except urllib.error.HTTPError as error:
            return error.code, error.read()

    def json(self, path: str, body: object = None, **kwargs) -> tuple[int, dict]:
        status, data = self.request(path, body, **kwargs)
        return status, json.loads(data)

    def kill(self) -> None:
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
        self.process.wait(timeout=30)
        self.process.stdout.close()
        self.process.stderr.close()

    def stop(self) -> None:
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
        self.kill()
