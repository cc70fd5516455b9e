"""A drawing: painted areas in named groups, back to front, with y up."""

import math
from dataclasses import dataclass, field, replace
from typing import Callable, Iterator

import numpy as np
from shapely import affinity
from shapely.geometry import Polygon

from .. import geometry
from ..colors import Color
from ..core.errors import BakeError

_UNDERLAP = 0.001  # share of a fill's size by which what it hides still reaches under it, so that no crack shows


def matrix(x: float = 0, y: float = 0, degrees: float = 0, scale_x: float = 1, scale_y: float = 1) -> np.ndarray:
    """Scales, then turns, then moves."""
    cos, sin = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return np.array([[cos * scale_x, -sin * scale_y, x], [sin * scale_x, cos * scale_y, y], [0, 0, 1]])


def transform_area(area, by: np.ndarray):
    return area if area.is_empty else affinity.affine_transform(area, (*by[0, :2], *by[1, :2], *by[:2, 2]))


def transform_points(points, by: np.ndarray) -> np.ndarray:
    return np.asarray(points, float) @ by[:2, :2].T + by[:2, 2]


@dataclass
class Gradient:
    """Runs from x 0 to 1, or from the origin to the unit circle, in a space that `matrix` lays over the drawing."""

    stops: list[tuple[float, Color]]
    matrix: np.ndarray
    radial: bool = False


@dataclass
class Fill:
    area: object  # shapely polygons
    paint: Color | Gradient
    # Whether the area stands on a flat floor, as a hill does, which its mesh takes in large triangles of its own.
    floor: bool = False

    def colors(self) -> list[Color]:
        return [color for _, color in self.paint.stops] if isinstance(self.paint, Gradient) else [self.paint]


@dataclass
class Group:
    """Fills and further groups. A group inside another has a name and becomes an object of its own."""

    items: list = field(default_factory=list)
    name: str | None = None
    pivot: tuple[float, float] | None = None  # by default the middle of its bounds

    def fills(self) -> Iterator[Fill]:
        for item in self.items:
            yield from item.fills() if isinstance(item, Group) else [item]

    def bounds(self) -> tuple[float, float, float, float]:
        """Left, bottom, right and top."""
        boxes = np.array([fill.area.bounds for fill in self.fills()])
        if not len(boxes):
            raise BakeError("the art draws nothing")
        return (*boxes[:, :2].min(axis=0), *boxes[:, 2:].max(axis=0))

    def point_at(self, share_x: float, share_y: float) -> tuple[float, float]:
        """The point at those shares of the bounds."""
        left, bottom, right, top = self.bounds()
        return left + (right - left) * share_x, bottom + (top - bottom) * share_y

    def mapped(self, change: Callable[[Fill], Fill]) -> "Group":
        """With every fill changed, in drawing order; those left without area are dropped."""
        items = [item.mapped(change) if isinstance(item, Group) else change(item) for item in self.items]
        return replace(self, items=[item for item in items if isinstance(item, Group) or not item.area.is_empty])

    def transformed(self, by: np.ndarray) -> "Group":
        items = [item.transformed(by) if isinstance(item, Group) else _transformed(item, by) for item in self.items]
        return Group(items, self.name, self.pivot and tuple(transform_points(self.pivot, by)))

    def recoloured(self, change: Callable[[Color], Color]) -> "Group":
        def repaint(fill: Fill) -> Fill:
            if isinstance(fill.paint, Gradient):
                return replace(fill, paint=replace(fill.paint, stops=[(at, change(c)) for at, c in fill.paint.stops]))
            return replace(fill, paint=change(fill.paint))

        return self.mapped(repaint)

    def clipped(self, area) -> "Group":
        return self.mapped(lambda fill: replace(fill, area=geometry.only_area(fill.area.intersection(area))))

    def cut(self, area) -> "Group":
        return self.mapped(lambda fill: replace(fill, area=geometry.only_area(fill.area.difference(area))))

    def flattened(self) -> "Group":
        """Without what opaque fills hide, so that it fades as one sheet. Each named group is a sheet of its own."""
        items, cover = [], Polygon()
        for item in reversed(self.items):
            if isinstance(item, Group):
                items.append(item.flattened())
                continue
            visible = geometry.only_area(item.area.difference(cover))
            if not visible.is_empty:
                items.append(replace(item, area=visible))
            if all(color[3] >= 1 for color in item.colors()):
                left, bottom, right, top = item.area.bounds
                cover = cover.union(item.area.buffer(-_UNDERLAP * max(right - left, top - bottom), 1))
        return replace(self, items=items[::-1])

    def faded(self, opacity: float) -> "Group":
        return self if opacity >= 1 else self.flattened().recoloured(lambda c: (*c[:3], c[3] * opacity))


def _transformed(fill: Fill, by: np.ndarray) -> Fill:
    paint = replace(fill.paint, matrix=by @ fill.paint.matrix) if isinstance(fill.paint, Gradient) else fill.paint
    return replace(fill, area=transform_area(fill.area, by), paint=paint)
