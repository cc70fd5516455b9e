"""Finds the sources: the files below every content/ folder, which share one namespace that ignores case."""

import fnmatch
import hashlib
import os
import re
from functools import cached_property
from pathlib import Path

from . import yaml_source
from .errors import BakeError, Where

_SKIPPED_FOLDERS = {"build", "node_modules", "__pycache__", "tests", "docs"}
_KINDS_OF_DRAWING = {"mesh", "texture", "sprite"}


def digest_of(data: bytes) -> str:
    return hashlib.blake2b(data, digest_size=16).hexdigest()


class Source:
    """One source file. For games/space/content/Space/ship.template.yaml, `name` is "Space/ship.template.yaml",
    `path` (the asset's path) is "Space/ship" and `kind` is "template.yaml"."""

    def __init__(self, file: Path, name: str, shown_as: str):
        self.file = file
        self.name = name
        self.where = Where(shown_as)
        folder, slash, base = name.rpartition("/")
        pieces = base.split(".")
        has_two_suffixes = len(pieces) > 2 and (pieces[-1] in ("yaml", "py") or pieces[-2] in _KINDS_OF_DRAWING)
        stem = max(1, len(pieces) - (2 if has_two_suffixes else 1))
        self.path = folder + slash + ".".join(pieces[:stem])
        self.kind = ".".join(pieces[stem:]).lower()

    @cached_property
    def digest(self) -> str:
        return digest_of(self.bytes())

    def bytes(self) -> bytes:
        return self.file.read_bytes()

    def text(self) -> str:
        data = self.bytes()
        try:
            return data.decode()
        except UnicodeDecodeError as error:
            raise BakeError("not UTF-8", Where(self.where.file, data.count(b"\n", 0, error.start) + 1)) from None

    def yaml(self):
        """The parsed document; see `yaml_source`."""
        return yaml_source.parse(self.text(), self.where.file)


class Content:
    """All sources below a project's root."""

    def __init__(self, root: Path):
        self._sources: dict[str, Source] = {}
        self.errors: list[BakeError] = []
        for folder in _content_folders(root):
            for file in _files_below(folder):
                self._add(Source(file, file.relative_to(folder).as_posix(), file.relative_to(root).as_posix()))
        self._sources = dict(sorted(self._sources.items()))

    def __iter__(self):
        return iter(self._sources.values())

    def find(self, name: str) -> Source | None:
        return self._sources.get(name.lower())

    def matching(self, pattern: str) -> list[Source]:
        """Sources whose names fit a shell pattern, in which `*` also matches slashes."""
        fits = re.compile(fnmatch.translate(pattern.lower())).match
        return [source for name, source in self._sources.items() if fits(name)]

    def _add(self, source: Source) -> None:
        first = self._sources.setdefault(source.name.lower(), source)
        if first is not source:
            self.errors.append(BakeError(f"has the same name as {first.where.file}", source.where))


def _content_folders(root: Path):
    for folder, children, _ in os.walk(root):
        children[:] = sorted(name for name in children if name not in _SKIPPED_FOLDERS and not name.startswith("."))
        if "content" in children:
            children.remove("content")
            yield Path(folder, "content")


def _files_below(root: Path):
    for folder, children, files in os.walk(root):
        children[:] = sorted(name for name in children if name != "__pycache__" and not name.startswith("."))
        yield from (Path(folder, name) for name in sorted(files) if not name.startswith(".") and name[-1] != "~")
