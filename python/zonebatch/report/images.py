"""Browser copies of page images: a screen-sized JPEG for the page view and a thumbnail."""

from __future__ import annotations

import dataclasses
import os
import pathlib

from PIL import Image

SCREEN_WIDTH = 1600   # the page view shows the page at most this wide before zooming
THUMB_WIDTH = 160
JPEG_QUALITY = 88


@dataclasses.dataclass
class PageImage:
    """PageImage is a page image and its browser copies: `width`, `height` are the source's own
    size in pixels (the zones' coordinate space); `screen` and `thumb` the written files."""

    width: int
    height: int
    screen: pathlib.Path
    screen_size: tuple[int, int]
    thumb: pathlib.Path


def _is_fresh(target: pathlib.Path, source: pathlib.Path) -> bool:
    try:
        return target.stat().st_mtime >= source.stat().st_mtime
    except OSError:
        return False


def _scaled(size: tuple[int, int], width: int) -> tuple[int, int]:
    """_scaled fits `size` to at most `width` pixels wide, keeping its proportions; an image
    already narrower keeps its size."""
    if size[0] <= width:
        return size
    return width, max(1, round(size[1] * width / size[0]))


def _save_jpeg(image: Image.Image, size: tuple[int, int], target: pathlib.Path) -> Image.Image:
    """_save_jpeg writes a resized copy through a temporary file, so that an interrupted run
    never leaves a half-written image that a later run would take as fresh, and returns it."""
    copy = image.resize(size, Image.LANCZOS) if size != image.size else image
    temporary = target.with_name(target.name + ".tmp")
    copy.save(temporary, "JPEG", quality=JPEG_QUALITY)
    os.replace(temporary, target)
    return copy


def convert_page_image(source: pathlib.Path, screen: pathlib.Path, thumb: pathlib.Path) -> PageImage:
    """convert_page_image writes `screen` and `thumb` from the first page of `source`, unless
    both are already newer than it. Bilevel, gray and palette images become gray JPEGs, all
    others RGB. Raises OSError (Pillow's UnidentifiedImageError included) for an unreadable
    source."""
    with Image.open(source) as image:
        size = image.size
        screen_size = _scaled(size, SCREEN_WIDTH)
        if not (_is_fresh(screen, source) and _is_fresh(thumb, source)):
            image.load()
            mode = "L" if image.mode in ("1", "L", "I;16", "I", "F") else "RGB"
            if image.mode == "P":
                mode = "RGB"
            converted = image.convert(mode)
            screen.parent.mkdir(parents=True, exist_ok=True)
            thumb.parent.mkdir(parents=True, exist_ok=True)
            shown = _save_jpeg(converted, screen_size, screen)
            _save_jpeg(shown, _scaled(size, THUMB_WIDTH), thumb)  # from the smaller copy: faster
    return PageImage(width=size[0], height=size[1], screen=screen, screen_size=screen_size, thumb=thumb)
