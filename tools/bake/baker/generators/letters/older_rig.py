"""The letters of the older fireworks game: the same bones and moves, under the names that this game looks for."""

import string

from ...colors import parse
from ...core.content import Source
from ...core.jobs import Output
from . import body, character, puppet, skeleton
from .build import measure
from .nodes import Node

LETTERS = tuple(string.ascii_uppercase)

_FOLDER = "Letters/Older"
_MOVES = {
    "LETTER_0": "IDLE_0",
    "LETTER_BEG_L": "GIRLS_SKIP2_LEFT",
    "LETTER_BEG_R": "GIRLS_SKIP2_RIGHT",
    **{
        f"LETTER_beg{number}_{side[0]}": f"{gait}_{side}"
        for number, gait in enumerate(("MOVING", "GIRLS_SKIP2", "HOP", "MOVING"), 1)
        for side in skeleton.SIDES
    },
    "PodPalcem": "JUMP_MIDDLE",
    "HEAD_RADOST": "JOYFULL_SHORT",
    "HEAD_NEDOVOLEN": "Wrong",
    "PERS_DENIAL": "WRONG",
    "LETTER_PRIZHOK": "JOYFULL",
    "LETTER_jump_button": "JUMP_RIGHT",
    "LETTER_its_me": "ITS_ME",
}


def bake_clips(out: Output, poses: Source, sources: list[Source]) -> None:
    """Every clip keys what any of them moves, since a clip player leaves the last pose of the clip before."""
    choreography = puppet.choreography(poses, sources)
    clips = {
        name: puppet.clip(*choreography.sample(move), choreography.move(move).get("ends") == "loop")
        for name, move in _MOVES.items()
    }
    moved = [(path, member) for clip in clips.values() for path, track in clip["tracks"].items() for member in track]
    for name, clip in clips.items():
        for path, member in moved:
            clip["tracks"].setdefault(path, {}).setdefault(member, 1 if member.startswith("scale") else 0)
        out.json(f"{_FOLDER}/{name}.clip", clip)


def bake_letter(out: Output, letter: str, colour: str, settings: dict) -> None:
    build = measure(letter, parse(colour), settings)
    bones = skeleton.bones(build)
    bones.find("ARM_PALM_RIGHT").children.append(Node("R_R_3", Node("HELD", at=(skeleton.PALM, 0))))
    head = Node("HEAD_CONTROL", bones.find("HEAD").children.pop(), Node("GLOSS"))
    matrices, limbs = bones.matrices(), {}
    for side in skeleton.SIDES:
        limbs[f"RUKA_{side[0]}_CONTROL"] = lambda coarse, side=side: body.arms(build, matrices, [side], coarse)
        limbs[f"NOGA_{side[0]}_CONTROL"] = lambda coarse, side=side: body.legs(build, matrices, [side], coarse)

    first, *others = (f"{_FOLDER}/{name}" for name in _MOVES)
    components = [character.collider(build), {"type": "ClipPlayer", "clip": first, "clips": others}]
    trunk = Node("TELO", Node("LETTER", Node("GLYPH")))
    figure = Node("LETTER_PERS", bones, trunk, head, *map(Node, limbs), components=components)
    character.dress(out, build, figure, f"{_FOLDER}/{letter}", limbs)
    out.json(f"Prefabs/Characters.Letters/{letter}.template", Node(letter, figure).baked())
