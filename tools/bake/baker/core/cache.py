"""Results of jobs, stored by content so that any number of working copies can share them at once."""

import json
import os
from dataclasses import asdict, dataclass, field
from pathlib import Path

from .content import digest_of

# How many results of one job are kept, each for another state of the files that it read.
_RESULTS_PER_JOB = 12


@dataclass
class Result:
    """What a job read and wrote."""

    inputs: dict[str, str | None] = field(default_factory=dict)  # input -> digest, None if it was absent
    files: dict[str, str] = field(default_factory=dict)  # path in the data folder -> digest
    labels: list[list[str]] = field(default_factory=list)  # [label, asset path or pattern]


def write_atomically(file: Path, data: bytes) -> None:
    file.parent.mkdir(parents=True, exist_ok=True)
    temporary = file.with_name(f".{os.getpid()}.tmp")
    temporary.write_bytes(data)
    temporary.replace(file)


class Cache:
    def __init__(self, folder: Path):
        self._folder = folder

    def put(self, data: bytes) -> str:
        digest = digest_of(data)
        if not self._blob(digest).exists():
            write_atomically(self._blob(digest), data)
        return digest

    def get(self, digest: str) -> bytes:
        return self._blob(digest).read_bytes()

    def find(self, key: str, digest_of_input) -> Result | None:
        """A whole stored result of the job `key` whose inputs are still as they were."""
        for result in self._results(key):
            if all(digest_of_input(name) == digest for name, digest in result.inputs.items()):
                if all(self._blob(digest).exists() for digest in result.files.values()):
                    return result
        return None

    def store(self, key: str, result: Result) -> None:
        results = [result] + self._results(key)[: _RESULTS_PER_JOB - 1]
        write_atomically(self._record(key), json.dumps([asdict(each) for each in results]).encode())

    def _results(self, key: str) -> list[Result]:
        try:
            return [Result(**fields) for fields in json.loads(self._record(key).read_bytes())]
        except (FileNotFoundError, ValueError):
            return []

    def _record(self, key: str) -> Path:
        return self._folder / "jobs" / key[:2] / key

    def _blob(self, digest: str) -> Path:
        return self._folder / "blobs" / digest[:2] / digest
