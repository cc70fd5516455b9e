"""Where a character's face, shoulders and hips lie on its glyph."""

import dataclasses
import math

from shapely.geometry import LineString, Point
from shapely.prepared import prep

from ...core.errors import BakeError
from . import outlines
from .figure import mix, smoothstep
from .outlines import BOTTOM, CENTRE, TOP
from .skeleton import HIGH, SIDES

_FACE_SCALE = 1.1
_MOUTH_ROOM = 40  # the glyph must hold a circle of this radius round the mouth
_MOUTH_DROP = 30  # from the mouth's pivot down to its middle
_SHOULDER_HEIGHT = 390
_JOINT_DEPTH = 26  # how far inside the glyph a limb begins
_NARROW_STANCE, _WIDE_STANCE = 36, 85


@dataclasses.dataclass
class Build:
    symbol: str
    colour: tuple
    shape: object
    face: tuple = (0, CENTRE, 1)  # x and y of the mouth's pivot, and the face's scale
    shoulders: dict = None  # side: (x, y)
    hips: dict = None  # side: (x, y of the glyph's lower edge there)

    def weights(self, x, y):
        """How a point of the glyph follows the spine. Round the face it moves with the head, wherever that is."""
        if y < CENTRE:
            spine = mix({"BODY_LOW": 1}, {"BODY_MIDDLE": 1}, max(0, (y - BOTTOM - 30) / (CENTRE - BOTTOM - 30)))
        else:
            spine = mix({"BODY_MIDDLE": 1}, {"BODY_HIGH": 1}, smoothstep(CENTRE - 60, HIGH + 20, y))
        return mix({"BODY_HIGH": 1}, spine, smoothstep(50, 230, math.dist((x, y), self.face[:2])))


def _spans(shape, line, axis):
    cut = shape.intersection(LineString(line))
    parts = [part for part in getattr(cut, "geoms", [cut]) if not part.is_empty]
    if not parts:
        raise BakeError(f"a limb at {line[0][1 - axis]} misses the glyph")
    return sorted((part.bounds[axis], part.bounds[axis + 2]) for part in parts)


def _row(shape, y):
    return _spans(shape, [(-999, y), (999, y)], 0)


def _find_face(shape):
    """The highest and most central place with room for the mouth."""
    room = prep(shape.buffer(-_MOUTH_ROOM))
    places = [(x, y) for x in range(-240, 241, 6) for y in range(TOP - 104, BOTTOM, -6)]
    places.sort(key=lambda place: 0.3 * abs(place[0]) - place[1])
    x, y = next(place for place in places if room.contains(Point(place)))
    left, right = next(span for span in _row(shape, y) if span[0] <= x <= span[1])
    if right - left < 240:
        x = round((left + right) / 2)
    return x, y + _MOUTH_DROP


def _find_hips(shape):
    spans = _row(shape, BOTTOM + 40)
    if len(spans) > 1:
        return sum(spans[0]) / 2, sum(spans[-1]) / 2
    left, right = spans[0]
    stance = min(_WIDE_STANCE, max(_NARROW_STANCE, (right - left) * 0.24))
    return (left + right) / 2 - stance, (left + right) / 2 + stance


def measure(symbol, colour, settings):
    """Lays a character out. `settings` is its entry in the alphabet's source, whose lists run left to right."""
    shape = outlines.outline(symbol, **{key: settings[key] for key in ("grow", "widen") if key in settings})
    face = (*(settings.get("face") or _find_face(shape)), _FACE_SCALE)[:3]
    heights = settings.get("arms", [_SHOULDER_HEIGHT] * 2)
    stance = settings.get("legs") or _find_hips(shape)
    shoulders, hips = {}, {}
    for side, sign in SIDES.items():
        index = int(sign > 0)
        edge = _row(shape, heights[index])[-index][index]
        shoulders[side] = (edge - sign * _JOINT_DEPTH, heights[index])
        x = stance[index]
        hips[side] = (x, _spans(shape, [(x, 0), (x, TOP)], 1)[0][0] + _JOINT_DEPTH)
    return Build(symbol, colour, shape, face, shoulders, hips)
