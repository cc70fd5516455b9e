"""Outlines as lists of points: SVG path data, ellipses, smooth curves, and the areas that their strokes cover."""

import math
import re

import numpy as np
import svgelements
from shapely.geometry import LinearRing, LineString, Point
from shapely.ops import substring, unary_union

from .. import geometry
from ..core.errors import BakeError

# An outline is its points and whether it is closed.
Outline = tuple[np.ndarray, bool]

CAPS = {"round": 1, "butt": 2, "square": 3}
JOINS = {"round": 1, "miter": 2, "bevel": 3}
_PATH_DATA = re.compile(r"\s*[Mm][\sMmLlHhVvCcSsQqTtAaZz\d.,eE+-]*")


def arc_steps(radius: float, angle: float, tolerance: float) -> int:
    return max(2, math.ceil(abs(angle) / math.sqrt(8 * tolerance / max(radius, tolerance * 4))))


def ellipse(x: float, y: float, radius_x: float, radius_y: float, tolerance: float) -> np.ndarray:
    steps = 4 * arc_steps(max(radius_x, radius_y), math.pi / 2, tolerance)
    angles = np.linspace(0, 2 * math.pi, steps, endpoint=False)
    return np.column_stack([x + radius_x * np.cos(angles), y + radius_y * np.sin(angles)])


def rectangle(x, y, width, height, radius_x: float, radius_y: float, tolerance: float) -> np.ndarray:
    """From its lowest corner, with rounded corners."""
    radius_x, radius_y = min(radius_x, width / 2), min(radius_y, height / 2)
    steps = arc_steps(max(radius_x, radius_y), math.pi / 2, tolerance) if radius_x and radius_y else 0
    corners = []
    for quarter, (right, high) in enumerate(((1, 1), (0, 1), (0, 0), (1, 0))):
        angles = (quarter + np.linspace(0, 1, steps + 1)) * math.pi / 2
        centre_x = x + (width - radius_x if right else radius_x)
        centre_y = y + (height - radius_y if high else radius_y)
        corners.append(np.column_stack([centre_x + radius_x * np.cos(angles), centre_y + radius_y * np.sin(angles)]))
    return np.vstack(corners)


def smooth(points, closed: bool, tolerance: float) -> np.ndarray:
    """A Catmull-Rom curve through the points."""
    points = np.asarray(points, float)
    padded = np.vstack([points[-1:], points, points[:2]] if closed else [points[:1], points, points[-1:]])
    curve = [points[:1]]
    for before, start, end, after in zip(padded, padded[1:], padded[2:], padded[3:]):
        curve.append(geometry.bezier([start, start + (end - before) / 6, end - (after - start) / 6, end], tolerance))
    return np.vstack(curve)


def path(data: str, tolerance: float) -> list[Outline]:
    """The sub-paths of SVG path data."""
    try:
        if not _PATH_DATA.fullmatch(data):
            raise ValueError
        outlines: list[list] = []
        for segment in svgelements.Path(data):
            if isinstance(segment, svgelements.Move):
                outlines.append([[tuple(segment.end)], False])
            elif isinstance(segment, svgelements.Close):
                outlines[-1][1] = True
                outlines.append([[tuple(segment.end)], False])
            else:
                outlines[-1][0].extend(_along(segment, tolerance))
        return [(np.array(points, float), closed) for points, closed in outlines if len(points) > 1]
    except (ValueError, TypeError, IndexError, AttributeError):
        raise BakeError(f"'{str(data)[:40]}' is not path data") from None


def _along(segment, tolerance: float):
    if isinstance(segment, svgelements.CubicBezier):
        controls = (segment.start, segment.control1, segment.control2, segment.end)
    elif isinstance(segment, svgelements.QuadraticBezier):
        controls = (segment.start, segment.control, segment.end)
    elif isinstance(segment, svgelements.Arc) and segment.sweep:
        steps = arc_steps(max(segment.rx, segment.ry), segment.sweep, tolerance)
        return [*segment.npoint(np.arange(1, steps) / steps), tuple(segment.end)]
    else:
        return [tuple(segment.end)]
    return geometry.bezier([(point.x, point.y) for point in controls], tolerance)


def stroke_area(outlines: list[Outline], width: float, tolerance: float, cap="round", join="round", dashes=()):
    """The area under a pen of that width. `dashes` are the lengths drawn and left out in turn."""
    if cap not in CAPS or join not in JOINS:
        raise BakeError(f"'{cap}' and '{join}' are not a line cap and a line join")
    lines = [(LinearRing if closed and len(points) > 2 else LineString)(points) for points, closed in outlines]
    if sum(dashes) > 0:
        lines = [dash for line in lines for dash in _dashed(LineString(line.coords), list(dashes) * 2)]
    steps = arc_steps(width / 2, math.pi / 2, tolerance)
    pen = {"cap_style": CAPS[cap], "join_style": JOINS[join], "mitre_limit": 4}
    return geometry.only_area(unary_union([line.buffer(width / 2, steps, **pen) for line in lines]))


def _dashed(line: LineString, lengths: list[float]):
    position = 0.0
    while True:
        for drawn, skipped in zip(lengths[::2], lengths[1::2]):
            if position >= line.length:
                return
            yield substring(line, position, position + drawn) if drawn else Point(line.interpolate(position))
            position += drawn + skipped


def of_area(area) -> list[Outline]:
    """The edges of an area and of its holes."""
    rings = (ring for polygon in geometry.polygons(area) for ring in (polygon.exterior, *polygon.interiors))
    return [(np.asarray(ring.coords), True) for ring in rings]
