"""Checked reading of the numbers and vectors that sources give."""

from .core.errors import BakeError
from .core.yaml_source import Mapping


def is_number(value) -> bool:
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def number(value) -> float:
    if not is_number(value):
        raise BakeError(f"expected a number, not {value!r}")
    return value


def positive(value) -> float:
    if number(value) <= 0:
        raise BakeError(f"expected a number above 0, not {value!r}")
    return value


def count(value) -> int:
    if number(value) < 0 or value != int(value):
        raise BakeError(f"expected a whole number, not {value!r}")
    return int(value)


def numbers(value, *lengths: int) -> list[float]:
    """A list of numbers with one of the given lengths."""
    if not isinstance(value, (list, tuple)) or len(value) not in lengths or not all(map(is_number, value)):
        raise BakeError(f"expected {' or '.join(map(str, lengths))} numbers, not {value!r}")
    return list(value)


def pair(value) -> list[float]:
    """Two numbers; one stands for both."""
    return [value, value] if is_number(value) else numbers(value, 2)


def point3(value) -> list[float]:
    """Three numbers, of which the last may be left out for 0."""
    return (numbers(value, 2, 3) + [0])[:3]


def points(value) -> list[list[float]]:
    if not isinstance(value, list) or len(value) < 2:
        raise BakeError(f"expected a list of [x, y] points, not {value!r}")
    return [numbers(point, 2) for point in value]


def listed(value) -> list:
    """A list; one value stands for a list of it, and none for an empty one."""
    return value if isinstance(value, list) else [] if value is None else [value]


def mapping(value) -> Mapping:
    if not isinstance(value, dict):
        raise BakeError(f"expected keys and values, not {value!r}")
    return value if isinstance(value, Mapping) else Mapping(value)


def read(source: Mapping, key, convert, default=None):
    """`convert` of the value at `key`, whose line takes the blame for an error."""
    if source.get(key) is None:
        return default
    try:
        return convert(source[key])
    except BakeError as error:
        raise error if error.where else source.error(f"{key}: {error.reason}", key) from None
