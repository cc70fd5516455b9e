"""Objects that `use` templates and `override` parts of them. Short-hands are kept for the builder."""

import json

from .. import expressions, values
from ..core.errors import BakeError, located, unknown
from ..core.jobs import Output
from ..core.yaml_source import Mapping
from ..values import read

# Under this key an object keeps the overrides of its art's parts, which exist only once the art is drawn.
PART_OVERRIDES = "part overrides"
_SIZE_KEYS = ("size", "width", "height")


def merged(base, patch):
    """Mappings merge key by key; anything else is replaced."""
    if not isinstance(base, dict) or not isinstance(patch, dict) or getattr(patch, "tag", None):
        return patch
    base, patch = values.mapping(base), values.mapping(patch)
    items = {**base, **{key: merged(base.get(key), value) for key, value in patch.items()}}
    return Mapping(items, patch.where or base.where, {**base.places, **patch.places}, base.tag)


class Resolver:
    def __init__(self, out: Output):
        self._out = out
        self._open: list[str] = []
        self._parsed: dict[str, object] = {}

    def scene(self, document: Mapping) -> Mapping:
        """A scene, as one object whose children are its roots."""
        document.allow_only(("use", "with", "objects", "override"))
        root = document.without("objects", "use", "with")
        root["children"] = document.get("objects")
        base = self._used(document, (".scene.yaml",), lambda used, _: self.scene(used))
        return self._patched(base or Mapping(), root)

    def template(self, document: Mapping, path: str) -> Mapping:
        return self.object(merged({"name": path.rpartition("/")[2]}, document))

    def object(self, source) -> Mapping:
        source = values.mapping(source)
        base = self._used(source, (".template.yaml", ".part.yaml"), self.template)
        return self._patched(base, source.without("use", "with")) if base else self._patched(Mapping(), source)

    def document(self, document, kind: str):
        """Any other source, on top of the one of its kind that it uses."""
        base = isinstance(document, Mapping) and self._used(
            document, (f".{kind}",), lambda d, _: self.document(d, kind)
        )
        return merged(base, document.without("use", "with")) if base else document

    def _used(self, user: Mapping, suffixes: tuple, resolve) -> Mapping | None:
        if "use" not in user:
            return None
        path = str(user["use"]).removeprefix("@")
        source = next(filter(None, (self._out.source(path + suffix) for suffix in suffixes)), None)
        if not source:
            if generated := self._out.baked(path + suffixes[0].removesuffix(".yaml")):
                return resolve(json.loads(generated, object_hook=Mapping), path)
            known = [each.path for suffix in suffixes for each in self._out.search("*" + suffix)]
            raise unknown(suffixes[0].split(".")[1], path, known, user.place("use"))
        if source.name in self._open:
            raise user.error(f"{path} uses itself", "use")
        if source.name not in self._parsed:
            self._parsed[source.name] = source.yaml()
        self._open.append(source.name)
        with located(source.where):
            document = expressions.expand_document(self._parsed[source.name], read(user, "with", values.mapping))
            result = resolve(values.mapping(document), source.path)
        self._open.pop()
        return result

    def _patched(self, base: Mapping, patch: Mapping) -> Mapping:
        """`base`, which is resolved, changed by the source object `patch`."""
        if any(key in patch for key in _SIZE_KEYS):
            base = base.without(*_SIZE_KEYS)
        if "art" in patch:
            base = base.without("art", "with", "parts", "omit", "recolor")
        plain = [key for key in patch if not _is_component(key)]
        own = patch.like((key, patch[key]) for key in plain).without("children", "components", "override", "at", "z")
        result = merged(base, own)
        result["position"] = _position(base, patch)
        result["components"] = _components(base.get("components", []), patch)
        with located(patch.place("children")):
            result["children"] = base.get("children", []) + list(map(self.object, values.listed(patch.get("children"))))
        overrides = read(patch, "override", values.mapping, Mapping())
        for path in overrides:
            with located(overrides.place(path)):
                change = read(overrides, path, values.mapping, Mapping())
                result = self.overridden(result, str(path).split("/"), change)
        return result

    def overridden(self, node: Mapping, steps: list[str], patch: Mapping) -> Mapping:
        """`node` with its descendant at `steps` changed. A step is a child or, failing that, the nearest descendant."""
        if not steps:
            if "use" in patch:
                kept = node.like((key, node[key]) for key in ("name", "position") if key in node)
                return self.object(merged(kept, patch))
            return self._patched(node, patch)
        route = _route(node, steps[0])
        if route:
            return self._replaced(node, route, steps[1:], patch)
        if "art" not in node:
            raise unknown("object", steps[0], _names_below(node), patch.where)
        return node.like({**node, PART_OVERRIDES: [*node.get(PART_OVERRIDES, []), (steps, patch)]})

    def _replaced(self, node: Mapping, route: list[int], steps: list[str], patch: Mapping) -> Mapping:
        if not route:
            return self.overridden(node, steps, patch)
        children = list(node["children"])
        children[route[0]] = self._replaced(children[route[0]], route[1:], steps, patch)
        return node.like({**node, "children": children})


def name_of(node: Mapping) -> str:
    """Its own name, else that of its art."""
    if node.get("name") is not None:
        return str(node["name"])
    art = node.get("art")
    return art.rpartition("/")[2] if isinstance(art, str) and "<" not in art else "Object"


def _route(node: Mapping, name: str) -> list[int] | None:
    level = [(node, [])]
    while level:
        level = [(child, [*route, at]) for each, route in level for at, child in enumerate(each.get("children", []))]
        for child, route in level:
            if name_of(child) == name:
                return route
    return None


def _names_below(node: Mapping) -> set[str]:
    return {name for child in node.get("children", []) for name in (name_of(child), *_names_below(child))}


def _position(base: Mapping, patch: Mapping) -> list[float]:
    position = base.get("position", [0, 0, 0])
    given = read(patch, "at" if "at" in patch else "position", lambda value: values.numbers(value, 2, 3), [])
    x, y, z = given + position[len(given) :]
    return [x, y, read(patch, "z", values.number, z)]


def _is_component(key) -> bool:
    return str(key)[0].isupper()


def _components(inherited: list, patch: Mapping) -> list[Mapping]:
    """A capitalised key adds a component or changes the first of its type; the list `components` only adds."""
    components = list(inherited)
    for key, value in patch.items():
        if key == "components":
            for entry in values.listed(value):
                with located(patch.place(key)):
                    entry = values.mapping({"type": entry} if isinstance(entry, str) else entry)
                    entry.require("type")
                components.append(entry)
        elif _is_component(key):
            place = next((at for at, each in enumerate(components) if each["type"] == key), None)
            if value is False:
                if place is None:
                    raise patch.error(f"there is no {key} to remove", key)
                del components[place]
                continue
            if not (value in (None, True, "fit") or isinstance(value, dict)):
                raise BakeError(f"expected the fields of {key}, not {value!r}", patch.place(key))
            fields = value if isinstance(value, dict) else {"fit": 0} if value == "fit" else {}
            if place is None:
                components.append(merged(Mapping({"type": key}, patch.place(key)), fields))
            else:
                components[place] = merged(components[place], fields)
    return components
