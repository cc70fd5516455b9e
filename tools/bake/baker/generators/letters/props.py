"""What a character carries hidden for particular games: foam, water drops, and a box, a hat and a fan to hide in."""

import math

import numpy as np
from scipy.spatial import cKDTree
from shapely import affinity
from shapely.geometry import MultiPolygon, Point, Polygon, box
from shapely.ops import nearest_points, unary_union

from ...colors import WHITE, parse
from ...geometry import polygons
from .figure import Figure, ellipse, mirrored, rounded, rounded_box, stroke
from .outlines import BOTTOM, TOP
from .palette import shade, tint
from .nodes import Node, renderer

FOLDER = "Letters/Props"
PROP_Z = -2.2
COVER_Y = 100  # the covers' pivot; like all that is hidden, it lies inside the glyph's bounds
BOX_HALF, BOX_TOP = 270, 400  # from the pivot
FOAM_RADIUS = 105

_GROUND = -COVER_Y - 8
_GOLD = parse("#ffd23f")
_BOX_STARS = ((-155, 215, 52), (150, 20, 58), (-140, -10, 34), (165, 215, 34))

FOAM_CLIP = {
    "name": "FOAM_ONE_BUBBLE",
    "wrap": "Once",
    "tracks": {
        ".": {
            "scale": [[0, 1], [0.12, [1.18, 0.9]], [0.28, [0.8, 0.95]], [0.44, [0.85, 0.62]], [0.6, [0.42, 0.55]],
                      [0.74, 0.4], [0.85, 0], [0.9, 0]],
            "rotation": [[0, 0], [0.2, 12], [0.45, -12], [0.7, 14], [0.9, 0]],
        }
    },
}  # fmt: skip


def _star(x, y, radius):
    turns = [(math.pi / 2 + step * math.pi / 5, radius * (0.55 if step % 2 else 1)) for step in range(10)]
    return rounded([(x + reach * math.cos(turn), y + reach * math.sin(turn)) for turn, reach in turns], radius * 0.1, 2)


def _foam():
    bubbles = [(0, 0, 58), (-56, 14, 42), (52, 22, 45), (-6, 55, 42), (-38, -46, 38), (40, -42, 42)]
    figure = Figure().outlined(unary_union([ellipse(*bubble) for bubble in bubbles]), WHITE, parse("#b5e2f7"), 5)
    for x, y, radius in ((-40, 18, 20), (30, -30, 24), (34, 40, 13), (-24, -44, 11)):
        figure.fill(ellipse(x, y, radius, steps=12), parse("#d6f1fd"))
        figure.fill(ellipse(x - radius * 0.3, y + radius * 0.3, radius * 0.35, steps=6), WHITE)
    return figure


def _drops():
    figure = Figure()
    drop = unary_union([ellipse(0, 0, 1, steps=10), Point(0, -2.4)]).convex_hull
    for degrees, reach, size in ((12, 380, 20), (30, 300, 15), (42, 420, 24), (58, 310, 18), (72, 390, 14)):
        thrown = affinity.translate(affinity.scale(drop, size, size), 0, reach)
        figure.fill(affinity.rotate(thrown, -degrees, (0, 0)), WHITE)
    return figure


def _outline(shape, colour, edge_colour, width):
    """The layers of `Figure.outlined`: the edge, and the shape over it."""
    return [(shape.buffer(width, 3).simplify(0.6), edge_colour), (shape.simplify(0.6), colour)]


def _opaque_layers(layers):
    """A figure of opaque (shape, colour) layers in order, each without what the layers over it cover: they would
    hide it anyway, and a renderer without a graphics card fills every pixel of every layer. Its mesh carries its
    outline, so that what lies wholly behind it, such as a character inside, is not drawn at all."""
    pieces = []
    for index, (shape, colour) in enumerate(layers):
        over = unary_union([above for above, _ in layers[index + 1 :]])
        pieces.append((shape if over.is_empty else shape.difference(over), colour))
    figure = Figure(hides=True)
    for shape, colour in _meeting_at_corners(pieces):
        figure.fill(shape, colour)
    return figure


def _meeting_at_corners(pieces, reach=1e-4):
    """The (shape, colour) pieces with a corner wherever a corner of another lies on their outline, and corners that lie
    nearer than `reach` made one. A piece cut by another has the corners where their outlines cross, which the other
    lacks, or has a little apart: a renderer rounds such a corner off the other's edge, and may leave a sample between
    them that neither covers, where what lies below shows through."""
    rings = [[_rings(polygon) for polygon in polygons(shape)] for shape, _ in pieces]
    corners = np.vstack([ring for piece in rings for polygon in piece for ring in polygon])
    # Each corner is moved to the first of those near it.
    same = np.arange(len(corners))
    for a, b in sorted(cKDTree(corners).query_pairs(reach)):
        same[b] = min(same[b], same[a])
    welded = corners[same]
    result, start = [], 0
    for (_, colour), piece in zip(pieces, rings):
        own = sum(len(ring) for polygon in piece for ring in polygon)
        others = np.unique(np.delete(welded, np.s_[start : start + own], axis=0), axis=0)
        parts = []
        for polygon in piece:
            placed = []
            for ring in polygon:
                ring = welded[start : start + len(ring)]
                start += len(ring)
                placed.append(_with_corners_on_edges(ring, others, reach))
            parts.append(Polygon(placed[0], placed[1:]))
        result.append((MultiPolygon(parts), colour))
    return result


def _rings(polygon):
    """The outer and inner rings of a polygon, without the point that closes each."""
    return [np.array(ring.coords)[:-1] for ring in (polygon.exterior, *polygon.interiors)]


def _with_corners_on_edges(ring, corners, reach):
    """The ring with each of the corners that lie on one of its edges, nearer than `reach`, as a corner of its own."""
    points = []
    for a, b in zip(ring, np.roll(ring, -1, axis=0)):
        if points and (a == points[-1]).all():
            continue
        points.append(a)
        along = b - a
        length = along @ along
        if length == 0:
            continue
        share = (corners - a) @ along / length
        apart = np.abs((corners - a) @ np.array([-along[1], along[0]])) / np.sqrt(length)
        between = (share > 0) & (share < 1) & (apart < reach)
        between &= (np.abs(corners - a).max(axis=1) > 0) & (np.abs(corners - b).max(axis=1) > 0)
        for point in corners[between][np.argsort(share[between])]:
            if (point != points[-1]).any():
                points.append(point)
    if len(points) > 1 and (points[0] == points[-1]).all():
        points.pop()
    return points


def _box_parts(colour=parse("#ffb454"), ribbon=parse("#ff5d8f")):
    edge = shade(colour, 0.25)
    stars = [(_star(x, y, radius), tint(colour, 0.7)) for x, y, radius in _BOX_STARS]
    body = _opaque_layers(
        [
            *_outline(rounded_box(-BOX_HALF, _GROUND + 6, BOX_HALF, BOX_TOP, 22), colour, edge, 8),
            (box(-42, _GROUND + 6, 42, BOX_TOP), ribbon),
            *stars,
        ]
    )
    front = _opaque_layers(
        [
            *_outline(rounded_box(-BOX_HALF - 14, -84, BOX_HALF + 14, 0, 18), tint(colour, 0.3), edge, 8),
            (box(-46, -84, 46, 0), tint(ribbon, 0.2)),
        ]
    )
    flap = rounded_box(0, 0, BOX_HALF - 4, 30, 12)
    flaps = [_opaque_layers(_outline(shape, tint(colour, 0.15), edge, 7)) for shape in (flap, mirrored(flap))]
    return {"BOX_BODY": body, "FRONT_PART": front, "LEFT_PART": flaps[0], "RIGHT_PART": flaps[1]}


def _wing(sign):
    feathers = [stroke([(0, 0), tip], 70) for tip in ((190, 130), (185, 50), (135, -25))]
    shape = affinity.scale(unary_union(feathers), sign, 1, origin=(0, 0))
    return Figure().outlined(shape, WHITE, parse("#a9d6f5"), 8)


def _hat():
    felt, band = parse("#7a5cf0"), parse("#ff5d8f")
    crown = rounded([(-215, _GROUND + 30), (215, _GROUND + 30), (255, 440), (-255, 440)], 60)
    return _opaque_layers(
        [
            *_outline(crown, felt, shade(felt, 0.3), 8),
            (crown.intersection(box(-300, -40, 300, 70)), band),
            (stroke([(-170, 130), (-192, 370)], 26), tint(felt, 0.45)),
            *_outline(rounded_box(-315, _GROUND + 6, 315, -32, 34), felt, shade(felt, 0.3), 8),
            *[(_star(x, y, radius), _GOLD) for x, y, radius in ((0, 18, 48), (100, 300, 56), (-50, 210, 34))],
        ]
    )


def _fan():
    colours, hub = (parse("#ff7aa8"), parse("#ffc2d8")), (0, -40)
    layers = []
    for index in sorted(range(-5, 6), key=abs, reverse=True):
        turn = math.radians(index * 18)
        tip = Point(hub[0] + 250 * math.sin(turn), hub[1] + (450 if abs(index) < 5 else 0) * math.cos(turn))
        tip = affinity.translate(tip, 0, -12 * abs(index))
        leaf = unary_union([ellipse(tip.x, tip.y, 74, steps=16), ellipse(*hub, 40, steps=8)]).convex_hull
        layers += [*_outline(leaf, colours[index % 2], shade(colours[0], 0.2), 6), (ellipse(tip.x, tip.y, 24, steps=10), WHITE)]
    return _opaque_layers([*layers, *_outline(ellipse(*hub, 56), _GOLD, shade(_GOLD, 0.25), 8)])


def meshes():
    """{name: figure} of the props, which all characters share."""
    return {
        **_box_parts(),
        "WING_LEFT": _wing(-1),
        "WING_RIGHT": _wing(1),
        "HAT": _hat(),
        "FAN": _fan(),
        "FOAM": _foam(),
        "DROPS": _drops(),
    }


def _part(name, at=(0, 0, 0), **more):
    return Node(name, at=at, components=[renderer(f"{FOLDER}/{name}")], **more)


def _foams(build):
    left, _, right, _ = build.shape.bounds
    allowed = box(left, BOTTOM, right, TOP).buffer(-FOAM_RADIUS)
    free = build.shape.buffer(-12).intersection(allowed)
    wishes = {"UP_1": (left, 520), "UP_2": (right, 540), "DOWN_1": (right, 230), "DOWN_2": (left, 190)}
    for name, wish in wishes.items():
        place = nearest_points(free, Point(wish))[0]
        free = free.difference(place.buffer(FOAM_RADIUS * 0.8))
        player = {"type": "ClipPlayer", "clip": f"{FOLDER}/{FOAM_CLIP['name']}", "playAutomatically": False}
        bubbles = Node(f"BUBBLES_{name}", components=[renderer(f"{FOLDER}/FOAM"), player])
        yield Node(f"FOAM_{name}", bubbles, at=(place.x, place.y, -1.3))


def objects(build):
    """The OBJECTS branch of a character."""
    sprays = [
        Node(f"DROPS_{index}", turn=turn, components=[renderer(f"{FOLDER}/DROPS", "#6cc8ff")])
        for index, turn in enumerate((0, 84), 1)
    ]
    crate = [
        _part("WING_LEFT", (-BOX_HALF, 220, 0.15), active=False),
        _part("WING_RIGHT", (BOX_HALF, 220, 0.15), active=False),
        _part("BOX_BODY", (0, 0, 0.1)),
        _part("FRONT_PART", (0, BOX_TOP, 0)),
        _part("LEFT_PART", (-BOX_HALF, BOX_TOP, 0.05)),
        _part("RIGHT_PART", (BOX_HALF, BOX_TOP, 0.05)),
    ]
    pivot = (0, COVER_Y, PROP_Z)
    return Node(
        "OBJECTS",
        Node("FOAM_CONTROL", *_foams(build), active=False),
        Node("WATER_DROPS_CONTROL", Node("WATER_DROPS", *sprays, scale=0), at=pivot),
        Node("BOX_CONTROL", *crate, at=pivot, scale=0),
        Node("HAT_CONTROL", _part("HAT"), at=pivot, scale=0),
        Node("FAN_CONTROL", _part("FAN"), at=pivot, scale=0),
    )
