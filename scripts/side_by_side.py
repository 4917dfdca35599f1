#!/usr/bin/python3
"""side_by_side.py LEFT RIGHT OUT: draws two page drawings side by side, a white gutter between
them, into OUT (the format follows OUT's extension)."""

import sys

from PIL import Image


def main() -> int:
    if len(sys.argv) != 4:
        print("usage: side_by_side.py LEFT RIGHT OUT", file=sys.stderr)
        return 2
    left, right = (Image.open(path).convert("RGB") for path in sys.argv[1:3])
    gutter = 40
    both = Image.new("RGB", (left.width + gutter + right.width, max(left.height, right.height)),
                     "white")
    both.paste(left, (0, 0))
    both.paste(right, (left.width + gutter, 0))
    both.save(sys.argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main())
