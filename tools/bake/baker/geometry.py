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

    In one colour, two triangles that meet at an inner edge are split the shorter way (`shortest_edges`). Colours
    that vary across the area are interpolated over each triangle, and a triangle split another way would round some
    of their pixels differently, so there the triangles stay as earcut makes them. With `cell` it is cut along a grid
    of that size and welded, so that it has vertices inside and can bend.
    """
    if cell and not area.is_empty:
        mesh = weld(combine(_triangulate_polygon(piece) for piece in _cut_by_grid(area, cell)))
    else:
        mesh = combine(_triangulate_polygon(polygon, shortest=color is not None) for polygon in polygons(area))
    mesh = mesh.moved(0, 0, z)
    return mesh if color is None else mesh.painted(colors.parse(color))


def floor_and_rest(area) -> list:
    """The area in pieces, a hill's floor first: where a polygon stands on a flat bottom as wide as itself, with upright
    sides, the upright rectangle between its bottom and the lowest of its other corners, then what lies above.

    Triangulated whole, such a shape is fanned out from its bottom corners in slivers as wide as itself; a renderer
    without a graphics card shades every block of pixels that each sliver touches, and it skips that work in whole
    tiles only when one triangle covers them. The floor alone takes a few large triangles, and the slivers above it are
    only as high as the top's rise and fall. The outline, its corners and what the pieces cover stay the same; on the
    line between them the floor has a corner wherever the rest does, so that the two meet edge to edge."""
    if not isinstance(area, Polygon) or area.interiors:
        return [area]
    left, bottom, right, top = area.bounds
    corners = np.asarray(area.exterior.coords)[:-1, :2]
    raised = corners[corners[:, 1] > bottom, 1]
    if not len(raised) or raised.min() >= top:
        return [area]
    level = float(raised.min())
    floor = box(left, bottom, right, level)
    # Only a flat bottom across the whole width, with upright sides as high as the level, holds the whole rectangle.
    if level - bottom < (top - bottom) / 8 or floor.difference(area).area > 1e-9 * floor.area:
        return [area]
    rest = polygons(area.difference(floor))
    on_level = sorted({float(x) for piece in rest for x, y in piece.exterior.coords if y == level} | {left, right})
    floor = Polygon([(left, bottom), (right, bottom), *((x, level) for x in reversed(on_level))])
    return [floor, *rest]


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


def _triangulate_polygon(polygon: Polygon, shortest: bool = False) -> Mesh:
    rings = [np.asarray(ring.coords)[:-1, :2] for ring in (polygon.exterior, *polygon.interiors)]
    points = np.vstack(rings)
    ring_ends = np.cumsum([len(ring) for ring in rings]).astype(np.uint32)
    triangles = mapbox_earcut.triangulate_float64(points, ring_ends).reshape(-1, 3)
    return Mesh(points, shortest_edges(points, triangles) if shortest else triangles)


def shortest_edges(points: np.ndarray, triangles: np.ndarray) -> np.ndarray:
    """The triangles of a flat area, each two that meet at an inner edge split the other way while that is shorter.

    Earcut fans long slivers out from a few corners. A renderer without a graphics card shades each block of pixels
    that a triangle touches, and a block that an edge between two triangles crosses once for each: what a triangle
    costs beyond its area grows with its edges. The outline, the corners and what the triangles cover stay as they
    were; two triangles are only split the other way where they make a convex shape, so each flip keeps their area
    and shortens the edges in all."""
    xy = np.asarray(points, float)[:, :2].tolist()
    triangles = [list(triangle) for triangle in np.asarray(triangles).reshape(-1, 3).tolist()]

    def turn(a, b, c):
        (ax, ay), (bx, by), (cx, cy) = xy[a], xy[b], xy[c]
        return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax)

    for triangle in triangles:
        if turn(*triangle) < 0:
            triangle[1], triangle[2] = triangle[2], triangle[1]
    # Each triangle by its edges, which run counter-clockwise: an inner edge a, b has the triangle of b, a beyond it.
    owner = {(t[k], t[k - 2]): number for number, t in enumerate(triangles) for k in range(3)}
    unchecked = list(owner)
    while unchecked:
        a, b = unchecked.pop()
        inner, outer = owner.get((a, b)), owner.get((b, a))
        if inner is None or outer is None:
            continue
        c = next(corner for corner in triangles[inner] if corner not in (a, b))
        d = next(corner for corner in triangles[outer] if corner not in (a, b))
        (ax, ay), (bx, by), (cx, cy), (dx, dy) = xy[a], xy[b], xy[c], xy[d]
        length = (ax - bx) ** 2 + (ay - by) ** 2
        # Shorter by more than rounding, which also ends the flips; both new triangles turn the right way.
        if (cx - dx) ** 2 + (cy - dy) ** 2 >= length * (1 - 1e-9):
            continue
        if turn(c, d, b) <= 1e-12 * length or turn(d, c, a) <= 1e-12 * length:
            continue
        for t in (triangles[inner], triangles[outer]):
            for k in range(3):
                del owner[(t[k], t[k - 2])]
        triangles[inner], triangles[outer] = [c, d, b], [d, c, a]
        for number in (inner, outer):
            t = triangles[number]
            owner.update({(t[k], t[k - 2]): number for k in range(3)})
        unchecked += [(d, b), (b, c), (c, a), (a, d)]
    return np.array(triangles, np.int64).reshape(-1, 3)
