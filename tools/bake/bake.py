#!/usr/bin/python3
"""Turns every content/ folder of the project into the app's data folder. See docs/content.md."""

import argparse
import os
import sys
from pathlib import Path

# Jobs run in parallel processes, so the numeric libraries must not start threads of their own.
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")

from baker.core.locations import PROJECT_ROOT, cache_folder
from baker.core.runner import bake


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", type=Path, default=PROJECT_ROOT / "build/data", help="the data folder to fill")
    parser.add_argument("--root", type=Path, default=PROJECT_ROOT, help="where to look for content/ folders")
    parser.add_argument("--cache", type=Path, default=cache_folder() / "bake", help="where results are kept")
    parser.add_argument("--jobs", type=int, default=os.cpu_count(), help="how many jobs run at once")
    options = parser.parse_args()

    report = bake(options.root.resolve(), options.out.resolve(), options.cache, options.jobs)
    for error in report.errors:
        print(error, file=sys.stderr)
    print(report.summary())
    return 1 if report.errors else 0


if __name__ == "__main__":
    sys.exit(main())
