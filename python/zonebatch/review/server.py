"""The review server: `zonebatch review OUT` serves a corpus run to a browser for correction.

Every request needs the access token printed at start: once as the query parameter `token`
(the answer then sets it as a cookie), after that from the cookie or the X-Review-Token
header. The server reads and writes page files under OUT only; names that resolve outside it,
through ".." or a symbolic link, are refused, and so are bodies over MAX_CONTENT_LENGTH.
"""

from __future__ import annotations

import hmac
import pathlib
import secrets
import threading
import types
import urllib.parse
from typing import Any

import flask
import jinja2

from zonebatch.report import corpus, pagefile, scores, writer
from zonebatch.review import edits, pageedit, store
from zonebatch.review.queue import ReviewQueue
from zonebatch.steps import PAWCUTS, page_folder
from zonebatch.report.scores import machine_files

_HERE = pathlib.Path(__file__).resolve().parent
_REPORT = _HERE.parent / "report"
COOKIE = "zonebatch_review"
HEADER = "X-Review-Token"
MAX_BODY = 4 * 1024 * 1024


class Refused(Exception):
    """Refused is a request the server turns down with `status` and a message for the reviewer."""

    def __init__(self, status: int, message: str):
        super().__init__(message)
        self.status = status


def _inside(out: pathlib.Path, path: pathlib.Path) -> pathlib.Path:
    """_inside resolves `path` (symbolic links included) and refuses it unless it stays in OUT."""
    resolved = path.resolve()
    if not resolved.is_relative_to(out):
        raise Refused(403, "that path leaves the output folder")
    return resolved


def create_app(out: pathlib.Path, token: str, max_body: int = MAX_BODY) -> flask.Flask:
    """create_app gives the review application of the run in `out`, answering only requests
    that carry `token`."""
    out = out.resolve()
    app = flask.Flask("zonebatch.review", template_folder=str(_HERE / "templates"),
                      static_folder=None)
    app.config["MAX_CONTENT_LENGTH"] = max_body
    app.jinja_loader = jinja2.ChoiceLoader([  # the report's templates are shared
        jinja2.FileSystemLoader(str(_HERE / "templates")),
        jinja2.FileSystemLoader(str(_REPORT / "templates")),
    ])
    queue = ReviewQueue(out)
    save_lock = threading.Lock()

    def token_ok(given: str | None) -> bool:
        return given is not None and hmac.compare_digest(given.encode("utf-8"), token.encode("utf-8"))

    @app.before_request
    def check_token():
        given = flask.request.args.get("token")
        if given is not None:
            if not token_ok(given):
                return flask.Response("wrong access token\n", 403, mimetype="text/plain")
            rest = [(k, v) for k, v in flask.request.args.items(multi=True) if k != "token"]
            target = flask.request.path + ("?" + urllib.parse.urlencode(rest) if rest else "")
            answer = flask.redirect(target, 303)
            answer.set_cookie(COOKIE, token, httponly=True, samesite="Strict")
            return answer
        if not (token_ok(flask.request.cookies.get(COOKIE)) or token_ok(flask.request.headers.get(HEADER))):
            return flask.Response("an access token is needed: open the address zonebatch review "
                                  "printed\n", 403, mimetype="text/plain")
        if (flask.request.content_length or 0) > max_body:
            return too_large(None)
        return None

    @app.errorhandler(Refused)
    def refused(error: Refused):
        if flask.request.path.startswith("/api/"):
            return flask.jsonify({"error": str(error)}), error.status
        return flask.Response(str(error) + "\n", error.status, mimetype="text/plain")

    @app.errorhandler(413)
    def too_large(_error):
        return flask.jsonify({"error": f"the request is larger than {max_body} bytes"}), 413

    def open_page(page: str | None) -> tuple[Any, pathlib.Path]:
        if not page:
            raise Refused(400, "no page named")
        folder = _inside(out, page_folder(out, page))
        row = queue.row(page)
        if row is None:
            raise Refused(404, f"{page}: no such page in summary.csv")
        return row, folder

    def machine_file(row: Any, folder: pathlib.Path, name: str | None) -> str:
        if not name or "/" in name or "\\" in name or store.is_reviewed_name(name):
            raise Refused(400, f"{name}: not a machine page file's name")
        _inside(out, folder / name)
        if not (folder / name).is_file():
            raise Refused(404, f"{name}: no such page file in the page folder")
        for written in (folder / store.reviewed_name(name), folder / store.REVIEW_FOLDER):
            if written.exists() or written.is_symlink():
                _inside(out, written)
        return name

    def report_copy(row: Any, kind: str) -> str | None:
        """report_copy names the report's copy of the page's scan in OUT/report/KIND (images or
        thumbs) when there is one; the scan itself lies outside OUT and is never read."""
        named = row.fields.get("image", "").strip()
        if named:
            candidate = out / "report" / kind / writer._image_name(pathlib.Path(named))
            if candidate.is_file():
                return candidate.name
        return None

    def page_data(row: Any, folder: pathlib.Path, machine: str) -> dict[str, Any]:
        data = store.current(folder, machine)
        try:
            lines = pageedit.PageLines(data)
        except pageedit.EditError as error:
            raise Refused(422, f"{machine}: {error}")
        count = len(lines.zone_lines())
        zones = [pageedit.zone_fields(lines, k) for k in range(count)]
        width = height = None
        for text, _ in lines.lines:
            if pagefile.attribute(text, "yven_type") == "DL_PAGE":
                width, height = pagefile._int(pagefile.attribute(text, "width")), pagefile._int(pagefile.attribute(text, "height"))
        if not width or not height:
            width = max((z["x"] + z["w"] for z in zones if z["x"] is not None and z["w"] is not None), default=1000)
            height = max((z["y"] + z["h"] for z in zones if z["y"] is not None and z["h"] is not None), default=1400)
        state = store.read_state(folder)["files"].get(machine, {})
        image_name = report_copy(row, "images")
        return {
            "page": row.page, "file": machine, "reviewedFile": store.reviewed_name(machine),
            "hasReviewed": (folder / store.reviewed_name(machine)).is_file(),
            "etag": store.etag(data), "width": width, "height": height,
            "image": "/images/" + image_name if image_name else None,
            "zones": zones,
            "order": pagefile.reading_order([types.SimpleNamespace(id=z["id"], next_id=z["next"]) for z in zones]),
            "reviewedZones": state.get("zones", []), "edits": state.get("edits", 0),
            "when": state.get("when"), "versions": len(store.versions(folder, machine)),
            "files": machine_files(row), "stale": store.page_review(folder)["reviewed"] == "stale",
        }

    @app.get("/")
    def index():
        rows = queue.rows()
        entries = []
        for row in rows:
            files = machine_files(row)
            default = PAWCUTS if PAWCUTS in files else (files[0] if files else None)
            entries.append({"row": row, "figures": scores.page_figures(row),
                            "href": "/page?" + urllib.parse.urlencode({"page": row.page, "file": default or ""}),
                            "thumb": "/thumbs/" + thumb if (thumb := report_copy(row, "thumbs")) else None})
        items = queue.items()
        return flask.render_template("review_index.html", root="/report/", entries=entries,
                                     items=items[:500], total=len(items), out=str(out), skipped=[],
                                     counts=corpus.filter_counts(rows),
                                     threshold=scores.threshold())

    @app.get("/page")
    def page_view():
        row, folder = open_page(flask.request.args.get("page"))
        machine = machine_file(row, folder, flask.request.args.get("file"))
        data = page_data(row, folder, machine)
        return flask.render_template("review_page.html", root="/report/", row=row, data=data,
                                     data_json=writer._json_for_script(data))

    @app.get("/api/page")
    def api_page():
        row, folder = open_page(flask.request.args.get("page"))
        machine = machine_file(row, folder, flask.request.args.get("file"))
        return flask.jsonify(page_data(row, folder, machine))

    @app.get("/api/queue")
    def api_queue():
        return flask.jsonify([item.as_json() for item in queue.items()])

    @app.post("/api/save")
    def api_save():
        body = flask.request.get_json(silent=True)
        if not isinstance(body, dict) or not isinstance(body.get("ops"), list):
            raise Refused(400, "the body must be JSON with a list of edits in `ops`")
        row, folder = open_page(body.get("page"))
        machine = machine_file(row, folder, body.get("file"))
        expected = flask.request.headers.get("If-Match", "").strip('"') or str(body.get("expected", ""))
        with save_lock:
            base = store.find_version(folder, machine, str(body.get("base", "")))
            if base is None:
                raise Refused(409, "the version these edits were made on is not known here: "
                                   "reload the page")
            try:
                step = next((e.name for e in corpus.page_file_steps(row) if e.file == machine), "")
                data, problems, touched = edits.apply_edits(base, body["ops"], edits.CUT_STEPS.get(step))
            except pageedit.EditError as error:
                raise Refused(422, str(error))
            if problems:
                return flask.jsonify({"error": "not saved: " + "; ".join(problems), "problems": problems}), 422
            if body.get("checkOnly"):
                return flask.jsonify({"ok": True})
            try:
                tag = store.save(folder, machine, data, expected, len(
                    [op for op in body["ops"] if isinstance(op, dict) and op.get("op") != "accept"]), touched)
            except store.StaleError:
                raise Refused(409, "not saved: someone saved this page after you opened it; "
                                   "reload it to see their changes, then make yours again")
        queue.refresh(row.page)
        state = store.read_state(folder)["files"].get(machine, {})
        return flask.jsonify({"etag": tag, "reviewedZones": state.get("zones", []),
                              "edits": state.get("edits", 0), "when": state.get("when"),
                              "versions": len(store.versions(folder, machine))})

    @app.post("/api/restore")
    def api_restore():
        body = flask.request.get_json(silent=True)
        if not isinstance(body, dict) or not isinstance(body.get("version"), int):
            raise Refused(400, "the body must be JSON naming a `version` number")
        row, folder = open_page(body.get("page"))
        machine = machine_file(row, folder, body.get("file"))
        expected = flask.request.headers.get("If-Match", "").strip('"')
        with save_lock:
            try:
                tag = store.restore(folder, machine, body["version"], expected)
            except IndexError:
                raise Refused(404, f"version {body['version']} is not kept")
            except store.StaleError:
                raise Refused(409, "not restored: someone saved this page after you opened it; reload it first")
        queue.refresh(row.page)
        return flask.jsonify({"etag": tag, "versions": len(store.versions(folder, machine))})

    @app.get("/<any(images, thumbs):kind>/<name>")
    def image(kind: str, name: str):
        folder = _inside(out, out / "report" / kind)
        _inside(out, folder / name)
        return flask.send_from_directory(folder, name)

    @app.get("/static/review/<name>")
    def review_static(name: str):
        return flask.send_from_directory(_HERE / "static", name)

    @app.get("/report/static/<name>")
    def report_static(name: str):
        return flask.send_from_directory(_REPORT / "static", name)

    return app


def new_token() -> str:
    """new_token gives a fresh random access token."""
    return secrets.token_urlsafe(24)


def serve(out: pathlib.Path, host: str, port: int, token: str | None = None) -> None:
    """serve runs the review server until interrupted, printing the address to open (with the
    token) on standard output once it listens; port 0 takes a free port."""
    from werkzeug.serving import make_server

    token = token or new_token()
    server = make_server(host, port, create_app(out, token), threaded=True)
    shown = f"[{host}]" if ":" in host else host
    print(f"review: http://{shown}:{server.server_port}/?token={token}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
