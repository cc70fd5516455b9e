"""The channels by which a letter is posed, and the tracks of the rig that they become."""

import numpy as np

from ...motion import Choreography, lag, linear_keys, unwound
from . import face, props, skeleton
from .outlines import BOTTOM, CENTRE

_SIDED = {
    "arm": skeleton.REST_RAISE, "elbow": skeleton.REST_ELBOW, "wrist": 0,
    "step": 0, "foot": 0, "toe": 0, "lid": 0, "squint": 0,
}  # fmt: skip
REST = {
    **dict.fromkeys(("x", "lift", "spin", "rock", "sway", "bob", "squash", "lean", "tilt", "nod", "front"), 0),
    **dict.fromkeys(("facing", "turn", "pucker", "brow", "frown", "look_x", "look_y", "blink"), 0),
    **dict.fromkeys(("size", "limbs", "wide", "eyes"), 1),
    **dict.fromkeys(("drops", "cover", "cover_x", "cover_y", "cover_spin", "cover_squash", "flaps"), 0),
    **{f"{name}_{side}": value for name, value in _SIDED.items() for side in "lr"},
    "smile": face.REST_SMILE,
    "open": face.REST_OPEN,
}
SIGNED = {"x", "spin", "rock", "sway", "lean", "tilt", "facing", "turn", "look_x", "step", "cover_x", "cover_spin"}

_SCREEN_SIDES = {"LEFT": "r", "RIGHT": "l"}
_TOLERANCES = {"position": 0.4, "rotation": 0.4, "scale": 0.003}
_SHARE_OF_RANGE = 0.025  # a wide movement may stray further from its samples
_TRAIL = 0.07  # seconds by which loose parts follow those that they hang on
_FRONT_Z = -2.0  # brings the hands before the face
_LOOK_REACH = 11
_HEAD_TURN = 13
_SPLASH_SIZE = 1.6


def choreography(poses, sources: list) -> Choreography:
    moves = {name: move for source in sources for name, move in source.yaml().items()}
    return Choreography(REST, SIGNED, poses.yaml(), moves)


def clip(times, curves: dict, loops: bool, cover: str = "") -> dict:
    """A clip with a track for whatever leaves its rest. `cover` is the prop that the cover channels move."""
    tracks = {}
    for path, member, values in _tracks(times, curves, loops, cover):
        kind = member.lstrip("=").partition(".")[0]
        neutral = 1 if member.startswith("scale") else 0
        tolerance = 0.05 if member == "position.z" else _TOLERANCES[kind]
        if abs(values - neutral).max() > tolerance:
            keys = linear_keys(times, values, max(tolerance, _SHARE_OF_RANGE * min(np.ptp(values), 120)))
            tracks.setdefault(path, {})[member] = unwound(keys) if kind == "rotation" else keys
    wrap = "Loop" if loops else "Default"
    return {"length": float(times[-1]), "wrap": wrap, "relative": True, "ease": "Linear", "tracks": tracks}


def _tracks(times, curves, loops, cover):
    def trailing(values):
        return lag(times, values, _TRAIL, loops)

    yield from _whole(curves)
    yield from _spine(curves, trailing)
    for side in skeleton.SIDES:
        own = {name: curves[f"{name}_{_SCREEN_SIDES[side]}"] for name in _SIDED}
        yield from _arm(side, {**curves, **own}, trailing)
        yield from _leg(side, {**curves, **own})
        yield from _eye(side, {**curves, **own})
    yield from _mouth(curves)
    yield from _props(curves, cover)


def _whole(c):
    """`rock` and `size` work from the feet, `spin` from the centre, where BONES stands."""
    rock, height = np.radians(c["rock"]), CENTRE * c["size"]
    yield "BONES", "position.x", c["x"] + height * np.sin(rock)
    yield "BONES", "position.y", c["lift"] + height * np.cos(rock) - CENTRE
    yield "BONES", "rotation", -c["spin"] - c["rock"]
    yield "BONES", "scale", c["size"]


def _spine(c, trailing):
    """BODY_LOW only shifts: turning it would lift a foot by an amount that depends on the letter's stance."""
    lean, stretch = np.radians(c["lean"]), 1 + c["squash"]
    yield "BODY_LOW", "position.x", c["sway"]
    yield "BODY_LOW", "position.y", c["bob"]
    yield "BODY_MIDDLE", "position.x", (CENTRE - BOTTOM) * np.sin(lean) * 0.6
    yield "BODY_MIDDLE", "position.y", (CENTRE - BOTTOM) * (stretch * np.cos(lean * 0.6) - 1)
    yield "BODY_MIDDLE", "rotation", -c["lean"]
    yield "BODY_MIDDLE", "scale.x", stretch**-0.8
    yield "BODY_MIDDLE", "scale.y", stretch
    yield "BODY_HIGH", "position.y", c["nod"] + 0.15 * trailing(c["bob"])
    yield "BODY_HIGH", "rotation", -c["tilt"] - 0.6 * trailing(c["lean"] + c["rock"])
    yield skeleton.REAL_FACE, "position.x", _HEAD_TURN * c["turn"]


def _arm(side, c, trailing):
    sign = skeleton.SIDES[side]
    yield f"ARM_{side}_H", "position.z", _FRONT_Z * c["front"]
    yield f"ARM_{side}_H", "scale", c["limbs"]
    yield f"ARM_{side}_1", "rotation", sign * (c["arm"] - skeleton.REST_RAISE)
    yield f"ARM_{side}_2", "rotation", sign * (c["elbow"] - skeleton.REST_ELBOW + 0.45 * trailing(c["arm"]))
    yield f"ARM_PALM_{side}", "rotation", sign * (c["wrist"] + 0.3 * trailing(c["arm"] + c["elbow"]))


def _leg(side, c):
    """The foot stays where it is told while the hip moves, and the knee bows out as the leg shortens."""
    sign = skeleton.SIDES[side]
    pointing = np.clip(sign + 2 * c["facing"], -1, 1)
    x, y = c["step"] - c["sway"], c["foot"] - c["bob"]
    bow = 0.55 * pointing * np.maximum(y, 0)
    yield f"LEG_{side}_CONTROL", "scale", c["limbs"]
    yield f"LEG_{side}_HIGH", "position.x", x / 2 + bow
    yield f"LEG_{side}_HIGH", "position.y", y / 2
    yield f"LEG_{side}_LOW1", "position.x", x / 2 - bow
    yield f"LEG_{side}_LOW1", "position.y", y / 2
    yield f"LEG_{side}_LOW2", "rotation", pointing * c["toe"]
    yield f"LEG_{side}_LOW2", "scale.x", pointing * sign


def _eye(side, c):
    end = side[0]
    yield f"LOOK_{end}", "position.x", _LOOK_REACH * c["look_x"]
    yield f"LOOK_{end}", "position.y", _LOOK_REACH * c["look_y"]
    yield f"EYE_{end}", "scale", c["eyes"]
    yield f"BLINK_{end}", "scale.y", 1 - c["blink"]
    yield f"LID_{end}", "scale.y", 1 - 2 * c["lid"]
    yield f"LID_LOW_{end}", "scale.y", 1 - 2 * c["squint"]
    yield f"BROW_{end}", "position.y", 14 * c["brow"]
    yield f"BROW_{end}", "rotation", 24 * skeleton.SIDES[side] * c["frown"]


def _mouth(c):
    smile = face.SMILE_DEPTH * (c["smile"] - face.REST_SMILE)
    yield "MOUTH", "position.y", face.SMILE_PIVOT * smile
    yield "MOUTH", "scale.x", c["wide"]
    yield "LIP_CURVE", "position.y", -smile / face.LIP_SHARE
    yield "JAW", "position.y", -face.JAW_DEPTH * (c["open"] - face.REST_OPEN) / face.LIP_SHARE
    yield "LIP_TOP", "position.y", face.PUCKER_HEIGHT * c["pucker"] / face.LIP_SHARE


def _props(c, cover):
    """Props rest at scale 0, so their scales are absolute. `drops` runs from 0 to 1 through one splash."""
    yield "WATER_DROPS", "=scale", _SPLASH_SIZE * np.sqrt(c["drops"]) * (c["drops"] < 0.98)
    if not c["cover"].any():
        return
    height, control = c["cover"] * (1 + c["cover_squash"]), f"{cover}_CONTROL"
    yield control, "position.x", c["cover_x"]
    yield control, "position.y", c["cover_y"] + props.COVER_Y * (height - 1)
    yield control, "rotation", -c["cover_spin"]
    yield control, "=scale.x", c["cover"] * (1 - 0.6 * c["cover_squash"])
    yield control, "=scale.y", height
    yield "LEFT_PART", "rotation", c["flaps"]
    yield "RIGHT_PART", "rotation", -c["flaps"]
