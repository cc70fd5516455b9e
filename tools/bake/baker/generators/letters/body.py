"""The meshes of a character's glyph and limbs."""

import numpy as np
from shapely import affinity
from shapely.geometry import Point, box
from shapely.ops import unary_union
from shapely.prepared import prep

from ...colors import WHITE
from ...geometry import polygons
from .figure import Figure, conforming_triangles, ellipse, grid_points, mix, rings, smoothstep, stroke
from .outlines import BOTTOM, TOP
from .palette import shade, tint
from .skeleton import FOREARM, HEEL, HIP, SIDES, UPPER_ARM

_SPACING = 44  # longest edge on the outline, so that the body bends smoothly
_INSET = 0.6  # how far within the outline of `core` its colour begins
_GRID = 62  # between the points within a body, which keep its inside following its bones
# Where a character is so small on the screen that a pixel spans two units or more: its outlines may stray from the
# full ones by some one and a half units, and their straight edges are twice as long, which bends them a unit off.
_COARSE_STRAY, _COARSE_SPACING, _COARSE_GRID = 1.5, 88, 90
_ARM_WIDTH, _LEG_WIDTH = 27, 31
_LIMB_Z, _GLOSS_Z = 0.2, -0.1


def _rimmed(shape, core, rim_colour, core_colour, binding=None, spacing=_SPACING, grid=_GRID):
    """One welded sheet in which `core` and the rim round it have colours of their own, apart at a sharp edge.

    Along that edge each corner is there twice, once in each colour, at one place and with one binding, so that the
    two sides move as one. An edge costs no triangles of its own, where a blend from one colour into the other over a
    narrow strip would take two slivers for each corner of the core's outline.
    """
    outer = rings(shape, spacing)
    outlines, points, triangles = conforming_triangles(outer + rings(core, spacing), grid_points(core, grid))
    on_outer, on_outlines = sum(map(len, outlines[: len(outer)])), sum(map(len, outlines))
    centres = points[triangles].mean(1)
    first = on_outer
    for ring in outlines[len(outer) :]:
        along = np.roll(ring, -1, 0) - np.roll(ring, 1, 0)
        inward = along[:, ::-1] * (-1, 1) / np.linalg.norm(along, axis=1, keepdims=True)
        points[first : first + len(ring)] = ring + inward * _INSET
        first += len(ring)
    figure = Figure()
    ids = [figure.vertex(x, y, rim_colour, binding) for x, y in points[:on_outlines]]
    ids += [figure.vertex(x, y, core_colour, binding) for x, y in points[on_outlines:]]
    core_ids = ids[:on_outer] + [figure.vertex(x, y, core_colour, binding) for x, y in points[on_outer:on_outlines]]
    core_ids += ids[on_outlines:]
    in_core, in_shape = prep(core), prep(shape)
    for triangle, centre in zip(triangles, map(Point, centres)):
        if in_shape.contains(centre):
            source = core_ids if in_core.contains(centre) else ids
            figure.triangles.append([source[corner] for corner in triangle])
    return figure


def _lit_side(shape, stray=0.9):
    """What light from the upper left reaches."""
    inner = shape.buffer(-7, 4)
    return inner.intersection(affinity.translate(inner, -8, 15)).buffer(-8, 4).buffer(8, 4).simplify(stray)


def glyph(build, coarse=False):
    """Its vertex colours only shade; the material gives the colour. With `coarse`, for where the character is small on
    the screen: fewer corners, the same bones and look."""

    def darkening(depth):
        tones = zip(shade(build.colour, depth), build.colour[:3])
        return (*(min(1, dark / max(plain, 0.01)) for dark, plain in tones), 1)

    def core_colour(_, y):
        return darkening(0.08 * (TOP - y) / (TOP - BOTTOM))

    if not coarse:
        return _rimmed(build.shape, _lit_side(build.shape), darkening(0.26), core_colour, build.weights)
    shape = build.shape.simplify(_COARSE_STRAY)
    lit = _lit_side(build.shape, _COARSE_STRAY)
    return _rimmed(shape, lit, darkening(0.26), core_colour, build.weights, _COARSE_SPACING, _COARSE_GRID)


def _fading_white(bottom, top):
    return lambda _, y: (1, 1, 1, 0.65 - 0.45 * (top - y) / max(150, top - bottom))


def gloss(build, coarse=False):
    """White highlights along the upper left edges."""
    inner = _lit_side(build.shape).buffer(-11, 4)
    streaks = inner.difference(affinity.translate(inner, 14, -12)).buffer(-3.5, 2).buffer(4, 2).simplify(0.8)
    figure = Figure(_GLOSS_Z)
    for streak in polygons(streaks):
        if streak.area > 500:
            fading = _fading_white(*streak.bounds[1::2])
            if coarse:
                figure.fill(streak.simplify(_COARSE_STRAY), fading, build.weights, _COARSE_SPACING)
            else:
                figure.fill(streak, fading, build.weights, _SPACING)
    return figure


def silhouette(shape):
    return Figure().fill(shape, WHITE, spacing=_SPACING * 2)


def outlined_silhouette(shape):
    """A firm edge round a see-through inside."""
    return _rimmed(shape, shape.buffer(-15, 4).simplify(0.9), WHITE, (1, 1, 1, 0.45))


def _hose(figure, joints, width, colour):
    """A tube through [(point, direction, binding)]."""
    rows = [], []
    for point, direction, binding in joints:
        across = np.array([-direction[1], direction[0]]) * width / 2
        for row, offset in zip(rows, (across, -across)):
            row.append(figure.vertex(*(np.array(point) + offset), colour, binding))
    figure.strip(*rows)


def _hand():
    fingers = [stroke([(18, y * 0.6), (x, y)], 20) for x, y in ((47, 15), (53, -3), (45, -21))]
    thumb = stroke([(12, 10), (19, 35)], 20)
    return unary_union([ellipse(17, -1, 26, 25), thumb, *fingers]).buffer(1.5, 2).buffer(-1.5, 2)


def _arm(figure, build, side, matrices, coarse):
    upper, fore, palm = f"ARM_{side}_1", f"ARM_{side}_2", f"ARM_PALM_{side}"
    length = UPPER_ARM + FOREARM
    joints = []
    for distance in np.linspace(0, length, 8 if coarse else 11):
        binding = mix({upper: 1}, {fore: 1}, smoothstep(UPPER_ARM - 60, UPPER_ARM + 60, distance))
        binding = mix(binding, {palm: 1}, smoothstep(length - 36, length, distance))
        # Each point is posed as its own weights would pose a straight arm, so the elbow is round at rest too.
        offsets = {upper: 0, fore: UPPER_ARM, palm: length}
        point = sum(weight * matrices[bone] @ (distance - offsets[bone], 0, 1) for bone, weight in binding.items())
        direction = sum(weight * matrices[bone][:2, 0] for bone, weight in binding.items())
        joints.append((point[:2], direction / np.linalg.norm(direction), binding))
    dark = shade(build.colour, 0.3)
    figure.matrix = np.identity(3)
    figure.fill(ellipse(*build.shoulders[side], _ARM_WIDTH / 2, steps=8), dark, upper)
    _hose(figure, joints, _ARM_WIDTH, dark)
    figure.matrix = matrices[palm] @ np.diag([1, SIDES[side], 1])
    figure.outlined(_hand(), tint(build.colour, 0.3), dark, 5.5, palm, _COARSE_STRAY if coarse else 0.6)


def _leg(figure, build, side, matrices, coarse):
    hip, knee, heel, sole = (f"LEG_{side}_{part}" for part in ("CONTROL", "HIGH", "LOW1", "LOW2"))
    x, top = build.hips[side]
    joints = [((x, max(top, HIP + 14)), (0, -1), hip)]
    for t in np.linspace(0, 1, 4 if coarse else 6):
        joints.append(((x, HIP + (HEEL - HIP) * t), (0, -1), {hip: (1 - t) ** 2, knee: 2 * t * (1 - t), heel: t * t}))
    dark = shade(build.colour, 0.3)
    figure.matrix = np.identity(3)
    _hose(figure, joints, _LEG_WIDTH, dark)
    figure.matrix = matrices[sole] @ np.diag([SIDES[side], 1, 1])
    boot = unary_union([ellipse(0, -6, 25, 27), ellipse(29, -9, 35, 28)]).buffer(6, 3).buffer(-6, 3)
    boot = boot.intersection(box(-99, 5 - HEEL, 99, 99)).buffer(-4, 2).buffer(4, 2)
    shoe, stray = shade(build.colour, 0.14), _COARSE_STRAY if coarse else 0.6
    figure.outlined(boot, shoe, shade(build.colour, 0.42), 5, sole, stray)
    figure.fill(boot.intersection(box(-99, -99, 99, 14 - HEEL)).simplify(stray), WHITE, sole)
    # The shine lies well within the shoe's own colour, so it takes the colour that white at 0.6 over that would give:
    # opaque, the legs are drawn unblended.
    figure.fill(affinity.rotate(ellipse(36, 6, 13, 5, 8), -18), tint(shoe, 0.6), sole)


def legs(build, matrices, sides=SIDES, coarse=False):
    figure = Figure(_LIMB_Z)
    for side in sides:
        _leg(figure, build, side, matrices, coarse)
    return figure


def arms(build, matrices, sides=SIDES, coarse=False):
    """A mesh apart from the legs, so that a clip can bring the hands in front of the glyph."""
    figure = Figure(_LIMB_Z)
    for side in sides:
        _arm(figure, build, side, matrices, coarse)
    return figure
