"""The part of the source language that only rewrites text: parameters, `$(expressions)` and repetition."""

import math
import random
import re

from . import colors, values
from .core.errors import BakeError, located, unknown
from .core.yaml_source import EXPRESSION, Mapping
from .values import read

_EXPRESSION = re.compile(EXPRESSION)
_REPEATING_LISTS = {"objects", "children", "art", "cut", "clip"}
_CONTROL_KEYS = ("repeat", "each", "scatter", "step", "columns", "as", "let", "if")
_SCATTER_KEYS = ("count", "area", "seed", "scale", "rotation", "depth")
_SCATTER_CANDIDATES = 8  # each place is the loneliest of this many, which spreads them evenly but not in rows

_FUNCTIONS = {
    **{f.__name__: f for f in (abs, min, max, round, int, float, str, len, range, list, zip, enumerate, sum)},
    **{f.__name__: f for f in (math.sqrt, math.floor, math.ceil)},
    "sin": lambda degrees: math.sin(math.radians(degrees)),
    "cos": lambda degrees: math.cos(math.radians(degrees)),
    "lerp": lambda first, last, share: first + (last - first) * share,
    "mix": lambda first, second, share: colors.to_hex(colors.mix(first, second, share)),
    "lighter": lambda color, share=0.3: colors.to_hex(colors.mix(color, colors.WHITE, share)),
    "darker": lambda color, share=0.2: colors.to_hex(colors.mix(color, (0.15, 0.05, 0.2), share)),
    "alpha": lambda color, share: colors.to_hex(colors.with_alpha(color, share)),
    "true": True,
    "false": False,
    "null": None,
    "__builtins__": {},
}


def expand_document(document, arguments: Mapping | None = None):
    """The document with its `params` (or the `arguments` given for them) filled in and its repetitions written out."""
    arguments = arguments or Mapping()
    scope = _seeded(_FUNCTIONS, 0)
    if not isinstance(document, Mapping):
        return _expand(document, scope, repeating=True)
    parameters = read(document, "params", values.mapping, Mapping())
    for name in arguments:
        if name not in parameters:
            raise unknown("parameter", name, parameters, arguments.place(name))
    for name, default in parameters.items():
        with located(parameters.place(name)):
            scope[name] = arguments[name] if name in arguments else _expand(default, scope)
    return _expand(document.without("params"), scope)


def _seeded(scope: dict, seed) -> dict:
    generator = random.Random(str(seed))
    return {**scope, "rand": generator.uniform, "pick": lambda *choices: generator.choice(choices)}


def _expand(value, scope: dict, repeating: bool = False):
    if isinstance(value, str):
        return _substitute(value, scope) if "$(" in value else value
    if isinstance(value, list):
        if repeating:
            return [copy for item in value for copy in _copies(item, scope)]
        return [_expand(item, scope) for item in value]
    if not isinstance(value, Mapping):
        return value
    if repeating and any(key in value for key in _CONTROL_KEYS):
        return _copies(value, scope)
    result = Mapping(where=value.where, tag=value.tag)
    for key, item in value.items():
        with located(value.place(key)):
            name = _expand(key, scope)
            result[name], result.places[name] = _expand(item, scope, key in _REPEATING_LISTS), value.place(key)
    return result


def _substitute(text: str, scope: dict):
    if _EXPRESSION.fullmatch(text):
        return _evaluate(text, scope)
    return _EXPRESSION.sub(lambda match: str(_evaluate(match[0], scope)), text)


def _evaluate(expression: str, scope: dict):
    try:
        result = eval(expression[1:], dict(scope))
    except BakeError:
        raise
    except Exception as error:
        raise BakeError(f"{expression}: {error}") from None
    return list(result) if isinstance(result, (tuple, range)) else result


def _copies(item, scope: dict) -> list:
    """What one entry of a list of objects or shapes stands for."""
    if not isinstance(item, Mapping):
        expanded = _expand(item, scope)
        return values.listed(expanded)
    control = _expand(item.like((key, item[key]) for key in item if key in _CONTROL_KEYS[:-2]), scope)
    if "scatter" in control:
        control["scatter"] = read(control, "scatter", values.mapping)
        control["scatter"].allow_only(_SCATTER_KEYS)
        scope = _seeded(scope, control["scatter"].get("seed", 0))
    copies, taken = [], []
    for index, variables in enumerate(_rounds(control)):
        inner = {**scope, **variables}
        definitions = read(item, "let", values.mapping, Mapping())
        for name, definition in definitions.items():
            with located(definitions.place(name)):
                inner[name] = _expand(definition, inner)
        with located(item.place("if")):
            if not _expand(item.get("if", True), inner):
                continue
        copy = _expand(item.without(*_CONTROL_KEYS), inner)
        if "step" in control:
            _shift(copy, _step_offset(control, index))
        if "scatter" in control:
            _scatter(copy, control["scatter"], inner["rand"], taken)
        copies.append(copy)
    return copies


def _rounds(control: Mapping) -> list[dict]:
    """The variables of each copy."""
    if "each" in control:
        items = values.listed(control["each"])
    elif "repeat" in control:
        items = range(read(control, "repeat", values.count, 0))
    elif "scatter" in control:
        control["scatter"].require("count")
        items = range(read(control["scatter"], "count", values.count, 0))
    else:
        return [{}]
    return [
        {"i": index, "n": len(items), control.get("as", "item"): item, **(item if isinstance(item, dict) else {})}
        for index, item in enumerate(items)
    ]


def _step_offset(control: Mapping, index: int) -> list[float]:
    x, y, z = read(control, "step", values.point3)
    if "columns" not in control:
        return [x * index, y * index, z * index]
    row, column = divmod(index, read(control, "columns", values.positive))
    return [x * column, y * row, z * index]


def _shift(copy: Mapping, offset) -> None:
    key = "position" if "position" in copy else "at"
    x, y, *z = read(copy, key, lambda value: values.numbers(value, 2, 3), [0, 0])
    copy[key] = [x + offset[0], y + offset[1], *z]
    if offset[2] and z:
        copy[key][2] += offset[2]
    elif offset[2]:
        copy["z"] = read(copy, "z", values.number, 0) + offset[2]


def _scatter(copy: Mapping, scatter: Mapping, rand, taken: list) -> None:
    scatter.require("area")
    left, bottom, right, top = read(scatter, "area", lambda area: values.numbers(area, 4))
    candidates = [(rand(left, right), rand(bottom, top)) for _ in range(_SCATTER_CANDIDATES)]
    x, y = max(candidates, key=lambda place: min((math.dist(place, other) for other in taken), default=0))
    taken.append((x, y))
    height = (y - bottom) / (top - bottom) if top != bottom else 0
    _shift(copy, [x, y, height * read(scatter, "depth", values.number, 0)])
    for key in ("scale", "rotation"):
        if key in scatter:
            copy[key] = rand(*read(scatter, key, values.pair))
