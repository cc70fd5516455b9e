"""Contact sheets for authors: vector art at rest, in the engine's order, without particles, pixels or live text."""

import fnmatch
import json
import math
from dataclasses import dataclass, field, replace
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from . import colors, fonts
from .art import library, meshing, parts, pictures, raster
from .core.cache import Cache
from .core.content import Content
from .core.errors import BakeError, unknown
from .core.jobs import ASSETS, Inputs, Output
from .core.yaml_source import Mapping
from .mesh import Mesh
from .scenes import placement

_BACKGROUND = (176, 196, 214, 255)
_INK = (30, 30, 50, 255)
_CAPTION_HEIGHT = 22
_MOST_SUBJECTS = 144
_DEFAULT_CAMERA_SIZE = 768
_DRAWN_ASSETS = (".scene", ".template", ".mesh")


@dataclass
class Subject:
    name: str
    meshes: list[Mesh]
    view: tuple | None = None  # a scene's; anything else is shown whole
    marks: list = field(default_factory=list)  # (x, y, text)

    def bounds(self) -> np.ndarray:
        points = np.vstack([mesh.positions[:, :2] for mesh in self.meshes] or [np.zeros((1, 2))])
        return np.array([*points.min(axis=0), *points.max(axis=0)])

    def aspect(self) -> float:
        """Width over height, but never upright."""
        left, bottom, right, top = self.view or self.bounds()
        return max((right - left) / max(top - bottom, 1), 1)


class Subjects:
    """Finds things to show among the baked assets, the art sources and the pictures, in that order."""

    def __init__(self, root: Path, data: Path, cache: Path):
        self._assets = data / ASSETS
        self._files = {name.lower(): name for name in (self._assets / "index.txt").read_text().splitlines()}
        self._content = Content(root)
        self._library = library.Library(Output(Inputs(self._content), Cache(cache)))

    def find(self, patterns: list[str], aspect: float, numbered: bool) -> list[Subject]:
        names = [name for pattern in patterns for name in self._fitting(pattern)]
        if len(names) > _MOST_SUBJECTS:
            raise BakeError(f"{len(names)} things are too many for one sheet: {' '.join(names)}")
        return [self._art(name, True) if numbered else self._subject(name, aspect) for name in names]

    def _fitting(self, pattern: str) -> list[str]:
        paths = [name.rpartition(".")[0] for name in self._files.values() if name.endswith(_DRAWN_ASSETS)]
        paths += [source.path for source in self._content if source.kind in ("svg", "art.yaml")]
        paths = [path for path in paths if not path.startswith("Baked/")]
        if "/" not in pattern:
            paths = [path for path in paths if "/" not in path] + pictures.names()
        found = sorted({path for path in paths if fnmatch.fnmatch(path.lower(), pattern.lower())})
        if not found:
            raise unknown("scene, template, art or picture", pattern, paths)
        return found

    def _subject(self, name: str, aspect: float) -> Subject:
        if scene := self._read(f"{name}.scene"):
            root = {"children": json.loads(scene)["objects"]}
            x, y, size = next(_cameras(root, np.eye(4)), (0, 0, _DEFAULT_CAMERA_SIZE))
            return Subject(name, self._sorted_meshes(root), (x - size * aspect, y - size, x + size * aspect, y + size))
        if template := self._read(f"{name}.template"):
            return Subject(name, self._sorted_meshes({"children": [{**json.loads(template), "active": True}]}))
        if mesh := self._mesh(name):
            return Subject(name, [self._shaded({}, mesh)])
        return self._art(name, False)

    def _art(self, name: str, numbered: bool) -> Subject:
        drawing = self._library.drawing(Mapping({"art": name}))
        subject, covered = Subject(name, [meshing.mesh_of(drawing.fills())]), None
        for number, piece in reversed(list(enumerate(parts.pieces(drawing) if numbered else []))):
            visible = piece.area.difference(covered) if covered else piece.area
            covered = covered.union(piece.area) if covered else piece.area
            point = (piece.area if visible.is_empty else visible).representative_point()
            subject.marks.append((point.x, point.y, str(number)))
        return subject

    def _read(self, name: str) -> bytes | None:
        file = self._files.get(name.lower())
        return (self._assets / file).read_bytes() if file else None

    def _mesh(self, path: str) -> Mesh | None:
        data = self._read(f"{path}.mesh")
        return Mesh.decode(data) if data else None

    def _sorted_meshes(self, root: dict) -> list[Mesh]:
        return drawn_meshes(root, self._read)

    def _shaded(self, renderer: dict, mesh: Mesh) -> Mesh:
        return shaded(renderer, mesh, self._read)


def drawn_meshes(root: dict, read) -> list[Mesh]:
    """The enabled vector renderers below `root`, shaded and in drawing order; `read` gives a baked asset's bytes."""

    def order(pair):
        renderer, mesh = pair
        layer = renderer.get("sortingLayer", "Default")
        return layer != "Default", renderer.get("sortingOrder", 0), -sum(mesh.bounds())[2]

    def load(path: str) -> Mesh | None:
        data = read(f"{path}.mesh")
        return Mesh.decode(data) if data else None

    placed = [pair for pair in placement.placed_meshes(root, load) if pair[0].get("enabled", True)]
    return [shaded(renderer, mesh, read) for renderer, mesh in sorted(placed, key=order)]


def shaded(renderer: dict, mesh: Mesh, read) -> Mesh:
    material = renderer.get("material") or {}
    if isinstance(material, str):
        material = json.loads(read(f"{material}.material") or "{}")
    properties = material.get("properties", {})
    tint = np.array(colors.with_alpha(properties.get("_Color", colors.WHITE), properties.get("_Alpha", 1)))
    if mesh.colors is None or material.get("shader") == "SVG/Color":
        mesh = mesh.painted(colors.WHITE)
    far_first = np.argsort(-mesh.positions[mesh.triangles, 2].mean(axis=1).round(4), kind="stable")
    tint = tint * colors.parse(renderer.get("color", colors.WHITE))
    return replace(mesh, colors=mesh.colors * tint, triangles=mesh.triangles[far_first])


def _cameras(node: dict, to_world: np.ndarray):
    for component in node.get("components", []):
        if component["type"] == "Camera" and node.get("tag") == "MainCamera":
            yield to_world[0, 3], to_world[1, 3], component.get("orthographicSize", _DEFAULT_CAMERA_SIZE)
    for child in node.get("children", []):
        yield from _cameras(child, to_world @ placement.local_matrix(child))


def contact_sheet(subjects: list[Subject], width: int) -> Image.Image:
    aspects = [subject.aspect() for subject in subjects]
    aspect = max(subject.aspect() if subject.view else min(*aspects, 2) for subject in subjects)
    columns = min(len(subjects), math.ceil(math.sqrt(len(subjects) * 1.1 / aspect)))
    cell = width // columns, min(round(width // columns / aspect), width * 2 // 3)
    sheet = Image.new("RGB", (width, math.ceil(len(subjects) / columns) * (cell[1] + _CAPTION_HEIGHT)), "white")
    font = ImageFont.truetype(str(fonts.font_file("Quicksand-Bold")), 14)
    for number, subject in enumerate(subjects):
        x, y = number % columns * cell[0], number // columns * (cell[1] + _CAPTION_HEIGHT)
        sheet.paste(_picture(subject, (cell[0] - 2, cell[1]), font), (x, y))
        left, bottom, right, top = subject.bounds()
        caption = subject.name if subject.view else f"{subject.name} {right - left:.0f}x{top - bottom:.0f}"
        while font.getlength(caption) > cell[0] and "/" in caption:
            caption = caption.partition("/")[2]
        ImageDraw.Draw(sheet).text((x + 2, y + cell[1]), caption, _INK, font)
    return sheet


def _picture(subject: Subject, size: tuple[int, int], font) -> Image.Image:
    bounds = subject.bounds()
    middle, half = (bounds[:2] + bounds[2:]) / 2, max(*((bounds[2:] - bounds[:2]) / size), 1e-3) * 0.55 * np.array(size)
    left, bottom, right, top = view = subject.view or (*(middle - half), *(middle + half))
    canvas = raster.Canvas(view, size, _BACKGROUND, samples=2 if max(size) > 500 else 4)
    for mesh in subject.meshes:
        canvas.draw(mesh)
    image = canvas.image().convert("RGB")
    pen = ImageDraw.Draw(image, "RGBA")

    def pixel(x, y):
        return (x - left) / (right - left) * size[0], (top - y) / (top - bottom) * size[1]

    if subject.view:
        for x in (size[0] / 2 - size[1] * 2 / 3, size[0] / 2 + size[1] * 2 / 3):
            pen.line([(x, 0), (x, size[1])], (0, 0, 0, 50))
    elif not subject.marks:
        x, y = pixel(0, 0)
        pen.ellipse([x - 2, y - 2, x + 2, y + 2], "red", "white")
    for tenth in range(11 if subject.marks else 0):
        x, y = bounds[:2] + (bounds[2:] - bounds[:2]) * tenth / 10
        for ends in ([pixel(x, bounds[1]), pixel(x, bounds[3])], [pixel(bounds[0], y), pixel(bounds[2], y)]):
            pen.line(ends, (0, 0, 0, 40 if tenth % 5 else 110))
    for x, y, text in subject.marks:
        pen.text(pixel(x, y), text, _INK, font, "mm", stroke_width=2, stroke_fill="white")
    return image
