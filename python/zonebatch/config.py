"""Loading and checking a run's configuration (defaults in default.yaml beside this module)."""

from __future__ import annotations

import pathlib
from typing import Any

import yaml

DEFAULT_FILE = pathlib.Path(__file__).with_name("default.yaml")

# The allowed values of the keys that name a choice.
CHOICES = {
    "binarize": ("niblack", "bin", "none"),
    "lines": ("textline", "seams", "pagexml"),
    "wordcuts": ("segword", "segwordcc", "none"),
    "pawcuts": ("paw", "pawcc", "none"),
}


class ConfigError(Exception):
    """A configuration file that cannot be used; the message names the file and the key."""


def _read(path: pathlib.Path) -> dict[str, Any]:
    try:
        text = path.read_text(encoding="utf-8")
    except OSError as e:
        raise ConfigError(f"{path}: cannot read: {e.strerror}") from None
    try:
        data = yaml.safe_load(text)
    except yaml.YAMLError as e:
        raise ConfigError(f"{path}: not YAML: {str(e).splitlines()[0]}") from None
    if data is None:
        return {}
    if not isinstance(data, dict):
        raise ConfigError(f"{path}: expected a mapping of keys to values")
    return data


def _is_int(value: Any) -> bool:
    return isinstance(value, int) and not isinstance(value, bool)


def _check(key: str, value: Any) -> str | None:
    """Returns what is wrong with `value` for `key`, or None."""
    if key in CHOICES:
        if value is False and "none" in CHOICES[key]:  # YAML reads a bare "no"/"false" as False
            return None
        return None if value in CHOICES[key] else "one of " + ", ".join(CHOICES[key])
    if key == "binarize_threshold":
        return None if _is_int(value) and 0 <= value <= 255 else "a whole number 0..255"
    if key == "max_lines":
        return None if _is_int(value) and value >= 0 else "a whole number 0 or more"
    if key == "verify":
        return None if isinstance(value, bool) else "true or false"
    if key in ("render", "pagexml_export"):
        ok = isinstance(value, list) and all(isinstance(v, str) and v and "/" not in v for v in value)
        return None if ok else "a list of page file names without .xml"
    if key == "step_timeout":
        return None if isinstance(value, (int, float)) and not isinstance(value, bool) and value > 0 else "seconds, more than 0"
    if key == "max_failed_share":
        return None if isinstance(value, (int, float)) and not isinstance(value, bool) and 0 <= value <= 1 else "a number 0..1"
    if key == "group_size":
        return None if _is_int(value) and value >= 1 else "a whole number 1 or more"
    return None


def load_config(path: pathlib.Path | None) -> dict[str, Any]:
    """Returns the defaults overlaid with the keys of `path` (when given), every value checked.

    Raises ConfigError for an unreadable file, an unknown key or a value out of range."""
    config = _read(DEFAULT_FILE)
    if path is not None:
        for key, value in _read(path).items():
            if key not in config:
                raise ConfigError(f"{path}: unknown key '{key}'")
            config[key] = value
    for key, value in config.items():
        problem = _check(key, value)
        if problem:
            raise ConfigError(f"{path or DEFAULT_FILE}: '{key}' must be {problem}, not {value!r}")
        if key in CHOICES and value is False:
            config[key] = "none"
    return config
