"""Where the project and the cache that its working copies share are."""

import os
from pathlib import Path

BAKER_ROOT = Path(__file__).resolve().parents[2]
PROJECT_ROOT = BAKER_ROOT.parents[1]


def cache_folder() -> Path:
    return Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache") / "quorvane"
