"""Meshes, textures and sprites made from art."""

import math
import re

from .. import values
from ..art import library, meshing, raster
from ..art.drawing import Group
from ..core.content import digest_of
from ..core.jobs import Output
from ..core.yaml_source import Mapping
from ..mesh import Mesh
from ..values import read

_FOLDER = "Baked"
_LARGEST_TEXTURE = 4096
_PIXEL_KEYS = ("resolution", "margin", "pixels")


class ArtAssets:
    """Writes the assets of one job's art. Those without a path of their own are filed by content, and so shared."""

    def __init__(self, out: Output):
        self._out = out
        self._meshes: dict[str, Mesh | None] = {}
        self.library = library.Library(out)

    def store_mesh(self, mesh: Mesh, name: str, path: str | None = None) -> str:
        data = mesh.encode()
        path = path or shared_path(data, name)
        self._out.asset(f"{path}.mesh", data)
        self._meshes[path] = mesh
        return path

    def load_mesh(self, path: str) -> Mesh | None:
        """A mesh of this job or of an earlier stage."""
        if path not in self._meshes:
            data = self._out.baked(f"{path}.mesh")
            self._meshes[path] = Mesh.decode(data) if data else None
        return self._meshes[path]

    def mesh(self, source: Mapping, name: str, path: str | None = None) -> str:
        """All of the art as one mesh, with texture coordinates across its bounds."""
        mesh = meshing.mesh_of(self._drawing(source).fills())
        return self.store_mesh(mesh.with_planar_uvs(), name, path)

    def texture(self, source: Mapping, name: str, path: str | None = None) -> str:
        return self._texture(source, name, path)[0]

    def sprite(self, source: Mapping, name: str, path: str | None = None) -> str:
        """A sprite with the size and pivot of its art: a mesh, unless the source speaks of pixels."""
        if any(key in source for key in _PIXEL_KEYS):
            texture, (left, bottom, right, top), width = self._texture(source, name, path)
            pivot = [-left / (right - left), -bottom / (top - bottom)]
            sprite = {"texture": texture, "pivot": pivot, "pixelsPerUnit": width / (right - left)}
        else:
            path = self.mesh(source, name, path)
            sprite = {"mesh": path}
        path = path or shared_path(repr(sprite).encode(), name)
        self._out.json(f"{path}.sprite", sprite)
        return path

    def _drawing(self, source: Mapping, *more_keys: str) -> Group:
        source.allow_only(("art", "name", *library.OPTIONS, *more_keys))
        drawing = self.library.drawing(source)
        drawing.bounds()
        return drawing

    def _texture(self, source: Mapping, name: str, path: str | None):
        drawing = self._drawing(source, *_PIXEL_KEYS)
        left, bottom, right, top = drawing.bounds()
        margin, resolution = read(source, "margin", values.number, 0), read(source, "resolution", values.positive, 1)
        view = left - margin, bottom - margin, right + margin, top + margin
        natural = (view[2] - view[0]) * resolution, (view[3] - view[1]) * resolution
        size = tuple(math.ceil(round(side, 3)) for side in read(source, "pixels", values.pair, natural))
        if not 0 < min(size) <= max(size) <= _LARGEST_TEXTURE:
            raise source.error(f"a texture of {size[0]} x {size[1]} pixels; a side must be 1 to {_LARGEST_TEXTURE}")
        canvas = raster.Canvas(view, size, samples=4 if max(size) <= 512 else 2)
        canvas.draw(meshing.mesh_of(drawing.fills()))
        data = raster.png_of(canvas.image())
        path = path or shared_path(data, name)
        self._out.asset(f"{path}.png", data)
        return path, view, size[0]


def shared_path(data: bytes, name: str) -> str:
    """Ends in `name`, since an asset is named after its file."""
    return f"{_FOLDER}/{digest_of(data + name.encode())[:12]}/{re.sub(r'[/.#:]', '_', name) or '_'}"
