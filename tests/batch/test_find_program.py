"""Which zoneforge program zonebatch runs when it is not given one."""

from __future__ import annotations

import pytest

from zonebatch.engine import RunError, find_program


FIND_CASES = [
    # (why, executables made under the tree, given, expected, relative to the tree)
    ("the source tree's build after make build", ["build/src/zoneforge/zoneforge", "path/zoneforge"],
     None, "build/src/zoneforge/zoneforge"),
    ("an explicit --zoneforge wins", ["build/src/zoneforge/zoneforge", "own/zoneforge"],
     "own/zoneforge", "own/zoneforge"),
    ("the one beside the launcher (installed) wins", ["python/bin/zoneforge",
                                                      "build/src/zoneforge/zoneforge"],
     None, "python/bin/zoneforge"),
    ("no build: the one on PATH", ["path/zoneforge"], None, "path/zoneforge"),
]


@pytest.mark.parametrize("why, made, given, expected", FIND_CASES, ids=[c[0] for c in FIND_CASES])
def test_find_program(tmp_path, monkeypatch, why, made, given, expected):
    (tmp_path / "CMakeLists.txt").write_text("")
    for name in made:
        (tmp_path / name).parent.mkdir(parents=True, exist_ok=True)
        (tmp_path / name).write_text("#!/bin/sh\n")
        (tmp_path / name).chmod(0o755)
    monkeypatch.setenv("PATH", str(tmp_path / "path"))
    launcher = str(tmp_path / "python" / "bin" / "zonebatch")
    assert find_program(str(tmp_path / given) if given else None, launcher) == str(tmp_path / expected)


def test_find_program_outside_a_source_tree(tmp_path, monkeypatch):
    """A build folder counts only beside the source tree's python/bin, and nothing found is an
    error that says where it looked."""
    (tmp_path / "build/src/zoneforge").mkdir(parents=True)
    (tmp_path / "build/src/zoneforge/zoneforge").write_text("#!/bin/sh\n")
    (tmp_path / "build/src/zoneforge/zoneforge").chmod(0o755)
    monkeypatch.setenv("PATH", str(tmp_path / "path"))
    with pytest.raises(RunError) as error:  # no CMakeLists.txt: not a source tree
        find_program(None, str(tmp_path / "python" / "bin" / "zonebatch"))
    assert str(error.value) == ("cannot find zoneforge beside zonebatch, in the source tree's build "
                                "folder or on PATH; give --zoneforge PATH")
