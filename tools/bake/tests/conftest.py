"""A small project in a temporary folder, baked by the real baker."""

import json
import textwrap

import pytest

from baker.core.runner import Report, bake
from baker.mesh import Mesh

_GENERATORS = ["bundles", "copies", "documents", "drawings", "labels", "sounds"]


class Project:
    def __init__(self, root, cache):
        self.root = root
        self.cache = cache
        self.data = root / "build/data"

    def write(self, sources: dict, folder: str = "content") -> None:
        for name, content in sources.items():
            file = self.root / folder / name
            file.parent.mkdir(parents=True, exist_ok=True)
            file.write_bytes(content if isinstance(content, bytes) else textwrap.dedent(content).lstrip("\n").encode())

    def attempt(self, sources: dict | None = None, workers: int = 1) -> Report:
        self.write(sources or {})
        return bake(self.root, self.data, self.cache, workers, _GENERATORS)

    def bake(self, sources: dict | None = None, workers: int = 1) -> Report:
        report = self.attempt(sources, workers)
        assert report.errors == []
        return report

    def index(self) -> list[str]:
        return (self.data / "assets/index.txt").read_text().splitlines()

    def json(self, name: str):
        return json.loads((self.data / "assets" / name).read_bytes())

    def template(self, source: str, **others: str) -> dict:
        self.bake({"T.template.yaml": source, **others})
        return self.json("T.template")

    def mesh(self, node: dict | str) -> Mesh:
        """The mesh at a path, or that of an object's renderer."""
        path = node if isinstance(node, str) else node["components"][0]["mesh"]
        return Mesh.decode((self.data / "assets" / f"{path}.mesh").read_bytes())


@pytest.fixture
def project(tmp_path) -> Project:
    return Project(tmp_path / "project", tmp_path / "cache")
