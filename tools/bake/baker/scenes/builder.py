"""Writes out the short-hands of resolved objects, which leaves the JSON that the engine loads."""

import itertools

from .. import geometry, values
from ..art import library, meshing
from ..art.drawing import Fill, Group
from ..core.errors import BakeError, located
from ..core.jobs import Output
from ..core.yaml_source import Mapping
from ..values import read
from . import colliders, nesting, placement
from .art_assets import ArtAssets, shared_path

ART_MATERIAL = "Materials/Art"
_FLAT_SHADER = "SVG/Color"
_PART_DEPTH = 0.01  # between the parts of one drawing, which keeps their order
_DRAWN = "drawn mesh"  # the key under which an object holds its share of a drawing
_COARSER = "coarser meshes"  # and the same share drawn straighter, with the size on the screen below which each is drawn
_COPIED_KEYS = ("active", "tag", "layer")
_RENDERER_KEYS = ("material", "color", "order", "sortingLayer")
_OBJECT_KEYS = (
    *("name", "position", "rotation", "scale", "components", "children", "index", "remove", "art", "uv", "coarser"),
    *(*_COPIED_KEYS, *_RENDERER_KEYS, *library.OPTIONS, nesting.PART_OVERRIDES, _DRAWN, _COARSER),
    *("at", "z", "use", "override", "repeat", "each", "scatter"),  # gone by now, but good hints for a misspelt key
)


class Builder:
    def __init__(self, out: Output):
        self._out = out
        self._meshes: dict[tuple, str] = {}
        self.assets = ArtAssets(out)
        self.resolver = nesting.Resolver(out)

    def scene(self, document: Mapping) -> dict:
        return {"objects": self._children(self.resolver.scene(document), {})}

    def template(self, document: Mapping, path: str) -> dict:
        return self._object(self.resolver.template(document, path), {})

    def value(self, value):
        """Plain data, with each tagged mapping baked and replaced by its path."""
        if isinstance(value, list):
            return [self.value(item) for item in value]
        if not isinstance(value, dict):
            return value
        if tag := getattr(value, "tag", None):
            with located(value.where):
                return self._tagged(tag, Mapping(value, value.where, value.places))
        return {key: self.value(item) for key, item in value.items()}

    def _tagged(self, tag: str, source: Mapping) -> str:
        name = nesting.name_of(source)
        if tag in ("mesh", "texture", "sprite"):
            return getattr(self.assets, tag)(source, name)
        if tag != "template":
            raise BakeError(f"unknown tag !{tag}; there are !mesh, !texture, !sprite and !template")
        template = self._object(self.resolver.object(source), {})
        path = shared_path(repr(template).encode(), template["name"])
        self._out.json(f"{path}.template", template)
        return f"@{path}"

    def _object(self, node: Mapping, inherited: dict) -> dict:
        """`inherited` holds the renderer's short-hands that the object's ancestors gave."""
        with located(node.where):
            node.allow_only(_OBJECT_KEYS)
            for key in ("repeat", "each", "scatter"):
                if key in node:
                    raise node.error(f"{key} works only in a list of objects or layers", key)
            name = nesting.name_of(node)
            if "material" in node or "color" in node:
                inherited = {key: value for key, value in inherited.items() if key not in ("material", "color")}
            inherited = {**inherited, **{key: node[key] for key in (*_RENDERER_KEYS, "uv") if key in node}}
            node = self._with_art_drawn(node)
            result = {"name": name, **{key: node[key] for key in _COPIED_KEYS if key in node}, **_pose(node)}
            components = self._components(node, name, inherited)
            if components:
                result["components"] = components
            if children := self._children(node, inherited):
                result["children"] = children
            self._fit_colliders(result)
            return result

    def _children(self, node: Mapping, inherited: dict) -> list[dict]:
        kept = [child for child in node.get("children", []) if not child.get("remove")]
        ordered = [child for child in kept if "index" not in child]
        for child in sorted((child for child in kept if "index" in child), key=_index):
            ordered.insert(_index(child), child)
        return [self._object(child, inherited) for child in ordered]

    def _with_art_drawn(self, node: Mapping) -> Mapping:
        """The object holding its art's first loose fills, with a child for each further part."""
        if node.get("art") is None:
            if stray := next((key for key in (*library.OPTIONS, "coarser") if key in node and "art" not in node), None):
                raise node.error(f"{stray} needs art on the same object", stray)
            return node
        drawing = self.assets.library.drawing(node)
        drawing.bounds()
        drawn = _part(drawing, nesting.name_of(node), (0, 0), itertools.count())
        result = node.like({**node.without("art", "coarser"), _DRAWN: drawn[_DRAWN]})
        if "coarser" in node:
            self._coarser(node, drawn)
            result[_COARSER] = drawn[_COARSER]
        result["children"] = drawn["children"] + node["children"]
        for steps, patch in node.get(nesting.PART_OVERRIDES, []):
            result = self.resolver.overridden(result, steps, patch)
        return result

    def _coarser(self, node: Mapping, drawn: Mapping) -> None:
        """For art shown small, the same drawing straightened further, each part with the size below which it is drawn."""
        for entry in read(node, "coarser", lambda value: [values.mapping(each) for each in value]):
            entry.allow_only(("below", "straighten"))
            below, straighten = (read(entry, key, values.positive) for key in ("below", "straighten"))
            if not below or not straighten:
                raise entry.error("a coarser mesh needs both below (pixels) and straighten (units)")
            drawing = self.assets.library.drawing(node.like({**node.without("coarser"), "straighten": straighten}))
            _add_coarser(drawn, _part(drawing, nesting.name_of(node), (0, 0), itertools.count()), below)

    def _components(self, node: Mapping, name: str, style: dict) -> list[dict]:
        components = self.value(node.get("components", []))
        fills, pivot = node.get(_DRAWN, ([], None))
        if not fills:
            return components
        flat = {"shader": _FLAT_SHADER, "properties": {"_Color": style.get("color")}}
        material = self.value(style.get("material", flat if "color" in style else ART_MATERIAL))
        renderer = {"type": "MeshRenderer", "mesh": self._mesh(fills, pivot, name, style), "material": material}
        if coarser := node.get(_COARSER):
            renderer["coarser"] = [
                {"mesh": self._mesh(own, at, name, style), "below": below} for below, own, at in coarser if own
            ]
        if "order" in style:
            renderer["sortingOrder"] = style["order"]
        if "sortingLayer" in style:
            renderer["sortingLayer"] = style["sortingLayer"]
        own = next((each for each in components if each["type"] == "MeshRenderer"), {})
        return [{**renderer, **own}, *(each for each in components if each is not own)]

    def _mesh(self, fills: list[Fill], pivot: tuple, name: str, style: dict) -> str:
        # The library keeps its drawings, so the copies of a repeated object meet the very same fills.
        key = (id(fills[0]), len(fills), pivot, name, bool(style.get("uv")))
        if key not in self._meshes:
            mesh = meshing.mesh_of(fills).moved(-pivot[0], -pivot[1])
            self._meshes[key] = self.assets.store_mesh(mesh.with_planar_uvs() if style.get("uv") else mesh, name)
        return self._meshes[key]

    def _fit_colliders(self, result: dict) -> None:
        for component in result.get("components", []):
            if "Collider" in component["type"] and "fit" in component:
                margin = component.pop("fit")
                meshes = [mesh for _, mesh in placement.placed_meshes(result, self.assets.load_mesh)]
                if component["type"] == "MeshCollider":
                    fields = {"mesh": self.assets.store_mesh(colliders.touchable(meshes), result["name"])}
                else:
                    fields = colliders.fitted(component["type"], meshes, 0 if margin is True else values.number(margin))
                component.update({**fields, **component})


def _add_coarser(part: Mapping, coarse: Mapping, below: float) -> None:
    """Gives each part the fills of its like in the coarse drawing, placed as its own are."""
    children, likes = part.get("children", []), coarse.get("children", [])
    if len(children) != len(likes):
        raise BakeError(f"{part['name']} comes apart otherwise when straightened further")
    fills, pivot = part[_DRAWN]
    own = [_as_large(fill, like) for fill, like in zip(coarse[_DRAWN][0], fills)]
    part.setdefault(_COARSER, []).append((below, own, pivot))
    for child, like in zip(children, likes):
        _add_coarser(child, like, below)


def _as_large(fill: Fill, like: Fill) -> Fill:
    """The straightened fill widened to the area of the one it stands for: straightening cuts corners inwards, and art
    shown a few pixels large would lose as much of its light, as a star does of a sixth when its circle turns six-sided.
    It stays within the distance by which it was straightened."""
    rim = fill.area.length
    if not rim or fill.area.area >= like.area.area:
        return fill
    # Widened by the area it lacks along its rim, and then by what the corners' mitres gave too much or too little.
    distance = (like.area.area - fill.area.area) / rim
    grown = fill.area.buffer(distance, join_style=2)
    distance += (like.area.area - grown.area) / grown.length
    return Fill(geometry.only_area(fill.area.buffer(distance, join_style=2)), fill.paint)


def _index(child: Mapping) -> int:
    return read(child, "index", values.count, 0)


def _pose(node: Mapping) -> dict:
    pose = {"position": node["position"]} if any(node.get("position", ())) else {}
    if node.get("rotation"):
        pose["rotation"] = read(
            node, "rotation", lambda turn: turn if values.is_number(turn) else values.numbers(turn, 3)
        )
    if node.get("scale") is not None:
        scale = read(node, "scale", lambda by: [by, by] if values.is_number(by) else values.numbers(by, 2, 3))
        pose["scale"] = [*scale, 1][:3]
    return pose


def _part(group: Group, name: str, pivot: tuple, depths) -> Mapping:
    """An object for the group. Every run of loose fills takes the next of `depths`; the first is the object's own."""
    runs, children = [], []
    for is_group, items in itertools.groupby(group.items, lambda item: isinstance(item, Group)):
        if not is_group:
            runs.append((list(items), next(depths)))
            continue
        for inner in items:
            own_pivot = inner.pivot or (inner.point_at(0.5, 0.5) if any(inner.fills()) else pivot)
            children.append(_part(inner, inner.name, own_pivot, depths))
    fills, depth = runs[0] if runs else ([], children[0]["depth"] if children else next(depths))
    for number, (later, later_depth) in enumerate(runs[1:], 2):
        children.append(
            Mapping({"name": f"{name}_{number}", _DRAWN: (later, pivot), "at": pivot, "depth": later_depth})
        )
    for child in children:
        x, y = child.pop("at")
        offset = x - pivot[0], y - pivot[1], (depth - child.pop("depth")) * _PART_DEPTH
        child["position"] = [float(round(each, 4)) for each in offset]
    return Mapping({"name": name, _DRAWN: (fills, pivot), "children": children, "at": pivot, "depth": depth})
