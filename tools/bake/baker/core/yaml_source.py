"""YAML that remembers its lines.

Only `true` and `false` are booleans, numbers are decimal, a repeated key is an error, and `#rrggbb`, `@Path` and
`$(expression)` need no quotes.
"""

import re

import yaml

from .errors import BakeError, Where, unknown


class Mapping(dict):
    """A YAML mapping that knows where it and each of its keys stand, and its tag (`!mesh`) if it has one."""

    def __init__(self, items=(), where: Where | None = None, places: dict | None = None, tag: str | None = None):
        super().__init__(items)
        self.where = where
        self.places = places or {}
        self.tag = tag

    def place(self, key=None) -> Where | None:
        return self.places.get(key, self.where)

    def error(self, reason: str, key=None) -> BakeError:
        return BakeError(reason, self.place(key))

    def require(self, key):
        if key not in self:
            raise self.error(f"'{key}' is missing")
        return self[key]

    def allow_only(self, keys) -> None:
        for key in self:
            if key not in keys:
                raise unknown("key", key, keys, self.place(key))

    def like(self, items) -> "Mapping":
        """Other items, blamed on the same lines."""
        return Mapping(items, self.where, self.places, self.tag)

    def without(self, *keys) -> "Mapping":
        return self.like((key, value) for key, value in self.items() if key not in keys)


# Characters that YAML would take for syntax pass through the parser disguised as private-use ones.
_SYNTAX = "#@,[]{}:"
_DISGUISES = "".join(chr(0xF8F0 + i) for i in range(len(_SYNTAX)))
_DISGUISE = str.maketrans(_SYNTAX, _DISGUISES)
_REVEAL = str.maketrans(_DISGUISES, _SYNTAX)
_COLOUR = r"(?<=[\s\[,])#(?=(?:[0-9a-fA-F]{2}){3,4}(?:[\s,\]}]|$))"
_REFERENCE = r"(?<=[\s\[,])@"
EXPRESSION = r"\$\((?:[^()\n]|\((?:[^()\n]|\((?:[^()\n]|\([^()\n]*\))*\))*\))*\)"
_PROTECTED = re.compile("|".join((_COLOUR, _REFERENCE, EXPRESSION)))

_WORDS = {"true": True, "false": False, "null": None, "~": None, "": None}
_INTEGER = re.compile(r"[-+]?(0|[1-9]\d*)")
_FLOAT = re.compile(r"[-+]?((\d+\.\d*|\.\d+)([eE][-+]?\d+)?|\d+[eE][-+]?\d+)")


def parse(text: str, file: str):
    """The document in `text`, as `Mapping`s, lists and scalars. `file` is the name that errors show."""
    text = _PROTECTED.sub(lambda match: match[0].translate(_DISGUISE), text)
    try:
        root = yaml.compose(text, Loader=yaml.CBaseLoader)
    except yaml.MarkedYAMLError as error:
        reason = " ".join(filter(None, (error.problem, error.context)))
        raise BakeError(reason, Where(file, error.problem_mark.line + 1)) from None
    except yaml.YAMLError as error:
        raise BakeError(str(error), Where(file)) from None
    return Mapping(where=Where(file)) if root is None else _value(root, file)


def _value(node, file: str):
    if isinstance(node, yaml.MappingNode):
        return _mapping(node, file)
    if isinstance(node, yaml.SequenceNode):
        return [_value(item, file) for item in node.value]
    text = node.value.translate(_REVEAL)
    if node.style:
        return text
    if text in _WORDS:
        return _WORDS[text]
    if _INTEGER.fullmatch(text):
        return int(text)
    return float(text) if _FLOAT.fullmatch(text) else text


def _mapping(node, file: str) -> Mapping:
    tag = node.tag[1:] if node.tag.startswith("!") else None
    result = Mapping(where=Where(file, node.start_mark.line + 1), tag=tag)
    own_keys = set()
    for key_node, value_node in node.value:
        where = Where(file, key_node.start_mark.line + 1)
        if not isinstance(key_node, yaml.ScalarNode):
            raise BakeError("a key must be plain text", where)
        key, value = _value(key_node, file), _value(value_node, file)
        if key == "<<":
            for base in value if isinstance(value, list) else [value]:
                if not isinstance(base, Mapping):
                    raise BakeError("only mappings can be merged", where)
                for inherited in (name for name in base if name not in result):
                    result[inherited], result.places[inherited] = base[inherited], base.place(inherited)
        elif key in own_keys:
            raise BakeError(f"'{key}' is given twice", where)
        else:
            own_keys.add(key)
            result[key], result.places[key] = value, where
    return result
