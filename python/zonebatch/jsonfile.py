"""Writing the run's JSON files (steps.json, the run's state) so that no reader sees half a file."""

from __future__ import annotations

import json
import os
import pathlib
from typing import Any


def write_json(path: pathlib.Path, data: Any, sort_keys: bool = False,
               only_if_changed: bool = False) -> None:
    """write_json replaces `path` with `data` as JSON (indented by one, ending in a newline) in
    one step, through path.tmp, so that a killed run never leaves half a file.

    Notes:
      1. The text is ASCII: names that are not UTF-8 survive as \\udcXX escapes.
      2. With `only_if_changed`, a file that already holds exactly that text is left alone and
         keeps its modification time (Snakemake then does not see it as new)."""
    text = json.dumps(data, indent=1, sort_keys=sort_keys) + "\n"
    if only_if_changed:
        try:
            if path.read_text(encoding="utf-8") == text:
                return
        except (OSError, UnicodeDecodeError):
            pass
    tmp = path.with_name(path.name + ".tmp")
    tmp.write_text(text, encoding="ascii")
    os.replace(tmp, path)
