#!/usr/bin/python3
"""Bakes, then draws scenes, templates, art or pictures to one PNG without the engine. See docs/content.md."""

import argparse
import os
import sys
from pathlib import Path

os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")

from baker import sheets
from baker.core.errors import BakeError
from baker.core.locations import PROJECT_ROOT, cache_folder
from baker.core.runner import bake


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("names", nargs="+", help="asset paths, art or picture names, or shell patterns of them")
    parser.add_argument("-o", "--out", type=Path, default=PROJECT_ROOT / "build/preview.png")
    parser.add_argument("--width", type=int, default=1500, help="of the whole sheet, in pixels")
    parser.add_argument("--aspect", type=float, default=19.5 / 9, help="of a scene's screen; 4:3 is marked inside it")
    parser.add_argument("--pieces", action="store_true", help="number the art's pieces, over a grid of tenths")
    options = parser.parse_args()

    data, cache = PROJECT_ROOT / "build/data", cache_folder() / "bake"
    errors = bake(PROJECT_ROOT, data, cache, os.cpu_count()).errors
    try:
        subjects = sheets.Subjects(PROJECT_ROOT, data, cache).find(options.names, options.aspect, options.pieces)
        sheets.contact_sheet(subjects, options.width).save(options.out)
        print(options.out)
    except BakeError as error:
        errors.append(str(error))
    for error in errors:
        print(error, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
