"""The plain shapes of YAML sources, in world units with y up."""

import math

import numpy as np

from .. import colors, fonts, geometry, values
from ..core.errors import BakeError
from ..core.yaml_source import Mapping
from ..values import read
from . import outlines
from .drawing import Fill, Gradient, Group, matrix, transform_area

KINDS = ("rect", "circle", "ellipse", "polygon", "blob", "star", "hill", "line", "curve", "path", "text")
KEYS = KINDS + ("fill", "stroke", "strokeWidth", "dash", "round", "grow", "bottom", "font", "fontSize", "align")

_TOLERANCE = 0.1
_OPEN_KINDS = ("line", "curve")
_DEFAULT_STROKE_WIDTH = 8
_DEFAULT_FONT_SIZE = 100
_DEFAULT_HILL_BOTTOM = -1200
_HALF_CAPITAL_HEIGHT = 0.36  # of an em
_LINE_HEIGHT = 1.25  # ems
_ALIGNMENTS = {"left": 0.0, "centre": 0.5, "center": 0.5, "right": 1.0}


def drawing(shape: Mapping, kind: str) -> Group:
    shape.require(kind)
    lines = read(shape, kind, lambda value: _outlines(kind, value, shape))
    if not lines:
        raise shape.error(f"the {kind} draws nothing", kind)
    fills = []
    if kind not in _OPEN_KINDS:
        area = geometry.fill_rings([points for points, _ in lines], even_odd=True)
        if "grow" in shape or ("round" in shape and kind != "rect"):
            radius = read(shape, "round", values.number, 0)
            area = geometry.rounded(area.buffer(read(shape, "grow", values.number, 0)), radius, radius / 2, 12)
            lines = outlines.of_area(area)
        if shape.get("fill", "none" if "stroke" in shape else "white") != "none":
            fills.append(_filled(area, shape, "fill"))
    if shape.get("stroke", "white" if kind in _OPEN_KINDS else "none") != "none":
        width = read(shape, "strokeWidth", values.positive, _DEFAULT_STROKE_WIDTH)
        area = outlines.stroke_area(lines, width, _TOLERANCE, dashes=read(shape, "dash", values.pair, ()))
        fills.insert(0 if kind == "text" else len(fills), _filled(area, shape, "stroke"))
    return Group(fills)


def _filled(area, shape: Mapping, key: str) -> Fill:
    if area.is_empty:
        raise shape.error(f"the shape has nothing to {key}")
    paint = read(shape, key, lambda value: _paint(value, area), colors.WHITE)
    return Fill(area, paint, floor="hill" in shape and key == "fill")


def _outlines(kind: str, value, shape: Mapping) -> list[outlines.Outline]:
    match kind:
        case "rect":
            width, height = map(values.positive, values.pair(value))
            radius = min(read(shape, "round", values.number, 0), width / 2, height / 2)
            return [(outlines.rectangle(-width / 2, -height / 2, width, height, radius, radius, _TOLERANCE), True)]
        case "circle" | "ellipse":
            return [(outlines.ellipse(0, 0, *map(values.positive, values.pair(value)), _TOLERANCE), True)]
        case "polygon" | "line":
            return [(np.array(values.points(value), float), kind == "polygon")]
        case "blob" | "curve":
            return [(outlines.smooth(values.points(value), kind == "blob", _TOLERANCE), kind == "blob")]
        case "hill":
            top = outlines.smooth(values.points(value), False, _TOLERANCE)
            bottom = read(shape, "bottom", values.number, _DEFAULT_HILL_BOTTOM)
            return [(np.vstack([top, (top[-1, 0], bottom), (top[0, 0], bottom)]), True)]
        case "star":
            tips, outer, inner = values.numbers(value, 3)
            angles = np.arange(2 * values.count(tips)) * math.pi / values.positive(tips)
            radii = np.resize([outer, inner], len(angles))
            return [(np.column_stack([radii * np.sin(angles), radii * np.cos(angles)]), True)]
        case "path":
            return outlines.path(value, _TOLERANCE)
    return _text(str(value), shape)


def _text(text: str, shape: Mapping) -> list[outlines.Outline]:
    size, rows = read(shape, "fontSize", values.positive, _DEFAULT_FONT_SIZE), text.rstrip("\n").split("\n")
    if shape.get("align", "centre") not in _ALIGNMENTS:
        raise shape.error("align is left, centre or right", "align")
    lines = []
    for number, row in enumerate(rows):
        anchor = _ALIGNMENTS[shape.get("align", "centre")]
        area = fonts.text_area(row, size, shape.get("font", fonts.DEFAULT_FONT), anchor=anchor)
        rise = ((len(rows) - 1) / 2 - number) * _LINE_HEIGHT - _HALF_CAPITAL_HEIGHT
        lines += outlines.of_area(transform_area(area, matrix(0, rise * size)))
    return lines


def _paint(value, area):
    """A colour; a list of them from top to bottom; or {linear: stops, angle} or {radial: stops, centre}."""
    if isinstance(value, list) and not all(map(values.is_number, value)):
        value = {"linear": value}
    if not isinstance(value, dict):
        return colors.parse(value)
    value = values.mapping(value)
    value.allow_only(("linear", "angle", "radial", "centre"))
    left, bottom, right, top = area.bounds
    width, height = right - left, top - bottom
    if "radial" in value:
        x, y = read(value, "centre", values.pair, (0.5, 0.5))
        space = matrix(left + x * width, bottom + y * height, 0, width * max(x, 1 - x), height * max(y, 1 - y))
        return Gradient(_stops(value["radial"]), space, radial=True)
    turn = matrix(degrees=read(value, "angle", values.number, -90))
    start, _, end, _ = transform_area(area, turn.T).bounds
    return Gradient(_stops(value.require("linear")), turn @ matrix(start, 0, 0, end - start, end - start))


def _stops(stops) -> list:
    if not isinstance(stops, list) or len(stops) < 2:
        raise BakeError("a gradient needs two or more colours")
    placed = [
        stop if isinstance(stop, list) and len(stop) == 2 else [number / (len(stops) - 1), stop]
        for number, stop in enumerate(stops)
    ]
    return sorted(((values.number(at), colors.parse(color)) for at, color in placed), key=lambda stop: stop[0])
