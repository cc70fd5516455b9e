"""The drawing game's characters and voices.

Each word character becomes a colouring template: its picture, whose big parts (the body and each head, tail, wing,
wheel or sail) are the zones to colour, a draw script that leads the child through them and a script for the end.
Each language with a voice gets the lines of `lines.yaml`, packed in its three bundles of voices, and an index from the
names that the scripts use to them.
"""

import re

from baker.core.jobs import Output, Plan
from baker.generators import bundles
from baker.core.yaml_source import Mapping
from baker.scenes.builder import Builder
from baker.sound import voices

_SIZE = 900  # of the picture's longer side
_ZONE = re.compile(r"^(HEAD|TAIL|WING_\d+|WHEEL_\d+|SAILS|CARPET|ROTOR|BODY)$")
_PERS = {
    "AIRPLANE": "airplane", "BIRD": "bird", "CAT": "cat", "DOG": "puppy", "ELEPHANT": "elephant", "FROG": "frog",
    "GIRAFFE": "giraffe", "HEN": "chicken", "IRON": "iron", "JAGUAR": "jaguar", "KOALA": "koala", "LION": "lion",
    "MOUSE": "mouse", "NEST": "nest", "OWL": "owl", "PIG": "pig", "QUEEN BEE": "bee", "RABBIT": "rabbit",
    "SUN": "sun", "TURTLE": "turtle", "UFO": "ufo", "VAN": "van", "WHALE": "whale", "X-RAY FISH": "picture",
    "YACHT": "yacht", "ZEBRA": "zebra",
}  # fmt: skip
_ENGINES = ("festival", "espeak")
_PROMPTS = 4  # the zones' prompts of `lines.yaml`, said in turn
_COLLECTIONS = ("common", "internal", "external")


def plan(plan: Plan) -> None:
    cast = plan.source("Characters/cast.yaml")
    lines = plan.source("DrawABC/lines.yaml")
    if not cast or not lines:
        return
    for name, role in cast.yaml().items():
        if name in _PERS:
            plan.job(f"drawing character {name}", bake_character, name, str(role.get("faces", "right")), where=role.where)
    said = lines.yaml()
    for source in plan.sources("Languages/*.yaml"):
        code = source.path.rpartition("/")[2]
        document = source.yaml()
        if code not in said or "voice" not in document:
            continue
        spec = document["voice"]
        engine = next(each for each in _ENGINES if each in spec)
        voice = voices.Voice(engine, str(spec[engine]), float(spec.get("rate", 1.0)), float(spec.get("pitch", 0)),
                             float(spec.get("soften", 0)))
        names = {english: str(local).replace("|", "") for english, local in document.get("characters", {}).items()}
        for path, text in _lines(code, said[code], names).items():
            plan.job(f"drawing voice {path}", voices.bake_voice, path, voice, voices.Line(text=text),
                     where=source.where)
        # The game reads each collection of a language's voices from a bundle of its own.
        for collection in _COLLECTIONS:
            name = f"{code}_drawing_{collection}"
            plan.job(f"drawing voices {name}", bundles.bake_bundle, f"zelk-quorvane/DrawABC/{name}",
                     [f"DrawABC/{name}/*"], name, where=source.where, stage=bundles.STAGE)


def _key(name: str) -> str:
    return _PERS[name]


def _mapping(value):
    if isinstance(value, dict):
        return Mapping({key: _mapping(item) for key, item in value.items()})
    if isinstance(value, list):
        return [_mapping(item) for item in value]
    return value


def bake_character(out: Output, name: str, faces: str) -> None:
    builder = Builder(out)
    key = _key(name)
    picture = {"name": "PICTURE", "art": f"Characters/Art/{name}", "size": _SIZE, "pivot": "centre",
               "scale": [-1 if faces == "left" else 1, 1],
               "ClipPlayer": {"clips": ["DrawABC/Hop"], "playAutomatically": False}}
    document = {"name": name, "PersInfo": {"pers": key}, "children": [
        picture,
        {"name": "SCENARIO_DRAW", "active": False},
        {"name": "SCENARIO_PLAY_ABC", "active": False},
    ]}  # fmt: skip
    template = builder.template(_mapping(document), f"DrawABC/Pers/{name}")
    body = next(child for child in template["children"] if child["name"] == "PICTURE")
    parts = [child for child in body.get("children", []) if _ZONE.match(child["name"])]
    # The picture is a zone of its own only where it has artwork besides its parts: a zone without a template
    # would be a free canvas.
    own = [child for child in body.get("children", []) if not _ZONE.match(child["name"])]
    whole = [body] if own or any("Renderer" in str(c.get("type")) for c in body.get("components", [])) else []
    zones = [node["name"] for node in whole + parts]
    for node in whole + parts:
        node.setdefault("components", []).append({"type": "ContourDrawable", "deriv_info": {"SrcPath": node["name"]}})

    draw = ["loadtex @PICTURE reset=1", "focuson @PICTURE time=1 size=0.8", f"voiceB {key}_01 sync=1"]
    voiced = {f"{key}_01": f"INTRO_{key}"}
    for index, zone in enumerate(zones):
        number = f"{key}_{index + 2:02d}"
        draw += [f"focuson @{zone} time=1 size=0.7", f"voiceB {number}", f"draw @{zone}"]
        voiced[number] = f"ZONE_{index % _PROMPTS}"
    draw += ["enddraw 1", "focuson @PICTURE time=1 size=0.8", "End"]
    # After the drawing the draw scene adds the praise, and the letters game takes the next number for the letter.
    voiced[f"{key}_{len(zones) + 2:02d}"] = f"PRAISE_{key}"
    voiced[f"{key}_{len(zones) + 3:02d}_ABC"] = f"LETTER_{key}"
    voiced[f"{key}_{len(zones) + 4:02d}"] = "PLAY"
    # At the end the character hops for joy while it cheers.
    play = ["anim Hop @PICTURE L=3 async", f"voiceB {key}_{len(zones) + 4:02d} sync=1", "End"]
    for child, lines in (("SCENARIO_DRAW", draw), ("SCENARIO_PLAY_ABC", play)):
        node = next(each for each in template["children"] if each["name"] == child)
        node.setdefault("components", []).append({"type": "Modules.ToolKit.Scenario.ScenarioPlayer", "InitOnStart": True,
                                                   "sourceCode": {"type": "TextWithFieldsAsset", "Lines": lines}})
    out.json(f"DrawABC/Pers/{name}.template", template)
    out.data_file(f"zelk-quorvane/DrawABC/{key}.json", voiced)


def _lines(code: str, said: dict, names: dict) -> dict:
    """Each clip's path and text."""
    folder = f"DrawABC/{code}_drawing"
    lines = {f"{folder}_common/MAIN_NEXT_ABC": said["next"], f"{folder}_common/PLAY": said["play"]}
    for colour, text in said["colours"].items():
        lines[f"{folder}_common/{colour}"] = text
    for index, text in enumerate(said["zones"]):
        lines[f"{folder}_common/ZONE_{index}"] = text
    for english, key in _PERS.items():
        local = names.get(english, english).lower()
        letter = local[:1].upper()
        lines[f"{folder}_internal/INTRO_{key}"] = said["intro"].format(name=local, letter=letter)
        lines[f"{folder}_internal/PRAISE_{key}"] = said["praise"].format(name=local, letter=letter)
        lines[f"{folder}_external/LETTER_{key}"] = said["letter"].format(name=local.capitalize(), letter=letter)
    return lines
