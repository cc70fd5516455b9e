"""Reads SVG into a drawing. What a mesh cannot show (filters, masks, images, style sheets) is an error."""

import math
import re
from dataclasses import dataclass, field
from xml.parsers import expat

import numpy as np
import svgelements
from shapely.ops import unary_union

from .. import colors, fonts, geometry
from ..core.errors import BakeError, Where, located
from . import outlines
from .drawing import Fill, Gradient, Group, matrix, transform_area, transform_points

_TOLERANCE = 0.15  # units; a drawing smaller than `_TOLERANCE * _FINEST_STEPS` is meant to be enlarged
_FINEST_STEPS = 3000
_DEEPEST = 64
_NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
_UNDRAWN = {"defs", "title", "desc", "metadata", "linearGradient", "radialGradient", "clipPath", "symbol"}
_ANCHORS = {"start": 0.0, "middle": 0.5, "end": 1.0}
_INHERITED = {
    "fill": "black",
    "fill-opacity": "1",
    "fill-rule": "nonzero",
    "stroke": "none",
    "stroke-opacity": "1",
    "stroke-width": "1",
    "stroke-linecap": "butt",
    "stroke-linejoin": "miter",
    "stroke-dasharray": "",
    "paint-order": "",
    "color": "black",
    "font-size": "16",
    "font-family": fonts.DEFAULT_FONT,
    "text-anchor": "start",
}


@dataclass
class _Element:
    tag: str
    attributes: dict
    where: Where
    children: list = field(default_factory=list)
    text: str = ""

    def number(self, name: str, default: float = 0.0) -> float:
        return _number(self.attributes[name]) if name in self.attributes else default


def read(text: str, where: Where, foreign: bool = False) -> Group:
    """The drawing, y up, around the root's `data-pivot`, else the middle of its viewBox, else its origin.

    `where` is the place of the text's first line. In a `foreign` drawing ids name no groups and filters are ignored.
    """
    if not re.search(r"<svg[\s>]", text):
        text = f"<svg>{text}</svg>"
    root, by_id = _parse(text, where)
    with located(root.where):
        view = _numbers(root.attributes["viewBox"], 4) if "viewBox" in root.attributes else None
        x, y = (view[0] + view[2] / 2, view[1] + view[3] / 2) if view else (0, 0)
        if "data-pivot" in root.attributes:
            x, y = _numbers(root.attributes["data-pivot"], 2)
    tolerance = min(_TOLERANCE, max(view[2:]) / _FINEST_STEPS) if view else _TOLERANCE
    return Group(_Reader(by_id, tolerance, foreign).items(root, _INHERITED, matrix(-x, y, scale_y=-1)))


def _parse(text: str, where: Where) -> tuple[_Element, dict]:
    parser, open_elements, by_id = expat.ParserCreate(), [_Element("", {}, where)], {}

    def start(tag, attributes):
        rules = (rule.partition(":") for rule in attributes.pop("style", "").split(";"))
        attributes.update((name.strip(), value.strip()) for name, _, value in rules if value)
        if "xlink:href" in attributes:
            attributes["href"] = attributes["xlink:href"]
        element = _Element(tag, attributes, Where(where.file, where.line + parser.CurrentLineNumber - 1))
        by_id[attributes.get("id")] = element
        open_elements[-1].children.append(element)
        open_elements.append(element)

    def characters(data):
        open_elements[-1].text += data

    parser.StartElementHandler, parser.CharacterDataHandler = start, characters
    parser.EndElementHandler = lambda _: open_elements.pop()
    try:
        parser.Parse(text, True)
    except expat.ExpatError as error:
        raise BakeError(expat.ErrorString(error.code), Where(where.file, where.line + error.lineno - 1)) from None
    return open_elements[0].children[0], by_id


def _number(text: str) -> float:
    try:
        return float(text[:-1]) / 100 if text.endswith("%") else float(text.removesuffix("px"))
    except ValueError:
        raise BakeError(f"'{text}' is not a number") from None


def _numbers(text: str, count: int | None = None) -> list[float]:
    found = [float(word) for word in _NUMBER.findall(text)]
    if count and len(found) != count:
        raise BakeError(f"expected {count} numbers, not '{text}'")
    return found


def _transform(text: str) -> np.ndarray:
    if not re.fullmatch(r"([\s,]*(matrix|translate|scale|rotate|skewX|skewY)\s*\([-+\d\s.,eE]+\))*\s*", text):
        raise BakeError(f"'{text}' is not a transform")
    m = svgelements.Matrix(text)
    return np.array([[m.a, m.c, m.e], [m.b, m.d, m.f], [0, 0, 1]], float)


class _Reader:
    def __init__(self, by_id: dict, tolerance: float, foreign: bool):
        self._by_id = by_id
        self._tolerance = tolerance
        self._foreign = foreign
        self._depth = 0

    def items(self, element: _Element, style: dict, to_drawing: np.ndarray, named: bool = True) -> list:
        """The fills and groups that an element adds to its parent."""
        attributes = element.attributes
        if element.tag in _UNDRAWN or ":" in element.tag or attributes.get("display") == "none":
            return []
        with located(element.where):
            for effect in ("filter", "mask"):
                if effect in attributes and not self._foreign:
                    raise BakeError(f"a mesh cannot show a {effect}; use gradients, or a texture")
            style = {name: attributes.get(name, inherited) for name, inherited in style.items()}
            if "transform" in attributes:
                to_drawing = to_drawing @ _transform(attributes["transform"])
            group = Group(self._content(element, style, to_drawing))
            if attributes.get("clip-path", "none") != "none":
                shapes = self._children(self._target(attributes["clip-path"]), _INHERITED, to_drawing)
                group = group.clipped(unary_union([fill.area for fill in Group(shapes).fills()]))
            group = group.faded(element.number("opacity", 1))
            if element.tag not in ("g", "use") or "id" not in attributes or self._foreign or not named:
                return group.items
            group.name = attributes["id"]
            if "data-pivot" in attributes:
                group.pivot = tuple(transform_points(_numbers(attributes["data-pivot"], 2), to_drawing))
            return [group]

    def _children(self, element: _Element, style: dict, to_drawing: np.ndarray) -> list:
        return [item for child in element.children for item in self.items(child, style, to_drawing)]

    def _content(self, element: _Element, style: dict, to_drawing: np.ndarray) -> list:
        if element.tag in ("svg", "g"):
            return self._children(element, style, to_drawing)
        if element.tag == "use":
            return self._used(element, style, to_drawing @ matrix(element.number("x"), element.number("y")))
        enlargement = math.sqrt(abs(np.linalg.det(to_drawing)))
        if not enlargement:
            return []
        return Group(self._shape(element, style, self._tolerance / enlargement)).transformed(to_drawing).items

    def _used(self, element: _Element, style: dict, to_drawing: np.ndarray) -> list:
        target = self._target(element.attributes.get("href", ""))
        self._depth += 1
        if self._depth > _DEEPEST:
            raise BakeError("the element uses itself")
        if target.tag == "symbol":
            items = self._children(target, style, to_drawing)
        else:
            items = self.items(target, style, to_drawing, named=False)
        self._depth -= 1
        return items

    def _target(self, reference: str) -> _Element:
        name = reference.removeprefix("url(").removesuffix(")").strip("'\"").removeprefix("#")
        if name not in self._by_id:
            raise BakeError(f"nothing has the id '{name}'")
        return self._by_id[name]

    def _shape(self, element: _Element, style: dict, tolerance: float) -> list[Fill]:
        lines = _outlines(element, style, tolerance)
        if not lines:
            return []
        corners = np.vstack([points for points, _ in lines])
        low, size = corners.min(axis=0), np.maximum(np.ptp(corners, axis=0), 1e-6)
        bounds = matrix(*low, 0, *size)
        fills = []
        if style["fill"] != "none":
            even_odd = style["fill-rule"] == "evenodd" or element.tag == "text"
            area = geometry.fill_rings([points for points, _ in lines], even_odd)
            fills.append(Fill(area, self._paint(style, "fill", bounds)))
        if style["stroke"] != "none":
            pen = style["stroke-linecap"], style["stroke-linejoin"], _numbers(style["stroke-dasharray"])
            area = outlines.stroke_area(lines, _number(style["stroke-width"]), tolerance, *pen)
            fills.append(Fill(area, self._paint(style, "stroke", bounds)))
        fills = [fill for fill in fills if not fill.area.is_empty]
        return fills[::-1] if style["paint-order"].startswith("stroke") else fills

    def _paint(self, style: dict, what: str, bounds: np.ndarray):
        paint, opacity = style[what], _number(style[f"{what}-opacity"])
        if not paint.startswith("url("):
            return colors.with_alpha(style["color"] if paint == "currentColor" else paint, opacity)
        element = self._target(paint)
        with located(element.where):
            if "href" in element.attributes:
                base = self._target(element.attributes["href"])
                attributes = {**base.attributes, **element.attributes}
                element = _Element(element.tag, attributes, element.where, element.children or base.children)
            return _gradient(element, opacity, bounds)


def _gradient(element: _Element, opacity: float, bounds: np.ndarray) -> Gradient:
    if element.tag not in ("linearGradient", "radialGradient") or not element.children:
        raise BakeError("a paint must be a gradient with stops")
    number, stops = element.number, []
    for stop in element.children:
        color = colors.with_alpha(stop.attributes.get("stop-color", "black"), stop.number("stop-opacity", 1) * opacity)
        stops.append((max(stop.number("offset"), stops[-1][0] if stops else 0), color))
    if element.tag == "radialGradient":
        x, y, degrees, length = number("cx", 0.5), number("cy", 0.5), 0, number("r", 0.5)
    else:
        x, y = number("x1"), number("y1")
        run, rise = number("x2", 1) - x, number("y2") - y
        degrees, length = math.degrees(math.atan2(rise, run)), math.hypot(run, rise)
    if length <= 0:
        raise BakeError("the gradient has no length")
    space = matrix() if element.attributes.get("gradientUnits") == "userSpaceOnUse" else bounds
    space = space @ _transform(element.attributes.get("gradientTransform", ""))
    return Gradient(stops, space @ matrix(x, y, degrees, length, length), element.tag == "radialGradient")


def _outlines(element: _Element, style: dict, tolerance: float) -> list[outlines.Outline]:
    number = element.number
    match element.tag:
        case "path":
            return outlines.path(element.attributes.get("d", ""), tolerance)
        case "rect":
            radii = number("rx", number("ry")), number("ry", number("rx"))
            box = number("x"), number("y"), number("width"), number("height")
            return [(outlines.rectangle(*box, *radii, tolerance), True)]
        case "circle" | "ellipse":
            radii = number("rx", number("r")), number("ry", number("r"))
            return [(outlines.ellipse(number("cx"), number("cy"), *radii, tolerance), True)]
        case "line":
            return [(np.array([[number("x1"), number("y1")], [number("x2"), number("y2")]]), False)]
        case "polygon" | "polyline":
            coordinates = _numbers(element.attributes.get("points", ""))
            if len(coordinates) < 4 or len(coordinates) % 2:
                raise BakeError("expected two or more points")
            return [(np.reshape(coordinates, (-1, 2)), element.tag == "polygon")]
        case "text":
            font = style["font-family"] if style["font-family"] in fonts.FONTS else fonts.DEFAULT_FONT
            anchor = _ANCHORS.get(style["text-anchor"], 0.0)
            area = fonts.text_area(element.text.strip(), _number(style["font-size"]), font, anchor=anchor)
            return outlines.of_area(transform_area(area, matrix(number("x"), number("y"), scale_y=-1)))
    raise BakeError(f"a mesh cannot show <{element.tag}>")
