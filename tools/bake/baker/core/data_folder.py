"""Gathers the results of jobs and makes the data folder hold exactly those."""

import fnmatch
import json
import os
from pathlib import Path

from .cache import Cache, Result, write_atomically
from .errors import BakeError
from .jobs import ASSETS, FILES, Job
from .locations import BAKER_ROOT

_STATE_FILE = ".bake-state.json"
_SOUND_EXTENSIONS = (".ogg", ".wav")


def file_stamp(file: Path | str) -> list[int] | None:
    try:
        status = os.stat(file)
    except FileNotFoundError:
        return None
    return [status.st_size, status.st_mtime_ns]


def gather(finished: list[tuple[Job, Result]], errors: list[str]) -> dict[str, str]:
    """The files of all results, by digest. Two jobs may make one file only if they agree on its content."""
    files, makers = {}, {}
    for job, result in sorted(finished, key=lambda pair: not pair[0].replaces):
        for name, digest in result.files.items():
            stem, extension = os.path.splitext(name.lower())
            is_sound = extension in _SOUND_EXTENSIONS
            maker, made = makers.setdefault(stem + (".sound" if is_sound else extension), (job, name))
            if maker is job:
                files[name] = digest
            elif files[made] != digest and not (is_sound and maker.replaces and not job.replaces):
                errors.append(str(BakeError(f"{name} is also made by {maker.where or maker.name}", job.where)))
    return files


def listings(finished: list[tuple[Job, Result]], files: dict[str, str], errors: list[str]) -> dict[str, bytes]:
    """The index of the assets and the table of labels."""
    assets = sorted(name[len(ASSETS) :] for name in files if name.startswith(ASSETS))
    paths = {path.lower(): path for path in (os.path.splitext(name)[0] for name in assets)}
    labels: dict[str, dict[str, None]] = {}
    for job, result in finished:
        for label, pattern in result.labels:
            pattern = pattern.lower()
            fitting = [pattern] if pattern in paths else fnmatch.filter(paths, pattern)
            if not fitting:
                errors.append(str(BakeError(f"no asset fits '{pattern}' of the label {label}", job.where)))
            labels.setdefault(label, {}).update(dict.fromkeys(paths[path] for path in fitting))
    table = {label: list(labels[label]) for label in sorted(labels)}
    return {
        ASSETS + "index.txt": "".join(name + "\n" for name in assets).encode(),
        "labels.json": json.dumps(table, ensure_ascii=False, indent=1).encode(),
    }


class DataFolder:
    """The output folder, with a note of what was put there and from which state of the sources."""

    def __init__(self, folder: Path):
        self._folder = folder
        try:
            self._state = json.loads((folder / _STATE_FILE).read_bytes())
        except (FileNotFoundError, ValueError):
            self._state = {"sources": None, "system": {}, "files": {}}

    def is_current(self, sources_stamp: str) -> bool:
        return (
            self._state["sources"] == sources_stamp
            and all(file_stamp(BAKER_ROOT / file) == stamp for file, stamp in self._state["system"].items())
            and all(self._holds(name, digest) for name, (digest, _) in self._state["files"].items())
        )

    def fill(self, files: dict[str, str], cache: Cache, sources_stamp: str | None, system_files) -> None:
        """Writes what differs. Without a stamp the bake was incomplete, and nothing is removed."""
        if sources_stamp:
            self._remove_all_but(files)
        noted = {}
        for name, digest in files.items():
            if not self._holds(name, digest):
                write_atomically(self._folder / name, cache.get(digest))
            noted[name] = [digest, file_stamp(self._folder / name)]
        system = {file: file_stamp(BAKER_ROOT / file) for file in system_files}
        self._state = {"sources": sources_stamp, "system": system, "files": noted}
        write_atomically(self._folder / _STATE_FILE, json.dumps(self._state).encode())

    def _holds(self, name: str, digest: str) -> bool:
        return self._state["files"].get(name) == [digest, file_stamp(f"{self._folder}/{name}")]

    def _remove_all_but(self, files: dict[str, str]) -> None:
        for top in (ASSETS, FILES):
            for folder, _, names in os.walk(self._folder / top, topdown=False):
                prefix = Path(folder).relative_to(self._folder).as_posix()
                for name in names:
                    if f"{prefix}/{name}" not in files:
                        os.remove(f"{folder}/{name}")
                if not os.listdir(folder):
                    os.rmdir(folder)
