"""Objects of a template under construction, and the components that draw them."""

import math

import numpy as np

from ...colors import to_hex

ART_SHADER = "SVG/Complex/Default"
TINTED_SHADER = "Sprites/Default"


class Node:
    def __init__(self, name, *children, at=(0, 0, 0), turn=0, scale=1, active=True, components=()):
        self.name, self.turn, self.scale, self.active = name, turn, scale, active
        self.at = (*at, 0)[:3]
        self.components = list(components)
        self.children = list(children)

    def walk(self, parent=np.identity(4)):
        """Yields every object, depth first, with its 4 x 4 matrix."""
        cos, sin = (self.scale * ratio(math.radians(self.turn)) for ratio in (math.cos, math.sin))
        x, y, z = self.at
        matrix = parent @ [[cos, -sin, 0, x], [sin, cos, 0, y], [0, 0, 1, z], [0, 0, 0, 1]]
        yield self, matrix
        for child in self.children:
            yield from child.walk(matrix)

    def find(self, name):
        return next(node for node, _ in self.walk() if node.name == name)

    def poses(self):
        """{name: 4 x 4 matrix}; of two objects of one name, the first counts."""
        return {node.name: matrix for node, matrix in reversed(list(self.walk()))}

    def matrices(self):
        """{name: 3 x 3 matrix in the x-y plane}."""
        return {name: pose[np.ix_((0, 1, 3), (0, 1, 3))] for name, pose in self.poses().items()}

    def baked(self):
        members = {
            "name": (self.name, None),
            "active": (self.active, True),
            "position": ([round(float(value), 3) for value in self.at], [0, 0, 0]),
            "rotation": (self.turn, 0),
            "scale": ([self.scale, self.scale, 1], [1, 1, 1]),
            "components": (self.components, []),
            "children": ([child.baked() for child in self.children], []),
        }
        return {key: value for key, (value, default) in members.items() if value != default}


def renderer(mesh, tint=None, kind="MeshRenderer"):
    """Draws a mesh in its own colours, which a `tint` multiplies."""
    material = {"shader": TINTED_SHADER, "properties": {"_Color": to_hex(tint)}} if tint else {"shader": ART_SHADER}
    return {"type": kind, "mesh": mesh, "material": material}


def box_collider(left, bottom, right, top, depth):
    centre = [(left + right) / 2, (bottom + top) / 2, 0]
    return {"type": "BoxCollider", "center": centre, "size": [right - left, top - bottom, depth]}
