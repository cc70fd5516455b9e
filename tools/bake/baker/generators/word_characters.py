"""The characters that stand for words, from AIRPLANE to ZEBRA, with their clips. See docs/characters.md."""

import numpy as np

from ..core.content import Source
from ..core.jobs import Output, Plan
from ..core.yaml_source import Mapping
from ..motion import Choreography, linear_keys, unwound
from ..scenes.builder import Builder

_SIZE = 600  # of the longer side
_CHANNELS = "x lift spin squash head snout tail stride wing ear wheel roll rotor puff carpet blink mouth".split()
_TOLERANCES = {"position": 0.6, "rotation": 0.5, "scale": 0.004}

# The direction in which a character comes in from each edge of the screen, and its angle when it has arrived.
_ENTRANCES = {
    "L": ((1, 0), -12), "R": ((-1, 0), 12),
    "UF": ((0, -1), 180), "UL": ((0.3, -1), 200), "UR": ((-0.3, -1), 160),
    "DF": ((0, 1), 0), "DL": ((0.3, 1), -18), "DR": ((-0.3, 1), 18),
}  # fmt: skip
_ENTRANCE_SECONDS = 0.7
_HIDDEN, _SHOWN = -0.7, 0.45  # how far its centre is inside the edge, as a share of its extent that way


def plan(plan: Plan) -> None:
    cast, moves = plan.source("Characters/cast.yaml"), plan.source("Characters/moves.yaml")
    for name, role in cast.yaml().items() if cast else ():
        plan.job(f"character {name}", bake_character, name, role, moves, where=role.where)


def bake_character(out: Output, name: str, role: Mapping, moves: Source) -> None:
    role.allow_only(("old", "faces", "clips", "beside"))
    builder, old_name = Builder(out), role.get("old", name)
    body = role.like({"name": "BODY", "art": f"Characters/Art/{name}", "size": _SIZE, "pivot": "centre"})
    left, bottom, right, top = builder.assets.library.drawing(body).bounds()
    figure = role.like({"name": "FIGURE", "scale": [-1 if role.get("faces") == "left" else 1, 1], "children": [body]})
    control = role.like({"name": f"{old_name}_CONTROL", "BoxCollider": "fit", "children": [figure]})
    template = builder.template(role.like({"name": name, "children": [control]}), f"Characters/{name}")

    control = template["children"][0]
    clips = _acting_clips(role, moves, set(_names(control)), (top - bottom) / 2)
    clips += [_entrance(f"{old_name}_{side}", *_ENTRANCES[side], (right - left, top - bottom)) for side in _ENTRANCES]
    # Games wait for a character to stop playing, so not even its idle starts by itself.
    player = {"type": "ClipPlayer", "clip": clips[0], "clips": clips[1:], "playAutomatically": False}
    control["components"].append(player)
    out.json(f"Characters/{name}.template", template)


def _names(node: dict):
    yield node["name"]
    for child in node.get("children", []):
        yield from _names(child)


def _acting_clips(role: Mapping, moves: Source, parts: set, half_height: float) -> list[dict]:
    """Every clip keys all parts, so that none stays as an earlier clip left it, except those that play `beside` it."""
    choreography = Choreography(dict.fromkeys(_CHANNELS, 0), set(), {}, moves.yaml())

    def clip(name, move, wanted):
        times, curves = choreography.sample(move)
        tracks = {}
        for part, member, values in _tracks(times, curves, half_height):
            keys = linear_keys(times, values, _TOLERANCES[member.partition(".")[0]])
            if part in parts and wanted(part, keys):
                tracks.setdefault(part, {})[member] = unwound(keys) if part == "BODY" else keys
        wrap = "Loop" if choreography.move(move).get("ends") == "loop" else "Default"
        return {"name": name, "length": times[-1], "wrap": wrap, "relative": True, "ease": "Linear", "tracks": tracks}

    extras = [clip(*each, lambda _, keys: isinstance(keys, list)) for each in role.get("beside", {}).items()]
    taken = {part for extra in extras for part in extra["tracks"]}
    own = {"IDLE": "IDLE", "YES": "YES", "NO": "NO", **role.require("clips")}
    return [clip(*each, lambda part, _: part not in taken) for each in own.items()] + extras


def _tracks(times, c: dict, half_height: float):
    """Parts with odd numbers are on the left, or step together."""
    yield "BODY", "position.x", c["x"]
    yield "BODY", "position.y", c["lift"] + half_height * c["squash"]
    yield "BODY", "rotation", -c["spin"]
    yield "BODY", "scale.x", (1 + c["squash"]) ** -0.7
    yield "BODY", "scale.y", 1 + c["squash"]
    for part in ("HEAD", "SNOUT", "TAIL", "CARPET"):
        yield part, "rotation", c[part.lower()]
    for number in range(1, 5):
        sign = -1 if number % 2 else 1
        yield f"LEG_{number}", "rotation", sign * c["stride"]
        yield f"WING_{number}", "rotation", sign * c["wing"]
        yield f"EAR_{number}", "rotation", -sign * c["ear"]
        yield f"WHEEL_{number}", "rotation", -c["wheel"] - 360 * c["roll"] * times / times[-1]
    yield "SAILS", "scale.x", 1 + c["wing"] / 400
    yield "ROTOR", "scale.y", 1 - abs(c["rotor"])
    yield "PUFF", "scale", 1 + c["puff"]
    yield "EYES", "scale.y", 1 - 0.9 * c["blink"]
    yield "MOUTH", "scale.y", 1 + c["mouth"]


def _entrance(name: str, direction, angle: float, size) -> dict:
    """Carries the character in from a root that stands just off the screen. Played backwards, it hides it again."""
    reach = np.array(direction) * size[0 if direction[1] == 0 else 1]
    upright = 180 * round(angle / 180)
    keys = {
        "position": [[0, reach * _HIDDEN], [_ENTRANCE_SECONDS, reach * _SHOWN, "OutBack"]],
        "rotation": [[0, upright], [_ENTRANCE_SECONDS, angle, "OutBack"]],
    }
    return {"name": name, "tracks": {".": keys}}
