"""Colliders fitted to art."""

import numpy as np
from shapely.geometry import Polygon
from shapely.ops import unary_union

from .. import geometry
from ..core.errors import BakeError
from ..mesh import Mesh, combine

_BOX_DEPTH = 1
_POLYGON_TOLERANCE = 0.01  # of the art's size


def fitted(kind: str, meshes: list[Mesh], margin: float) -> dict:
    """The fields that make a collider of that type enclose the meshes, with a margin around them."""
    if not meshes:
        raise BakeError(f"there is no art to fit the {kind} to")
    points = np.vstack([mesh.positions[:, :2] for mesh in meshes])
    centre, size = (points.min(axis=0) + points.max(axis=0)) / 2, np.ptp(points, axis=0) + 2 * margin
    centre, size = np.round(centre, 2) + 0.0, np.round(size, 2)
    match kind:
        case "BoxCollider":
            return {"center": [*centre, 0], "size": [*size, _BOX_DEPTH]}
        case "SphereCollider":
            return {"center": [*centre, 0], "radius": size.max() / 2}
        case "CapsuleCollider":
            return {"center": [*centre, 0], "radius": size[0] / 2, "height": size[1]}
        case "BoxCollider2D":
            return {"offset": centre, "size": size}
        case "CircleCollider2D":
            return {"offset": centre, "radius": size.max() / 2}
        case "PolygonCollider2D":
            return {"points": _outline(meshes, margin, size.max() * _POLYGON_TOLERANCE)}
    raise BakeError(f"a {kind} cannot be fitted")


def _outline(meshes: list[Mesh], margin: float, tolerance: float) -> np.ndarray:
    """The art's outer edge; art in several pieces gets their hull."""
    triangles = (Polygon(corners) for mesh in meshes for corners in mesh.positions[:, :2][mesh.triangles])
    area = unary_union([triangle for triangle in triangles if triangle.area > 0])
    area = area.buffer(tolerance, 2).buffer(margin - tolerance, 4)
    if area.is_empty:
        raise BakeError("the margin leaves nothing of the art")
    polygon = area if len(geometry.polygons(area)) == 1 else area.convex_hull
    return np.round(geometry.polygons(polygon)[0].simplify(tolerance).exterior.coords[:-1], 1)


def touchable(meshes: list[Mesh]) -> Mesh:
    """The meshes as one, whose hits give texture coordinates across its bounds."""
    if not meshes:
        raise BakeError("there is no art to fit the MeshCollider to")
    return combine(meshes).with_planar_uvs()
