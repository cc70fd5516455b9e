"""Meshes and the .mesh file format."""

import struct
from dataclasses import dataclass, field, replace

import numpy as np
from shapely.geometry import Polygon
from shapely.ops import unary_union

from .core.errors import BakeError

_MAGIC = b"QMSH"
_VERSION = 1
_HEADER = struct.Struct("<4s6I")
_HAS_COLORS, _HAS_NORMALS, _HAS_SKIN, _HAS_FIRST_UV_SET, _HAS_OUTLINE = 1, 2, 4, 16, 256
_UV_SETS = 4
_SKIN = np.dtype([("bones", "u1", 4), ("weights", "<f4", 4)])
_SLIT = 1e-3


@dataclass
class Mesh:
    """Arrays with a row per vertex, and triangles, which draw in order. All but the first two are optional."""

    positions: np.ndarray = ()  # (n, 3); (n, 2) gets z = 0
    triangles: np.ndarray = ()  # (m, 3) vertex numbers
    colors: np.ndarray | None = None  # (n, 4) in 0..1
    normals: np.ndarray | None = None  # (n, 3)
    uvs: dict[int, np.ndarray] = field(default_factory=dict)  # set 0..3 -> (n, 2)
    bones: np.ndarray | None = None  # (n, 4) bone numbers
    weights: np.ndarray | None = None  # (n, 4)
    bind_poses: list = field(default_factory=list)  # a 4 x 4 matrix per bone, indexed [row, column]
    sub_meshes: list[int] | None = None  # triangles in each; by default one holds all
    # Of a flat mesh whose triangles are all opaque: the rings, each (k, 2), that bound all that they fill, in x and y.
    # A renderer leaves out what is drawn before it and lies wholly within them.
    outline: list = field(default_factory=list)

    def __post_init__(self):
        positions = np.asarray(self.positions, float)
        if positions.size == 0:
            positions = np.zeros((0, 3))
        self.positions = np.pad(positions, ((0, 0), (0, 3 - positions.shape[1])))
        self.triangles = np.asarray(self.triangles, np.int64).reshape(-1, 3)

    def bounds(self) -> tuple[np.ndarray, np.ndarray]:
        """The lowest and the highest corner."""
        if not len(self.positions):
            return np.zeros(3), np.zeros(3)
        return self.positions.min(axis=0), self.positions.max(axis=0)

    def moved(self, x: float, y: float, z: float = 0.0) -> "Mesh":
        return replace(self, positions=self.positions + (x, y, z), outline=[ring + (x, y) for ring in self.outline])

    def centred(self) -> "Mesh":
        return self.moved(*-sum(self.bounds()) / 2)

    def painted(self, color) -> "Mesh":
        """With one (r, g, b, a) on every vertex."""
        return replace(self, colors=np.tile(np.asarray(color, float), (len(self.positions), 1)))

    def with_planar_uvs(self) -> "Mesh":
        """With texture coordinates that run from 0 to 1 across the bounds."""
        low, high = self.bounds()
        return replace(self, uvs={**self.uvs, 0: (self.positions - low)[:, :2] / np.maximum(high - low, 1e-9)[:2]})

    def encode(self) -> bytes:
        count = len(self.positions)
        if self.triangles.size and not 0 <= self.triangles.min() <= self.triangles.max() < count:
            raise BakeError("a triangle names a vertex that the mesh lacks")
        flags, arrays = 0, [_rows(self.positions, count, 3, "<f4")]
        if self.colors is not None:
            flags |= _HAS_COLORS
            arrays.append(_rows(np.rint(np.clip(self.colors, 0, 1) * 255), count, 4, "u1"))
        if self.normals is not None:
            flags |= _HAS_NORMALS
            arrays.append(_rows(self.normals, count, 3, "<f4"))
        if self.bones is not None:
            flags |= _HAS_SKIN
            skin = np.zeros(count, _SKIN)
            skin["bones"], skin["weights"] = self.bones, self.weights
            arrays.append(skin)
        for number in sorted(self.uvs):
            flags |= _HAS_FIRST_UV_SET << number
            arrays.append(_rows(self.uvs[number], count, 2, "<f4"))
        sub_meshes = self.sub_meshes or [len(self.triangles)]
        arrays += [np.array([3 * each for each in sub_meshes], "<u4"), self.triangles.astype("<u4")]
        arrays += [_rows(pose, 4, 4, "<f4").T for pose in self.bind_poses]
        if self.outline:
            flags |= _HAS_OUTLINE
            arrays += [np.array([len(self.outline), *(len(ring) for ring in self.outline)], "<u4")]
            arrays += [_rows(ring, len(ring), 2, "<f4") for ring in self.outline]
        header = _HEADER.pack(
            _MAGIC, _VERSION, count, self.triangles.size, len(sub_meshes), len(self.bind_poses), flags
        )
        return header + b"".join(array.tobytes() for array in arrays)

    @staticmethod
    def decode(data: bytes) -> "Mesh":
        magic, version, count, index_count, sub_mesh_count, pose_count, flags = _HEADER.unpack_from(data)
        if (magic, version) != (_MAGIC, _VERSION):
            raise BakeError("not a mesh file")
        offset = _HEADER.size

        def take(element, *shape):
            nonlocal offset
            array = np.frombuffer(data, element, int(np.prod(shape)), offset).reshape(shape)
            offset += array.nbytes
            return array

        mesh = Mesh(take("<f4", count, 3))
        if flags & _HAS_COLORS:
            mesh.colors = take("u1", count, 4) / 255
        if flags & _HAS_NORMALS:
            mesh.normals = take("<f4", count, 3)
        if flags & _HAS_SKIN:
            skin = take(_SKIN, count)
            mesh.bones, mesh.weights = skin["bones"], skin["weights"]
        mesh.uvs = {number: take("<f4", count, 2) for number in range(_UV_SETS) if flags & _HAS_FIRST_UV_SET << number}
        mesh.sub_meshes = (take("<u4", sub_mesh_count) // 3).tolist()
        mesh.triangles = take("<u4", index_count // 3, 3).astype(np.int64)
        mesh.bind_poses = [pose.T for pose in take("<f4", pose_count, 4, 4)]
        if flags & _HAS_OUTLINE:
            sizes = take("<u4", int(take("<u4", 1)[0]))
            mesh.outline = [take("<f4", int(size), 2) for size in sizes]
        return mesh

    def outlined(self) -> "Mesh":
        """With the outline of all that its triangles fill, which must all be opaque and at one depth."""
        if self.colors is not None and (np.asarray(self.colors)[:, 3] < 1).any():
            raise BakeError("a mesh with translucent colours hides nothing")
        if len(self.positions) and np.ptp(self.positions[:, 2]) > 0:
            raise BakeError("the outline of a mesh that is not flat would not bound it")
        triangles = [Polygon(self.positions[corners, :2]) for corners in self.triangles]
        # Those without area fill nothing, and their union with the rest is not to be trusted.
        filled = unary_union([triangle for triangle in triangles if triangle.area > _SLIT**2])
        # Where a corner of one triangle lies on the edge of another, rounding leaves slits without width between them,
        # which a closing by a thousandth of a unit takes away.
        filled = filled.buffer(_SLIT, join_style=2).buffer(-_SLIT, join_style=2)
        parts = [filled] if isinstance(filled, Polygon) else getattr(filled, "geoms", [])
        rings = [ring for part in parts if not part.is_empty for ring in (part.exterior, *part.interiors)]
        # Each ring without the point that closes it.
        return replace(self, outline=[np.array(ring.coords)[:-1] for ring in rings])


def combine(meshes) -> Mesh:
    """One mesh that draws the given ones in order. It keeps the arrays that all of them have."""
    meshes = [mesh for mesh in meshes if len(mesh.positions)]
    if not meshes:
        return Mesh()
    starts = np.cumsum([0] + [len(mesh.positions) for mesh in meshes])

    def joined(arrays):
        return None if any(array is None for array in arrays) else np.concatenate(arrays)

    shared_uv_sets = set.intersection(*(set(mesh.uvs) for mesh in meshes))
    return Mesh(
        triangles=np.concatenate([mesh.triangles + start for mesh, start in zip(meshes, starts)]),
        uvs={number: joined([mesh.uvs[number] for mesh in meshes]) for number in shared_uv_sets},
        bind_poses=meshes[0].bind_poses,
        **{
            name: joined([getattr(mesh, name) for mesh in meshes])
            for name in ("positions", "colors", "normals", "bones", "weights")
        },
    )


def _rows(array, count: int, width: int, element: str) -> np.ndarray:
    return np.asarray(array).astype(element).reshape(count, width)
