"""The picture set: an npm package, pinned in tools/bake/pictures and installed into the shared cache on first use."""

import fcntl
import json
import shutil
from functools import cache
from pathlib import Path

from ..core.content import digest_of
from ..core.errors import Where, unknown
from ..core.jobs import run_tool
from ..core.locations import BAKER_ROOT, cache_folder
from . import svg
from .drawing import Group, matrix

LOCK_FILE = "pictures/package-lock.json"
_ICONS = "node_modules/@iconify-json/fluent-emoji-flat/icons.json"
_FRAME = 32  # the side of a picture's viewBox
_NATURAL_SIZE = 256  # units that this frame measures unless a size is given


def install() -> Path:
    """The file of all pictures, fetched if this machine lacks it."""
    lock_file = BAKER_ROOT / LOCK_FILE
    folder = cache_folder() / "pictures" / digest_of(lock_file.read_bytes())
    icons = folder / "icons.json"
    if not icons.exists():
        folder.mkdir(parents=True, exist_ok=True)
        with open(folder / "lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            if not icons.exists():
                shutil.copy(lock_file, folder)
                shutil.copy(lock_file.with_name("package.json"), folder)
                run_tool("npm", "ci", "--prefix", folder, "--ignore-scripts", "--no-audit", "--no-fund")
                (folder / _ICONS).replace(icons)
    return icons


@cache
def _bodies() -> dict[str, str]:
    package = json.loads(install().read_bytes())
    bodies = {name: icon["body"] for name, icon in package["icons"].items()}
    return bodies | {name: bodies[alias["parent"]] for name, alias in package["aliases"].items()}


def names() -> list[str]:
    return sorted(_bodies())


@cache
def drawing(name: str) -> Group:
    """The picture, around the middle of its bounds. A job that uses one depends on `LOCK_FILE`."""
    if name not in _bodies():
        raise unknown("art or picture", name, _bodies())
    text = f'<svg viewBox="0 0 {_FRAME} {_FRAME}">{_bodies()[name]}</svg>'
    picture, scale = svg.read(text, Where(f"picture {name}"), foreign=True), _NATURAL_SIZE / _FRAME
    x, y = picture.point_at(0.5, 0.5)
    return picture.transformed(matrix(-x * scale, -y * scale, 0, scale, scale))
