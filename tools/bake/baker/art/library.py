"""Turns what a source writes after `art:` into a drawing."""

from dataclasses import replace

from shapely.ops import unary_union

from .. import colors, expressions, geometry, values
from ..core import fingerprint
from ..core.errors import BakeError, Where, located
from ..core.jobs import Output
from ..core.yaml_source import Mapping
from ..values import read
from . import parts, pictures, shapes, svg
from .drawing import Fill, Group, matrix

# What may stand beside `art`, on an object as on a layer.
OPTIONS = (
    *("with", "omit", "parts", "recolor", "silhouette", "tint", "haze", "opacity", "flatten", "straighten"),
    *("size", "width", "height", "flip", "pivot", "cut", "clip", "outline", "shadow"),
)
_LAYER_KEYS = ("art", "name", "at", "z", "rotation", "scale", *OPTIONS, *shapes.KEYS)
_SUFFIXES = (".art.yaml", ".svg", ".mesh.svg", ".mesh.yaml")
_FLIPS = {True: (-1, 1), False: (1, 1), "x": (-1, 1), "y": (1, -1), "xy": (-1, -1)}


class Library:
    """The art that one job can reach: its sources and the picture set."""

    def __init__(self, out: Output):
        self._out = out
        self._known: dict[str, Group] = {}
        self._open: list[str] = []

    def drawing(self, holder: Mapping) -> Group:
        """The `art` of an object or asset, with the options beside it applied."""
        holder.require("art")
        layer = holder.like((key, holder[key]) for key in holder if key == "art" or key in OPTIONS)
        key = fingerprint.of_value(layer)
        if key not in self._known:
            self._known[key] = self._layer(layer)
        return self._known[key]

    def _any(self, art, where: Where | None, arguments: Mapping | None = None) -> Group:
        if isinstance(art, list):
            return Group([item for layer in sorted(art, key=_nearness) for item in self._any(layer, where).items])
        if isinstance(art, dict):
            return self._layer(values.mapping(art))
        if not isinstance(art, str):
            raise BakeError(f"expected a name, SVG, a shape or a list of them, not {art!r}")
        if art.lstrip().startswith("<"):
            where = where or Where("inline SVG")
            is_block = "\n" in art  # which begins on the line after its key
            return svg.read(art, Where(where.file, where.line + is_block))
        return self._named(art, arguments)

    def _named(self, name: str, arguments: Mapping | None) -> Group:
        source = next(filter(None, (self._out.source(name + suffix) for suffix in _SUFFIXES)), None)
        if not source:
            if "/" in name:
                raise BakeError(f"there is no {name}.svg or {name}.art.yaml")
            self._out.system_file(pictures.LOCK_FILE)
            return pictures.drawing(name)
        if source.kind.endswith("svg"):
            if source.name not in self._known:
                self._known[source.name] = svg.read(source.text(), source.where)
            return self._known[source.name]
        if source.name in self._open:
            raise BakeError(f"{name} contains itself")
        self._open.append(source.name)
        with located(source.where):
            drawing = self._any(expressions.expand_document(source.yaml(), arguments), source.where)
        self._open.pop()
        return drawing

    def _layer(self, layer: Mapping) -> Group:
        layer.allow_only(_LAYER_KEYS)
        kinds = [key for key in layer if key == "art" or key in shapes.KINDS]
        if len(kinds) != 1:
            raise layer.error(f"a layer has exactly one of art, {', '.join(shapes.KINDS)}")
        with located(layer.place(kinds[0])):
            if "art" in layer:
                layer.allow_only([key for key in _LAYER_KEYS if key not in shapes.KEYS])
                drawing = self._any(layer["art"], layer.place("art"), read(layer, "with", values.mapping))
            else:
                drawing = shapes.drawing(layer, kinds[0])
            if layer.get("parts") or layer.get("omit") is not None:
                drawing = parts.split(drawing, read(layer, "parts", values.mapping, Mapping()), layer.get("omit"))
            drawing = _straightened(self._trimmed(_fitted(_coloured(drawing, layer), layer), layer), layer)
            drawing = _backed(drawing.flattened() if layer.get("flatten") else drawing, layer)
            return _placed(drawing.faded(read(layer, "opacity", values.number, 1)), layer)

    def _trimmed(self, drawing: Group, layer: Mapping) -> Group:
        for key, trim in (("clip", Group.clipped), ("cut", Group.cut)):
            if layer.get(key):
                drawing = trim(drawing, _area(read(layer, key, lambda art: self._any(art, layer.place(key)))))
        return drawing


def _nearness(layer) -> float:
    return -read(values.mapping(layer), "z", values.number, 0) if isinstance(layer, dict) else 0


def _area(drawing: Group):
    return unary_union([fill.area for fill in drawing.fills()])


def _amount_and_colour(value) -> tuple[float, colors.Color]:
    if not isinstance(value, list) or len(value) != 2:
        raise BakeError(f"expected [number, colour], not {value!r}")
    return values.number(value[0]), colors.parse(value[1])


def _coloured(drawing: Group, layer: Mapping) -> Group:
    if swaps := read(layer, "recolor", _swaps):
        present = {colors.to_hex(color[:3]) for fill in drawing.fills() for color in fill.colors()}
        if absent := swaps.keys() - present:
            raise layer.error(f"the art has no {min(absent)}, only {', '.join(sorted(present))}", "recolor")
        drawing = drawing.recoloured(lambda c: colors.with_alpha(swaps.get(colors.to_hex(c[:3]), c[:3]), c[3]))
    if color := read(layer, "silhouette", colors.parse):
        drawing = Group([Fill(_area(drawing), color)])
    if tint := read(layer, "tint", colors.parse):
        drawing = drawing.recoloured(lambda c: tuple(own * factor for own, factor in zip(c, tint)))
    if haze := read(layer, "haze", _amount_and_colour):
        drawing = drawing.recoloured(lambda c: (*colors.mix(c, haze[1], haze[0])[:3], c[3]))
    return drawing


def _swaps(value) -> dict[str, colors.Color]:
    return {colors.to_hex(old): colors.parse(new) for old, new in values.mapping(value).items()}


def _fitted(drawing: Group, layer: Mapping) -> Group:
    """Sized and flipped about its origin, then moved so that its pivot is the origin."""
    scale_x = scale_y = 1.0
    width, height = (read(layer, key, values.positive) for key in ("width", "height"))
    size = read(layer, "size", lambda value: [values.positive(side) for side in values.pair(value)])
    if width or height or size:
        left, bottom, right, top = drawing.bounds()
        if width or height:
            scale_x = width / (right - left) if width else height / (top - bottom)
            scale_y = height / (top - bottom) if height else scale_x
        else:
            scale_x = scale_y = min(size[0] / (right - left), size[1] / (top - bottom))
    if layer.get("flip", False) not in list(_FLIPS):
        raise layer.error("flip is true, x, y or xy", "flip")
    flip_x, flip_y = _FLIPS[layer.get("flip", False)]
    x, y = read(layer, "pivot", lambda pivot: drawing.point_at(*parts.pivot_shares(pivot)), (0, 0))
    fit = matrix(0, 0, 0, scale_x * flip_x, scale_y * flip_y) @ matrix(-x, -y)
    return drawing if (fit == matrix()).all() else drawing.transformed(fit)


def _straightened(drawing: Group, layer: Mapping) -> Group:
    """With outlines straightened by up to `straighten` units: fewer corners, where art is never shown enlarged."""
    if not (distance := read(layer, "straighten", values.positive)):
        return drawing
    return drawing.mapped(lambda fill: replace(fill, area=geometry.only_area(fill.area.simplify(distance))))


def _backed(drawing: Group, layer: Mapping) -> Group:
    """With an outline around it all and a shadow below that."""
    if outline := read(layer, "outline", _amount_and_colour):
        drawing = Group([Fill(_area(drawing).buffer(values.positive(outline[0])), outline[1]), *drawing.items])
    if shadow := read(layer, "shadow", _amount_and_colour):
        cast = Group([Fill(_area(drawing), shadow[1])]).transformed(matrix(0, -shadow[0]))
        drawing = Group(cast.items + drawing.items)
    return drawing


def _placed(drawing: Group, layer: Mapping) -> Group:
    if "name" in layer:
        drawing = Group([Group(drawing.items, str(layer["name"]), (0, 0))])
    if not any(key in layer for key in ("at", "rotation", "scale")):
        return drawing
    x, y, _ = read(layer, "at", values.point3, (0, 0, 0))
    scale = read(layer, "scale", values.pair, (1, 1))
    if not all(scale):
        raise layer.error("a layer cannot have the scale 0", "scale")
    return drawing.transformed(matrix(x, y, read(layer, "rotation", values.number, 0), *scale))
