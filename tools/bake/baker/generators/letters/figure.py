"""Flat drawings as coloured triangles that can be bound to bones."""

import math

import mapbox_earcut
import numpy as np
from scipy.spatial import Delaunay
from shapely import affinity
from shapely.geometry import LineString, Point, Polygon
from shapely.geometry.polygon import orient
from shapely.prepared import prep

from ...core.errors import BakeError
from ...geometry import polygons, shortest_edges
from ...mesh import Mesh

_MOST_BONES = 4


def smoothstep(low, high, value):
    t = min(1, max(0, (value - low) / (high - low)))
    return t * t * (3 - 2 * t)


def mix(a, b, share):
    """Blends two sets of bone weights."""
    return {bone: a.get(bone, 0) * (1 - share) + b.get(bone, 0) * share for bone in {**a, **b}}


def ellipse(x, y, rx, ry=None, steps=20):
    turns = [2 * math.pi * step / steps for step in range(steps)]
    return Polygon([(x + rx * math.cos(turn), y + (ry or rx) * math.sin(turn)) for turn in turns])


def stroke(points, width):
    return LineString(points).buffer(width / 2, 3)


def rounded(points, radius, steps=4):
    """The polygon with its outward corners rounded, each quarter turn in `steps` straight pieces."""
    return Polygon(points).buffer(-radius).buffer(radius, steps)


def rounded_box(left, bottom, right, top, radius):
    return rounded([(left, bottom), (right, bottom), (right, top), (left, top)], radius)


def mirrored(shape):
    return affinity.scale(shape, -1, 1, origin=(0, 0))


def rings(shape, spacing=math.inf):
    """The outlines of a shape, the inside to their left, with points at most `spacing` apart."""
    result = []
    for polygon in map(orient, polygons(shape)):
        for ring in [polygon.exterior, *polygon.interiors]:
            corners = np.array(ring.coords)
            points = []
            for a, b in zip(corners, corners[1:]):
                steps = max(1, math.ceil(np.linalg.norm(b - a) / spacing))
                points += [a + (b - a) * step / steps for step in range(steps)]
            result.append(np.array(points))
    return result


def conforming_triangles(outlines, inner_points):
    """Delaunay triangles in which every edge of the outlines occurs. Returns (outlines, points, triangles)."""
    for _ in range(12):
        points = np.vstack([*outlines, np.reshape(inner_points, (-1, 2))])
        triangles = Delaunay(points).simplices
        edges = {frozenset(pair) for a, b, c in triangles.tolist() for pair in ((a, b), (b, c), (c, a))}
        refined, first = [], 0
        for ring in outlines:
            refined.append([])
            for i, point in enumerate(ring):
                following = (i + 1) % len(ring)
                refined[-1].append(point)
                if frozenset((first + i, first + following)) not in edges:
                    refined[-1].append((point + ring[following]) / 2)
            first += len(ring)
        if sum(map(len, refined)) == first:
            return outlines, points, triangles
        outlines = [np.array(ring) for ring in refined]
    raise BakeError("the outline touches itself")


def grid_points(shape, spacing):
    """Points spread over a shape, clear of its outline."""
    left, bottom, right, top = shape.bounds
    inside = prep(shape.buffer(-spacing * 0.4))
    grid = [(x, y) for y in np.arange(bottom, top, spacing) for x in np.arange(left, right, spacing)]
    return [point for point in grid if inside.contains(Point(point))]


class Figure:
    """A mesh under construction. What is added later is drawn on top.

    A colour is (r, g, b, a) and a binding is a bone's name or {bone: weight}; either may be a function of (x, y).
    `matrix` places everything that is added while it is set.
    """

    def __init__(self, z=0.0, hides=False):
        self.z = z
        # Whether it is all opaque, so that its mesh tells what it hides.
        self.hides = hides
        self.matrix = np.identity(3)
        self.points, self.colours, self.weights, self.triangles = [], [], [], []

    def vertex(self, x, y, colour, binding=None):
        colour = colour(x, y) if callable(colour) else colour
        binding = binding(x, y) if callable(binding) else binding
        weights = {binding: 1} if isinstance(binding, str) else binding or {}
        self.points.append(tuple((self.matrix @ (x, y, 1))[:2]))
        self.colours.append(colour)
        self.weights.append({bone: weight for bone, weight in weights.items() if weight > 1e-4})
        return len(self.points) - 1

    def fill(self, shape, colour, binding=None, spacing=math.inf):
        for polygon in polygons(shape):
            outlines = rings(polygon, spacing)
            points = np.vstack(outlines)
            ends = np.cumsum([len(ring) for ring in outlines]).astype(np.uint32)
            ids = np.array([self.vertex(x, y, colour, binding) for x, y in points])
            triangles = mapbox_earcut.triangulate_float64(points, ends).reshape(-1, 3)
            # A fill of one colour that its bones move as one piece, as an opaque prop is and each part of a face or a
            # hand, looks the same however it is split, so its slivers may be split the other way; where bones bend a
            # fill, or its colours vary, the triangles decide what it looks like, and stay as they were made.
            plain = not callable(colour) and not callable(binding)
            self.triangles += ids[shortest_edges(points, triangles) if plain else triangles].tolist()
        return self

    def outlined(self, shape, colour, edge_colour, width, binding=None, stray=0.6):
        """The shape over an edge of `width` round it, each outline within `stray` of its own shape."""
        self.fill(shape.buffer(width, 3).simplify(stray), edge_colour, binding)
        return self.fill(shape.simplify(stray), colour, binding)

    def strip(self, upper, lower):
        """Joins two rows of vertices."""
        for a, b, c, d in zip(upper, upper[1:], lower, lower[1:]):
            self.triangles += [[a, c, b], [b, c, d]]

    @property
    def bones(self):
        return sorted({bone for weights in self.weights for bone in weights})

    def mesh(self):
        mesh = Mesh(self.points, self.triangles, np.array(self.colours, float)).moved(0, 0, self.z)
        return mesh.outlined() if self.hides else mesh

    def skinned_mesh(self, poses, owner, bones=None):
        """The mesh for a renderer on `owner`, bound to `bones`, its own by default: another figure's, for a mesh that
        the same renderer draws in its place. `poses` are 4 x 4 rest matrices, by name."""
        numbers = {bone: number for number, bone in enumerate(bones or self.bones)}
        if not set(self.bones) <= set(numbers):
            raise BakeError(f"the bones {sorted(set(self.bones) - set(numbers))} are not among the renderer's")
        mesh = self.mesh()
        # Its triangles move with the bones, and its outline would not follow them.
        mesh.outline = []
        to_owner = np.linalg.inv(poses[owner])
        mesh.positions = mesh.positions @ to_owner[:3, :3].T + to_owner[:3, 3]
        mesh.bind_poses = [np.linalg.inv(poses[bone]) @ poses[owner] for bone in numbers]
        mesh.bones = np.zeros((len(self.points), _MOST_BONES), int)
        mesh.weights = np.zeros((len(self.points), _MOST_BONES))
        for row, weights in enumerate(self.weights):
            mesh.bones[row, : len(weights)] = [numbers[bone] for bone in weights]
            mesh.weights[row, : len(weights)] = np.array(list(weights.values())) / sum(weights.values())
        return mesh
