"""What generators work with: a `Plan` to which they add jobs, and the `Output` that each job writes to."""

import fnmatch
import json
import subprocess
from dataclasses import dataclass
from functools import cached_property
from pathlib import Path
from typing import Callable

from . import fingerprint
from .cache import Cache, Result
from .content import Content, Source, digest_of
from .errors import BakeError, Where
from .locations import BAKER_ROOT

# Raise this when a change in this package alters what unchanged jobs write.
_CACHE_VERSION = 1
_FLOAT_DIGITS = 7

ASSETS = "assets/"
FILES = "files/"


@dataclass
class Job:
    name: str
    function: Callable
    arguments: tuple
    where: Where | None
    stage: int
    replaces: bool

    @cached_property
    def key(self) -> str:
        text = f"{_CACHE_VERSION}|{fingerprint.of_function(self.function)}|{fingerprint.of_value(self.arguments)}"
        return digest_of(text.encode())


class Plan:
    """Collects the jobs of a bake. Planning is never cached, so it should do little but read YAML."""

    def __init__(self, content: Content):
        self._content = content
        self.jobs: list[Job] = []
        self.claimed: set[str] = set()

    def sources(self, pattern: str) -> list[Source]:
        """Sources whose names fit a pattern such as "*.tune.yaml" or "Scenes/*", in name order."""
        found = self._content.matching(pattern)
        self.claimed.update(source.name for source in found)
        return found

    def source(self, name: str) -> Source | None:
        """The source of that name ("Letters/faces.yaml"), if there is one."""
        found = self._content.find(name)
        if found:
            self.claimed.add(found.name)
        return found

    def job(self, name: str, function: Callable, *arguments, where=None, stage=0, replaces=False) -> None:
        """Has `function(out, *arguments)` run in a worker process, unless its result is cached.

        The arguments are plain data, dataclasses or `Source`s. Errors without a place are blamed on `where`, by
        default the first `Source` argument. A job can read what jobs of lower stages baked; scenes and templates
        are stage 1. The sounds of a job that `replaces` displace those of other jobs at the same asset path.
        """
        where = where or next((each.where for each in arguments if isinstance(each, Source)), None)
        self.jobs.append(Job(name, function, arguments, where, stage, replaces))


class Inputs:
    """The present state of everything that jobs can read besides their arguments."""

    def __init__(self, content: Content):
        self.content = content
        self.baked: dict[str, str] = {}  # lower-case path in the data folder -> digest
        self.baked_assets: dict[str, str] = {}  # lower-case name -> name
        self.system_files: dict[str, str | None] = {}

    def set_baked(self, files: dict[str, str]) -> None:
        self.baked = {name.lower(): digest for name, digest in files.items()}
        assets = (name.removeprefix(ASSETS) for name in files if name.startswith(ASSETS))
        self.baked_assets = {name.lower(): name for name in assets}

    def baked_names(self, pattern: str) -> list[str]:
        return sorted(self.baked_assets[name] for name in fnmatch.filter(self.baked_assets, pattern.lower()))

    def digest(self, name: str) -> str | None:
        kind, _, what = name.partition(":")
        if kind == "source":
            source = self.content.find(what)
            return source.digest if source else None
        if kind == "baked":
            return self.baked.get(what.lower())
        if kind == "names":
            return digest_of(repr(self.baked_names(what)).encode())
        if what not in self.system_files:
            file = BAKER_ROOT / what
            self.system_files[what] = digest_of(file.read_bytes()) if file.is_file() else None
        return self.system_files[what]


class Output:
    """Takes what one job makes, and notes what it reads so that a change there runs it again."""

    def __init__(self, inputs: Inputs, cache: Cache):
        self._inputs = inputs
        self._cache = cache
        self.result = Result()

    def asset(self, name: str, data: bytes | str) -> None:
        """Writes the asset `name`, given with its extension."""
        self._write(ASSETS, name, data)

    def json(self, name: str, value) -> None:
        """Writes a JSON asset, such as "Letters/A.template". NumPy values are welcome."""
        self.asset(name, _json_text(value))

    def mesh(self, path: str, mesh) -> str:
        """Writes a `baker.mesh.Mesh` at an asset path and returns that path."""
        self.asset(path + ".mesh", mesh.encode())
        return path

    def data_file(self, name: str, value) -> None:
        """Writes a read-only data file, such as "zelk-quorvane/PaletteCache.json", from bytes, text or JSON data."""
        self._write(FILES, name, value if isinstance(value, (bytes, str)) else _json_text(value))

    def label(self, label: str, path: str) -> None:
        """Lists an asset path, or all that fit a shell pattern, under a label of the catalogue."""
        self.result.labels.append([label, path])

    def source(self, name: str) -> Source | None:
        """The source of that name, if there is one."""
        self._note(f"source:{name}")
        return self._inputs.content.find(name)

    def search(self, pattern: str) -> list[Source]:
        """Sources to look through. This notes nothing: ask `source` for the one that is used in the end."""
        return self._inputs.content.matching(pattern)

    def baked(self, name: str) -> bytes | None:
        """The asset `name`, with its extension, if a job of an earlier stage made it."""
        digest = self._note(f"baked:{ASSETS}{name}")
        return self._cache.get(digest) if digest else None

    def baked_names(self, pattern: str) -> list[str]:
        """The assets of earlier stages whose names, with the extension, fit a shell pattern."""
        self._note(f"names:{pattern}")
        return self._inputs.baked_names(pattern)

    def system_file(self, file: Path | str) -> Path:
        """Declares that the job depends on an installed file, such as a font, or on one relative to tools/bake."""
        if not self._note(f"system:{file}"):
            raise BakeError(f"{file} is not installed; run scripts/setup")
        return BAKER_ROOT / file

    def _note(self, name: str) -> str | None:
        self.result.inputs[name] = self._inputs.digest(name)
        return self.result.inputs[name]

    def _write(self, folder: str, name: str, data: bytes | str) -> None:
        if any(piece in ("", ".", "..") for piece in name.split("/")):
            raise BakeError(f"'{name}' is not a usable path")
        digest = self._cache.put(data.encode() if isinstance(data, str) else data)
        if self.result.files.setdefault(folder + name, digest) != digest:
            raise BakeError(f"{name} is made twice")


def run_tool(*command, stdin: bytes = b"") -> bytes:
    """Runs a program and returns its output; its failure is a `BakeError`."""
    try:
        done = subprocess.run([str(word) for word in command], input=stdin, capture_output=True)
    except FileNotFoundError:
        raise BakeError(f"{command[0]} is not installed; run scripts/setup") from None
    if done.returncode:
        raise BakeError(f"{command[0]} failed: {done.stderr.decode(errors='replace').strip()}")
    return done.stdout


def _json_text(value) -> str:
    try:
        return json.dumps(_plain(value), ensure_ascii=False, allow_nan=False, separators=(",", ":"))
    except ValueError:
        raise BakeError("a number is not finite") from None


def _plain(value):
    if hasattr(value, "tolist"):
        value = value.tolist()
    if isinstance(value, float):
        value = float(f"{value:.{_FLOAT_DIGITS}g}")
        return int(value) if value.is_integer() and abs(value) < 2**31 else value
    if isinstance(value, dict):
        return {key: _plain(item) for key, item in value.items()}
    if isinstance(value, (list, tuple)):
        return [_plain(item) for item in value]
    return value
