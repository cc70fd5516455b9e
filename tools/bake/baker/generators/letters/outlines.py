"""Plump, rounded outlines of letters and numbers, taken from the font and fitted to the character's box."""

import unicodedata

from shapely import affinity
from shapely.geometry import box
from shapely.ops import unary_union

from ... import fonts
from ...geometry import polygons

BOTTOM = 90
TOP = 680
CENTRE = (BOTTOM + TOP) / 2
MAX_WIDTH = 550

_CORNER_RADIUS = 40
_NOOK_RADIUS = 7
_ACCENT_HEIGHT = 100
_ACCENT_GAP = 14
_DIGIT_GAP = 14


def _font_shape(character):
    return fonts.text_area(character, 1000)


def _fit(shape, width, bottom, top):
    """Stretches a shape to exactly this box, centred on x 0."""
    left, low, right, high = shape.bounds
    sx, sy = width / (right - left), (top - bottom) / (high - low)
    return affinity.affine_transform(shape, [sx, 0, 0, sy, -sx * (left + right) / 2, bottom - sy * low])


def _plump(shape, bottom, top, max_width, grow, widen=1.0, corner=_CORNER_RADIUS):
    left, low, right, high = shape.bounds
    width = min(max_width - 2 * grow, widen * (right - left) * (top - bottom - 2 * grow) / (high - low))
    shape = _fit(shape, width, bottom + grow, top - grow).buffer(grow + _NOOK_RADIUS, 6)
    shape = shape.buffer(-_NOOK_RADIUS - corner, 6).buffer(corner, 6)
    return _fit(shape, min(max_width, shape.bounds[2] - shape.bounds[0]), bottom, top)


def _accented(character, grow, widen):
    base = _font_shape(unicodedata.normalize("NFD", character)[0])
    marks = unary_union([part for part in polygons(_font_shape(character)) if part.bounds[1] > base.bounds[3] * 0.95])
    return unary_union(
        [
            _plump(base, BOTTOM, TOP - _ACCENT_HEIGHT - _ACCENT_GAP, MAX_WIDTH, grow, widen * 1.12),
            _plump(marks, TOP - _ACCENT_HEIGHT, TOP, MAX_WIDTH * 0.6, grow * 0.5, 1.15, corner=12),
        ]
    )


def _number(digits, grow):
    share = (MAX_WIDTH - _DIGIT_GAP) / len(digits)
    shapes, x = [], 0
    for digit in digits:
        narrow = digit == "1"
        limit = share * (0.8 if narrow else 1.2 if "1" in digits else 1)
        shape = _plump(_font_shape(digit), BOTTOM, TOP, limit, grow * (1.25 if narrow else 1), corner=26)
        shapes.append(affinity.translate(shape, x - shape.bounds[0]))
        x = shapes[-1].bounds[2] + _DIGIT_GAP
    return affinity.translate(unary_union(shapes), -(x - _DIGIT_GAP) / 2)


def outline(symbol, grow=23, widen=1.08):
    """The body of a character: it spans BOTTOM to TOP, is centred on x 0 and is at most MAX_WIDTH wide."""
    if len(symbol) > 1:
        shape = _number(symbol, grow)
    elif len(unicodedata.normalize("NFD", symbol)) > 1:
        shape = _accented(symbol, grow, widen)
    else:
        shape = _plump(_font_shape(symbol), BOTTOM, TOP, MAX_WIDTH, grow, widen)
    shape = shape.simplify(0.7)
    return _fit(shape, min(MAX_WIDTH, shape.bounds[2] - shape.bounds[0]), BOTTOM, TOP)


def dash():
    """Centred on the origin."""
    return box(-60, -8, 60, 8).buffer(52, 6)
