"""The face: one skinned mesh, whose bones sweep the lids and reshape the mouth, so that any two expressions blend."""

import math

import numpy as np
from shapely import affinity

from ...colors import WHITE, parse
from .figure import Figure, ellipse, stroke
from .palette import shade, tint
from .skeleton import FACE_Z

# A mouth vertex follows each lip bone by at most this share, which leaves room for all three; the bones overshoot.
LIP_SHARE = 0.33
SMILE_DEPTH, JAW_DEPTH, PUCKER_HEIGHT = 17, 36, 14
REST_SMILE, REST_OPEN = 1.0, 0.75
SMILE_PIVOT = 0.45  # the share of a smile that lifts the corners; the rest lowers the middle

_EYE_WIDTH, _EYE_HEIGHT = 43, 51  # radii
_MOUTH_WIDTH = 40
_LASH_SHARE = 0.2
_INK, _THROAT, _TONGUE = parse("#2b1b45"), parse("#5b1637"), parse("#ff7f9f")
_EYE_SHADOW, _BLUSH = parse("#dfe6f7"), parse("#ff7f9fb0")
# Corners of the round parts, and how far the brow's outline may stray from its stroke: as drawn large, and where a
# face is so small on the screen that a pixel spans two units or more, each outline then strays from the full one by
# about a unit at most.
_STEPS = {"eye": 24, "white": 16, "pupil": 18, "shine": 10, "spark": 6, "cheek": 12, "lip": 12, "tongue": 6, "brow": 0.5}
_COARSE_STEPS = {"eye": 16, "white": 12, "pupil": 12, "shine": 8, "spark": 6, "cheek": 8, "lip": 8, "tongue": 4, "brow": 1}


def _arc(steps):
    """From one corner of a half turn to the other, in so many pieces."""
    return [math.pi * step / steps for step in range(steps + 1)]


def _lid_row(figure, sign, colour, binding, steps, margin=1):
    width, height = _EYE_WIDTH + 1, sign * (_EYE_HEIGHT + margin)
    return [figure.vertex(width * math.cos(turn), height * math.sin(turn), colour, binding) for turn in _arc(steps)]


def _eye(figure, build, side, matrices, steps):
    eye, pupil, brow = f"EYE_{side}", f"PUPIL_{side}", f"BROW_{side}"
    inward = -1 if side == "L" else 1
    ball = ellipse(0, 0, _EYE_WIDTH, _EYE_HEIGHT, steps["eye"])
    figure.matrix = matrices[eye]
    figure.fill(ball, _EYE_SHADOW, eye)
    figure.fill(ellipse(-1, 4, _EYE_WIDTH - 3, _EYE_HEIGHT - 5, steps["white"]), WHITE, eye)

    figure.matrix = matrices[pupil] @ [[1, 0, 4 * inward], [0, 1, -3], [0, 0, 1]]
    figure.fill(ellipse(0, 0, 24, 27, steps["pupil"]), _INK, pupil)
    figure.fill(ellipse(0, -14, 14, 8, steps["shine"]), shade(build.colour, 0.3), pupil)
    figure.fill(ellipse(-8, 10, 9, steps=steps["shine"]), WHITE, pupil)
    figure.fill(ellipse(10, -7, 4, steps=steps["spark"]), WHITE, pupil)

    # At rest a lid's two edges coincide, on corners of the eye's outline. Scaling its bone from 1 to -1 sweeps the
    # free edge over the eye.
    figure.matrix = matrices[eye]
    skin, lid, half = tint(build.colour, 0.25), f"LID_{side}", steps["eye"] // 2
    figure.strip(_lid_row(figure, -1, skin, eye, half), _lid_row(figure, -1, skin, f"LID_LOW_{side}", half))
    figure.strip(_lid_row(figure, 1, skin, eye, half), _lid_row(figure, 1, skin, lid, half))
    lashes = _lid_row(figure, 1, _INK, {lid: 1 - _LASH_SHARE, eye: _LASH_SHARE}, half, margin=4.5)
    figure.strip(lashes, _lid_row(figure, 1, _INK, lid, half))
    ring = ellipse(0, 0, _EYE_WIDTH + 5, _EYE_HEIGHT + 5, steps["eye"]).difference(ball)
    figure.fill(ring, shade(build.colour, 0.45), eye)

    figure.matrix = matrices[brow]
    arch = stroke([(-20, -5), (-8, 0), (6, 0), (19, -4)], 11).simplify(steps["brow"])
    figure.fill(affinity.rotate(arch, 9 * inward), shade(build.colour, 0.62), brow)


def _mouth_vertex(figure, u, v, colour, line=0):
    """`u` runs from corner to corner, -1 to 1, and `v` from the upper lip to the lower, 0 to 1."""
    fullness = math.sqrt(max(0, 1 - u * u))
    shares = {"LIP_CURVE": 1 - u * u, "JAW": fullness * v, "LIP_TOP": fullness * (1 - v)}
    weights = {bone: share * LIP_SHARE for bone, share in shares.items()}
    weights["MOUTH"] = 1 - sum(weights.values())
    y = -6 - SMILE_DEPTH * REST_SMILE * (shares["LIP_CURVE"] - SMILE_PIVOT) - JAW_DEPTH * REST_OPEN * shares["JAW"]
    return figure.vertex(u * (_MOUTH_WIDTH + abs(line)), y + line * fullness**0.5, colour, weights)


def _mouth(figure, steps):
    across = [math.cos(turn) for turn in _arc(steps["lip"])]
    figure.strip(*([_mouth_vertex(figure, u, v, _THROAT, line) for u in across] for v, line in ((0, 4), (1, -4))))
    bulges = [(math.cos(turn), math.sin(turn)) for turn in _arc(steps["tongue"])]
    tongue = ([_mouth_vertex(figure, 0.62 * u, 1 - rise * bulge, _TONGUE) for u, bulge in bulges] for rise in (0.6, 0))
    figure.strip(*tongue)
    teeth = ([_mouth_vertex(figure, 0.66 * u, reach * bulge**0.3, WHITE) for u, bulge in bulges] for reach in (0, 0.24))
    figure.strip(*teeth)


def face(build, matrices, coarse=False):
    """With `coarse`, for where the face is small on the screen: fewer corners, the same bones and look."""
    steps = _COARSE_STEPS if coarse else _STEPS
    figure = Figure(FACE_Z)
    head = matrices["HEAD"]
    (a, b, x), (c, d, y), _ = np.linalg.inv(head)
    room = affinity.affine_transform(build.shape.buffer(-7), [a, b, c, d, x, y])
    cheeks = [ellipse(x, -12, 19, 13, steps["cheek"]) for x in (-66, 66)]
    figure.matrix = head
    if all(cheek.intersection(room).area > 0.8 * cheek.area for cheek in cheeks):
        for cheek in cheeks:
            figure.fill(cheek.intersection(room), _BLUSH, "HEAD")
    _mouth(figure, steps)
    for side in "LR":
        _eye(figure, build, side, matrices, steps)
    return figure
