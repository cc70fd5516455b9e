"""Takes art apart: its pieces are numbered, and a source gathers them into named parts that can move."""

import re
from dataclasses import replace

from shapely.geometry import Polygon, box

from .. import geometry, values
from ..core.errors import BakeError, unknown
from ..core.yaml_source import Mapping
from ..values import read
from .drawing import Fill, Group, matrix, transform_area, transform_points

PIVOTS = {
    "centre": (0.5, 0.5),
    "center": (0.5, 0.5),
    "top": (0.5, 1),
    "bottom": (0.5, 0),
    "left": (0, 0.5),
    "right": (1, 0.5),
    "top-left": (0, 1),
    "top-right": (1, 1),
    "bottom-left": (0, 0),
    "bottom-right": (1, 0),
}
_OVERLAP = 0.012  # share of the art's size by which both sides of a cut overlap, so that no seam shows


def pivot_shares(value) -> tuple[float, float]:
    if not isinstance(value, str):
        return tuple(values.numbers(value, 2))
    if value not in PIVOTS:
        raise unknown("pivot", value, PIVOTS)
    return PIVOTS[value]


def pieces(drawing: Group) -> list[Fill]:
    """Every connected area, back to front. A piece's number is its place here."""
    return [replace(fill, area=polygon) for fill in drawing.fills() for polygon in geometry.polygons(fill.area)]


def split(drawing: Group, parts: Mapping, omitted) -> Group:
    """The drawing without the `omitted` pieces, and with a group for each of the `parts`."""
    numbered = dict(enumerate(pieces(drawing)))
    left, bottom, right, top = drawing.bounds()
    splitter = _Splitter(matrix(left, bottom, 0, right - left, top - bottom), len(numbered))
    for number in splitter.numbers(omitted):
        del numbered[number]
    return Group(splitter.items(numbered, parts))


class _Splitter:
    def __init__(self, from_shares, count: int):
        self._from_shares = from_shares
        self._count = count

    def numbers(self, value) -> set[int]:
        """Reads numbers and ranges, as in [1, 4-7]."""
        found = set()
        for entry in values.listed(value):
            match = re.fullmatch(r"(\d+)(?:-(\d+))?", str(entry))
            if not match or int(match[2] or match[1]) >= self._count:
                raise BakeError(f"'{entry}' is not among the art's pieces 0-{self._count - 1}")
            found.update(range(int(match[1]), int(match[2] or match[1]) + 1))
        return found

    def items(self, numbered: dict[int, Fill], parts: Mapping) -> list:
        behind, before = [], []
        for name in parts:
            part = parts[name]
            part = values.mapping(part) if isinstance(part, dict) else Mapping({"pieces": part}, parts.place(name))
            if part.get("pieces") is None and part.get("inside") is None:
                raise parts.error(f"the part {name} needs pieces or inside", name)
            part.allow_only(("pieces", "inside", "pivot", "behind", "parts"))
            taken = self._take(numbered, part)
            if not taken:
                raise parts.error(f"nothing is left for the part {name}", name)
            group = Group(self.items(taken, read(part, "parts", values.mapping, Mapping())), str(name))
            if "pivot" in part:
                shares = read(part, "pivot", pivot_shares)
                named = isinstance(part["pivot"], str)
                group.pivot = group.point_at(*shares) if named else tuple(transform_points(shares, self._from_shares))
            (behind if part.get("behind") else before).append(group)
        return [*behind, *numbered.values(), *before]

    def _take(self, numbered: dict[int, Fill], part: Mapping) -> dict[int, Fill]:
        wanted = sorted(numbered.keys() & read(part, "pieces", self.numbers, numbered.keys()))
        region = read(part, "inside", self._region)
        if region is None:
            return {number: numbered.pop(number) for number in wanted}
        hole, taken = region.buffer(-_OVERLAP * self._from_shares.diagonal()[:2].max()), {}
        for number in wanted:
            fill = numbered[number]
            inside = geometry.only_area(fill.area.intersection(region))
            if not inside.is_empty:
                taken[number] = replace(fill, area=inside)
                numbered[number] = replace(fill, area=geometry.only_area(fill.area.difference(hole)))
                if region.contains(fill.area) or numbered[number].area.is_empty:
                    del numbered[number]
        return taken

    def _region(self, value):
        is_box = isinstance(value, list) and all(map(values.is_number, value))
        shape = box(*values.numbers(value, 4)) if is_box else Polygon(values.points(value)).buffer(0)
        return transform_area(shape, self._from_shares)
