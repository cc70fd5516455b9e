"""From outlines to shapely areas, and from areas to triangles."""

import mapbox_earcut
import numpy as np
from shapely.geometry import LineString, MultiLineString, MultiPolygon, Polygon, box
from shapely.ops import polygonize, unary_union

from . import colors
from .mesh import Mesh, combine

_WELD_DECIMALS = 4
_MOST_CURVE_STEPS = 64


def polygons(area) -> list[Polygon]:
    """The polygons in any shapely geometry; its lines and points are dropped."""
    if isinstance(area, Polygon):
        return [] if area.is_empty else [area]
    return [polygon for part in getattr(area, "geoms", ()) for polygon in polygons(part)]


def only_area(geometry):
    """The geometry without the stray lines and points that an intersection can leave."""
    return geometry if isinstance(geometry, (Polygon, MultiPolygon)) else MultiPolygon(polygons(geometry))


def rounded(area, outer: float, inner: float = 0.0, resolution: int = 8):
    """The area with its outward corners rounded by the radius `outer`, and its inward ones by `inner`."""
    return area.buffer(-outer, resolution).buffer(outer + inner, resolution).buffer(-inner, resolution)


def bezier(controls, tolerance: float) -> np.ndarray:
    """Points along a Bezier curve of any degree, all but its first, whose chords stay within `tolerance`."""
    controls = np.asarray(controls, float)
    degree = len(controls) - 1
    bend = np.linalg.norm(np.diff(controls, 2, axis=0), axis=1).max(initial=0.0) * degree * (degree - 1)
    steps = int(np.clip(np.ceil(np.sqrt(bend / (8 * tolerance))), 1, _MOST_CURVE_STEPS))
    t = (np.arange(1, steps + 1) / steps)[:, None]
    points = controls[:, None, :]
    while len(points) > 1:
        points = points[:-1] * (1 - t) + points[1:] * t
    return points[0]


def fill_rings(rings, even_odd: bool = False):
    """The area inside closed outlines, which may cross, by the non-zero or the even-odd rule."""
    rings = [np.round(np.vstack([ring, ring[:1]]), 6) for ring in map(np.asarray, rings) if len(ring) >= 3]
    if not rings:
        return Polygon()
    if len(rings) == 1 and (simple := Polygon(rings[0])).is_valid:
        return simple
    starts, ends = np.vstack([ring[:-1] for ring in rings]), np.vstack([ring[1:] for ring in rings])
    inside = []
    for face in polygonize(unary_union(MultiLineString([LineString(ring) for ring in rings]))):
        winding = _winding(starts, ends, face.representative_point().coords[0])
        if winding % 2 if even_odd else winding:
            inside.append(face)
    return unary_union(inside) if inside else Polygon()


def _winding(starts: np.ndarray, ends: np.ndarray, point) -> int:
    side = np.cross(ends - starts, point - starts)
    starts_below, ends_below = starts[:, 1] <= point[1], ends[:, 1] <= point[1]
    return int((starts_below & ~ends_below & (side > 0)).sum() - (~starts_below & ends_below & (side < 0)).sum())


def triangulate(area, color=None, z: float = 0.0, cell: float | None = None) -> Mesh:
    """A mesh of the area, in one colour if given.

    With `cell` it is cut along a grid of that size and welded, so that it has vertices inside and can bend.
    """
    if cell and not area.is_empty:
        mesh = weld(combine(_triangulate_polygon(piece) for piece in _cut_by_grid(area, cell)))
    else:
        mesh = combine(map(_triangulate_polygon, polygons(area)))
    mesh = mesh.moved(0, 0, z)
    return mesh if color is None else mesh.painted(colors.parse(color))


def weld(mesh: Mesh) -> Mesh:
    """The mesh's shape with coinciding vertices made one."""
    positions, numbers = np.unique(np.round(mesh.positions, _WELD_DECIMALS) + 0.0, axis=0, return_inverse=True)
    triangles = numbers.reshape(-1)[mesh.triangles]
    return Mesh(positions, triangles[(triangles != np.roll(triangles, 1, axis=1)).all(axis=1)])


def _cut_by_grid(area, cell: float):
    left, bottom, right, top = area.bounds
    for column in range(int(np.floor(left / cell)), int(np.ceil(right / cell))):
        strip = only_area(area.intersection(box(column * cell, bottom - 1, (column + 1) * cell, top + 1)))
        for row in range(int(np.floor(bottom / cell)), int(np.ceil(top / cell))):
            yield from polygons(strip.intersection(box(left - 1, row * cell, right + 1, (row + 1) * cell)))


def _triangulate_polygon(polygon: Polygon) -> Mesh:
    rings = [np.asarray(ring.coords)[:-1, :2] for ring in (polygon.exterior, *polygon.interiors)]
    points = np.vstack(rings)
    ring_ends = np.cumsum([len(ring) for ring in rings]).astype(np.uint32)
    return Mesh(points, mapbox_earcut.triangulate_float64(points, ring_ends))
