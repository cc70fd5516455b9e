"""From fills to vertex-coloured triangles."""

import math

import numpy as np
from shapely.geometry import Polygon, box

from .. import geometry
from ..mesh import Mesh, combine
from .drawing import Fill, Gradient, matrix, transform_area, transform_points

_TOLERANCE = 0.08  # units by which an outline may be straightened
_MOST_WEDGES = 40
_FEWEST_WEDGES = 8
_LEVEL = 1 / 255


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
    left, bottom, right, top = transform_area(area, np.linalg.inv(gradient.matrix)).bounds
    reach = 2 * np.abs([left, bottom, right, top]).max()
    count = _wedges(gradient.stops, math.hypot(max(-left, right), max(-bottom, top)))
    half_width = reach * math.tan(math.pi / count)
    wedge = Polygon([(0, 0), (reach, -half_width), (reach, half_width)])
    wedges = []
    for number in range(count):
        to_drawing = gradient.matrix @ matrix(degrees=360 * number / count)
        piece = geometry.only_area(area.intersection(transform_area(wedge, to_drawing)))
        wedges.append(_linear(piece, gradient.stops, to_drawing))
    return combine(wedges)


def _wedges(stops, reach: float) -> int:
    """The fewest wedges, up to the most, whose colours, blended over anything, stay within half a level of the smooth
    gradient out to `reach`. A wedge's gradient runs along its middle, so at its edges it has come only as far as the
    cosine of its half angle takes it: a faint gradient, such as a haze's, needs far fewer wedges than a bright one. Each
    wedge costs the renderer its triangles and the blocks of pixels along its sides, which all meet at the centre."""
    at = np.array([position for position, _ in stops])
    colours = np.array([color for _, color in stops])
    # Premultiplied, as blending lays them over: the colour that a pixel takes lies between these two.
    over_black = colours[:, :3] * colours[:, 3:]
    over_white = over_black + 1 - colours[:, 3:]
    shades = np.hstack([over_black, over_white])
    distances = np.linspace(0, reach, 1025)
    smooth = np.stack([np.interp(distances, at, channel) for channel in shades.T])
    for count in range(_FEWEST_WEDGES, _MOST_WEDGES):
        nearer = distances * math.cos(math.pi / count)
        wedged = np.stack([np.interp(nearer, at, channel) for channel in shades.T])
        if np.abs(wedged - smooth).max() <= _LEVEL / 2:
            return count
    return _MOST_WEDGES
