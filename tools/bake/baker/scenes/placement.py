"""Where the meshes of baked objects lie."""

from dataclasses import replace
from typing import Callable, Iterator

import numpy as np

from ..mesh import Mesh

# A vector sprite has the same path as its mesh.
_MESH_FIELDS = {"MeshRenderer": "mesh", "SkinnedMeshRenderer": "mesh", "SpriteRenderer": "sprite"}


def local_matrix(node: dict) -> np.ndarray:
    rotation, scale = node.get("rotation", 0), node.get("scale", 1)
    angles = np.radians(rotation if isinstance(rotation, list) else [0, 0, rotation])
    result = np.diag([*([*scale, 1][:3] if isinstance(scale, list) else [scale] * 3), 1.0])
    for axis, (first, second) in ((2, (0, 1)), (0, (1, 2)), (1, (2, 0))):
        turn, cos, sin = np.eye(4), np.cos(angles[axis]), np.sin(angles[axis])
        turn[np.ix_((first, second), (first, second))] = [[cos, -sin], [sin, cos]]
        result = turn @ result
    result[:3, 3] = [*node.get("position", (0, 0)), 0][:3]
    return result


def placed_meshes(node: dict, load: Callable[[str], Mesh | None], to_root=np.eye(4)) -> Iterator[tuple[dict, Mesh]]:
    """The vector renderers of an object and its active descendants, each with its mesh in that object's space."""
    for component in node.get("components", []):
        path = component.get(_MESH_FIELDS.get(component["type"]))
        path = path.get("mesh") if isinstance(path, dict) else path
        if isinstance(path, str) and (mesh := load(path)) and len(mesh.triangles):
            yield component, replace(mesh, positions=mesh.positions @ to_root[:3, :3].T + to_root[:3, 3])
    for child in node.get("children", []):
        if child.get("active", True):
            yield from placed_meshes(child, load, to_root @ local_matrix(child))
