"""From fills to vertex-coloured triangles."""

import math

import numpy as np
from shapely.geometry import Polygon, box

from .. import geometry
from ..mesh import Mesh, combine
from .drawing import Fill, Gradient, matrix, transform_area, transform_points

_TOLERANCE = 0.08  # units by which an outline may be straightened
_WEDGES = 40


def mesh_of(fills) -> Mesh:
    """One mesh that draws the fills in order."""
    return combine(_mesh_of_fill(fill) for fill in fills)


def _mesh_of_fill(fill: Fill) -> Mesh:
    left, bottom, right, top = fill.area.bounds
    area = fill.area.simplify(min(_TOLERANCE, max(right - left, top - bottom) / 400))
    if isinstance(fill.paint, Gradient) and fill.paint.radial:
        return _radial(area, fill.paint)
    return combine(
        geometry.triangulate(piece, fill.paint)
        if not isinstance(fill.paint, Gradient)
        else _linear(piece, fill.paint.stops, fill.paint.matrix)
        for piece in (geometry.floor_and_rest(area) if fill.floor else [area])
    )


def _linear(area, stops, to_drawing: np.ndarray) -> Mesh:
    """Cut at each stop, so that the colours between vertices are exact."""
    area = transform_area(area, np.linalg.inv(to_drawing))
    area = area if area.is_valid else area.buffer(0)
    if area.is_empty:
        return Mesh()
    left, bottom, right, top = area.bounds
    stops = [(min(left, stops[0][0]) - 1, stops[0][1]), *stops, (max(right, stops[-1][0]) + 1, stops[-1][1])]
    bands = []
    for (start, first), (end, last) in zip(stops, stops[1:]):
        if start < min(end, right) and end > left and (first[3] or last[3]):
            band = geometry.triangulate(area.intersection(box(start, bottom - 1, end, top + 1)))
            share = (band.positions[:, :1] - start) / (end - start)
            band.colors = np.array(first) * (1 - share) + np.array(last) * share
            band.positions[:, :2] = transform_points(band.positions[:, :2], to_drawing)
            bands.append(band)
    return combine(bands)


def _radial(area, gradient: Gradient) -> Mesh:
    """Wedges around the centre, each with a linear gradient."""
    reach = 2 * np.abs(transform_area(area, np.linalg.inv(gradient.matrix)).bounds).max()
    half_width = reach * math.tan(math.pi / _WEDGES)
    wedge = Polygon([(0, 0), (reach, -half_width), (reach, half_width)])
    wedges = []
    for number in range(_WEDGES):
        to_drawing = gradient.matrix @ matrix(degrees=360 * number / _WEDGES)
        piece = geometry.only_area(area.intersection(transform_area(wedge, to_drawing)))
        wedges.append(_linear(piece, gradient.stops, to_drawing))
    return combine(wedges)
