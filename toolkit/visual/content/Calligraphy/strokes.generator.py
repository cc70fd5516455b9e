"""The tracing shape of every letter and digit: its centre-line strokes in writing order, as Bezier parts.

`Calligraphy/strokes.yaml` writes each stroke as a path in the letter's units (1000 high, from the baseline at y -500;
x 0 in the middle of the glyph):

    M x y                        starts the stroke
    L x y                        a straight part
    C x1 y1 x2 y2 x y            a cubic part, its control points absolute
    A cx cy rx ry from to        an elliptical arc from its current point, in parts of at most 90 degrees; angles
                                 in degrees, counter-clockwise when `to` is above `from`

A symbol is a list of strokes, or `{like: OTHER, strokes: [...], ends: [[stroke, part]], indents: [[stroke, part,
gap]]}`, whose strokes follow those of the other. A stroke written `{path: ..., easy: true}` finishes as soon as the
finger is near its end, as a dot does. Each symbol becomes `Calligraphy/Letters/SYMBOL.asset`, a `ScriptableCharacter`
in the colours of its character, moved up or down so that the middle of its height lies at y 0: a letter is put up with
its origin where its caller places it, and one with an accent, dots or a descender then stands in the middle of that
place as a plain capital does, rather than reaching out of it by the height of its mark.
"""

import math

from baker.colors import mix, parse
from baker.core.errors import BakeError, located

FOLDER = "Calligraphy/Letters"
WIDTH = 170  # units across a stroke's band
BAND_LIGHTNESS = 0.72  # how far the band's colour is lightened towards white from the character's own


def plan(plan):
    strokes, symbols = plan.source("Calligraphy/strokes.yaml"), plan.source("Letters/symbols.yaml")
    if strokes and symbols:
        plan.job("tracing strokes", bake_strokes, strokes, symbols)


def bake_strokes(out, strokes, symbols):
    document, look = strokes.yaml(), symbols.yaml()
    colours, characters = look.require("colours"), look.require("symbols")
    for symbol in document:
        with located(document.place(symbol)):
            name = str(symbol)
            # A digit that no number shows as a character (0) takes the first colour.
            colour = parse(colours[own_colour(characters, name)] if name in characters else next(iter(colours.values())))
            out.json(f"{FOLDER}/{name}.asset", {"type": "ScriptableCharacter", "character": character(document, name, colour)})


def own_colour(characters, name):
    """A character's colour, which one that is like another may leave to it."""
    while "colour" not in characters[name]:
        name = str(characters[name]["like"])
    return characters[name]["colour"]


def character(document, name, colour):
    curves, ends, indents = gather(document, name, set())
    return {
        "curves": centred(curves),
        "indents": [{"x": x, "y": y, "z": z} for x, y, z in indents],
        "additionalEnds": [{"x": x, "y": y} for x, y in ends],
        "width": WIDTH,
        "backgroundColor": list(mix(colour, "#ffffff", BAND_LIGHTNESS)),
        "drawingColor": list(colour),
    }


def gather(document, name, seen):
    if name in seen:
        raise BakeError(f"'{name}' is like itself")
    seen.add(name)
    entry = document[name]
    if isinstance(entry, list):
        entry = {"strokes": entry}
    curves, ends, indents = gather(document, str(entry["like"]), seen) if "like" in entry else ([], [], [])
    first = len(curves)
    for stroke in entry.get("strokes", []):
        options = stroke if isinstance(stroke, dict) else {"path": stroke}
        curves.append({"parts": parts(str(options["path"])), "CurveQuality": 1 if options.get("easy") else 0})
    ends += [[first + x, y] for x, y in entry.get("ends", [])]
    indents += [[first + x, y, z] for x, y, z in entry.get("indents", [])]
    return curves, ends, indents


def parts(path):
    tokens, result, here = path.split(), [], None
    counts = {"M": 2, "L": 2, "C": 6, "A": 6}
    index = 0
    while index < len(tokens):
        command = tokens[index]
        if command not in counts:
            raise BakeError(f"'{command}' in '{path}' is not M, L, C or A")
        numbers = [float(value) for value in tokens[index + 1 : index + 1 + counts[command]]]
        if len(numbers) != counts[command]:
            raise BakeError(f"'{command}' in '{path}' wants {counts[command]} numbers")
        index += 1 + counts[command]
        if command == "M":
            if result:
                raise BakeError(f"'{path}' moves in the middle; a stroke is one line")
            here = tuple(numbers)
            continue
        if command == "A":
            cx, cy, rx, ry, start, end = numbers
            here = (cx + rx * math.cos(math.radians(start)), cy + ry * math.sin(math.radians(start)))
            if result and distance(result[-1][3], here) > 1:
                raise BakeError(f"the arc in '{path}' starts at {here}, not where the stroke is")
            result += arc(cx, cy, rx, ry, start, end)
        elif here is None:
            raise BakeError(f"'{path}' does not start with M")
        elif command == "L":
            end = tuple(numbers)
            result.append([here, lerp(here, end, 1 / 3), lerp(here, end, 2 / 3), end])
        else:
            result.append([here, tuple(numbers[0:2]), tuple(numbers[2:4]), tuple(numbers[4:6])])
        here = result[-1][3]
    if not result:
        raise BakeError(f"'{path}' has no part")
    return [{key: {"x": round(p[0], 2), "y": round(p[1], 2)} for key, p in zip(KEYS, part)} for part in result]


KEYS = ("startPoint", "startTangent", "endTangent", "endPoint")
SAMPLES = 32  # points a part, to find how high and how low a stroke goes


def centred(curves):
    """The strokes moved up or down so that the lowest and the highest points they pass through are as far from y 0."""
    heights = [point(part, i / SAMPLES)[1] for curve in curves for part in curve["parts"] for i in range(SAMPLES + 1)]
    shift = -(min(heights) + max(heights)) / 2
    for curve in curves:
        for part in curve["parts"]:
            for key in KEYS:
                part[key]["y"] = round(part[key]["y"] + shift, 2)
    return curves


def point(part, t):
    """The Bezier point of a baked part at t."""
    weights = ((1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t**3)
    return tuple(sum(w * part[key][axis] for w, key in zip(weights, KEYS)) for axis in ("x", "y"))


def arc(cx, cy, rx, ry, start, end):
    count = max(1, math.ceil(abs(end - start) / 90 - 1e-9))
    sweep = math.radians(end - start) / count
    handle = 4 / 3 * math.tan(sweep / 4)
    result = []
    for k in range(count):
        a = math.radians(start) + sweep * k
        b = a + sweep
        p0 = (cx + rx * math.cos(a), cy + ry * math.sin(a))
        p3 = (cx + rx * math.cos(b), cy + ry * math.sin(b))
        p1 = (p0[0] - handle * rx * math.sin(a), p0[1] + handle * ry * math.cos(a))
        p2 = (p3[0] + handle * rx * math.sin(b), p3[1] - handle * ry * math.cos(b))
        result.append([p0, p1, p2, p3])
    return result


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def distance(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])
