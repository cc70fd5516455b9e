"""The state machine that all letters share, with its clips."""

from ...core.content import Source
from ...core.jobs import Output
from . import puppet

_SAME_MACHINE = (
    "Letter_platforms_anims",
    "Animators/Letter_anim_rockets",
    "Animators/AnimationController_fireworks",
)
_SOUNDS = "Letters/Sounds/"
_REST, _EMPTY = "IDLE_0", "EMPTY"
_COVERS = ("BOX", "HAT", "FAN")
_COVERED_PLAYS = ("APPEAR", "PUT_ON", "IDLE_1", "IDLE_2", "IDLE_3", "IDLE_4", "VISIBLE")

_ONCE = """JOYFULL JOYFULL_T JOYFULL_SHORT RIGHT WRONG Wrong INTRODUCE_0 ITS_ME DRAW_ME SayName PRESENT_RIGHT
    SLIDE_RIGHT WAVE_HAND_LEFT WAVE_HAND_RIGHT REACTION_REVERANCE_LEFT REACTION_REVERANCE_RIGHT REACTION_PRIDE
    REACTION_BREATH REACTION_RELIEF JUMP_RIGHT JUMP_BACK RandomAnim1 RandomAnim2 RandomAnim3 STOP_LOOK RUN_CRASH
    JUMP_END JUMP_RUN_END JumpFinish""".split()
_HELD = "JUMP_START JUMP_MIDDLE JUMP_RUN_START JUMP_RUN_MIDDLE JUMP_RUN_SALTO StartJump".split()
_INTO_WATER = {
    "JUMP_WATER_ANY": "JUMP_WATER",
    "FALL_LEFT_ANY": "FALL_INTO_WATER_LEFT",
    "FALL_RIGHT_ANY": "FALL_INTO_WATER_RIGHT",
}
_PEEKS = ("PICABOO_L", "PICABOO_R", "PICABOO_UL", "PICABOO_UR")
_GAITS = {
    2: "MOVING_RIGHT", -2: "MOVING_LEFT", 3: "GIRLS_SKIP2_RIGHT", -3: "GIRLS_SKIP2_LEFT",
    4: "HOP_RIGHT", -4: "HOP_LEFT", 5: "MOVING_FORWARD",
}  # fmt: skip
_DANCES = """DANCE_1 DANCE_2 DANCE_3 DANCE_4 DANCE_5 DANCE_9 DANCE_10_LEFT DANCE_10_RIGHT DANCE_11 DANCE_SIMPLE_1
    DANCE_SIMPLE_2 DANCE_SIMPLE_3 DANCE_DISCO_1 DANCE_STEP SUPERJOY""".split()
_FLOATS = ["SPACE_1", "SPACE_2", "SNOW_ANGEL"]
_IDLES = ["IDLE_DANCE", "IDLE_STEP", "IDLE_1", "IDLE_2", "IDLE_3"]
_EXPRESSIONS = ["FACE_BLINK", "FACE_WINK", "FACE_JOY_BLINK", "FACE_FALL_T", "FACE_JUMP_WATER_T"]
# The rocket game's names for moves that the letters have, played once or looped.
_ROCKET_ONCE = {"NARISUY_MENYA": "DRAW_ME", "Letter_its_me2": "ITS_ME"}
_ROCKET_LOOPS = {
    "Letter_negativ_space": "WRONG",
    **{f"Letter_fon_space{n}": move for n, move in enumerate(["SPACE_1", "SPACE_2", "IDLE_1", "IDLE_2", "IDLE_3",
                                                              "SNOW_ANGEL"], 1)},
}
_GAZES = {"AHEAD": [0, 0], "RIGHT": [1, 0], "LEFT": [-1, 0], "UP": [0, 1], "DOWN": [0, -1]}
# The elevator game names its moves on its own: its cheers, looks at the floor and refusal, each once, and its ten
# dances, which finish their pass when they are let go.
_ELEVATOR = "Animators/Letter_anim_elevators"
_ELEVATOR_ONCE = {
    "Letter_URA_1": "JOYFULL",
    "Letter_URA_2": "JOYFULL_T",
    "Letter_look1_L": "WAVE_HAND_RIGHT",
    "Letter_look2_L": "REACTION_REVERANCE_RIGHT",
    "Letter_look1_R": "WAVE_HAND_LEFT",
    "Letter_look2_R": "REACTION_REVERANCE_LEFT",
    "Letter_look1_L_YES": "RIGHT",
    "Letter_look2_L_YES": "JOYFULL_SHORT",
    "Letter_look1_R_YES": "RIGHT",
    "Letter_look2_R_YES": "JOYFULL_SHORT",
    "Letter_NO": "REFUSE",
}
_ELEVATOR_REST = ("LETTER_0", "default")
_ELEVATOR_DANCES = ("DANCE_1", "DANCE_2", "DANCE_3", "DANCE_4", "DANCE_5", "DANCE_9", "DANCE_11", "DANCE_SIMPLE_1",
                    "DANCE_DISCO_1", "DANCE_STEP")
_PHASE_PER_DELAY = 0.2
_FADE, _QUICK_FADE = 0.14, 0.06  # seconds


def bake_animator(out: Output, path: str, poses: Source, sources: list[Source]) -> None:
    choreography = puppet.choreography(poses, sources)
    clips, sounds = {}, {}
    for name in choreography.moves:
        move = choreography.move(name)
        times, curves = choreography.sample(name)
        # A move named COVER_... serves the box, the hat and the fan alike.
        for own_name in dict.fromkeys(name.replace("COVER_", f"{cover}_") for cover in _COVERS):
            clips[own_name] = puppet.clip(times, curves, move.get("ends") == "loop", own_name.partition("_")[0])
            if "sound" in move:
                sounds[own_name] = _sound_behaviour(move["sound"])

    for alias, move in {**_ROCKET_ONCE, **_ROCKET_LOOPS}.items():
        if move not in clips:
            continue
        clips[alias] = {**clips[move], "wrap": "Loop"} if alias in _ROCKET_LOOPS else clips[move]
        if move in sounds:
            sounds[alias] = sounds[move]

    layers = [_body(), _face(), *_gestures(), _hiding(), _tucking(), *_walk_extras(), *_struggles(), _gaze()]
    for index, layer in enumerate(layers):
        for name, state in layer["states"].items():
            if name in sounds and not (index and name in layers[0]["states"]):
                state["behaviours"] = [sounds[name]]
    controller = {"parameters": _parameters(), "fade": _FADE, "clips": clips, "layers": layers}
    out.json(f"{path}.controller", controller)
    for copy in _SAME_MACHINE:
        out.json(f"{copy}.controller", {"base": path})
    boxes = {"base": path, "parameters": {"APPEARANCE": "int"}, "layers": [_tucking_by_number()]}
    out.json("AnimationController_boxes.controller", boxes)
    out.json(f"{_ELEVATOR}.controller", _elevator(path, layers[0], sounds))


def _elevator(path: str, body: dict, sounds: dict) -> dict:
    """The shared machine with the elevator game's names for some of its moves."""
    body = {**body, "states": dict(body["states"]), "any": list(body["any"])}
    parameters = {}
    for name, move in _ELEVATOR_ONCE.items():
        body["states"][name] = {"clip": move, "next": _REST, **({"behaviours": [sounds[move]]} if move in sounds else {})}
        body["any"].insert(0, {"to": name, "when": name, "fade": _QUICK_FADE})
        parameters[name] = "trigger"
    for name in _ELEVATOR_REST:
        body["any"].insert(0, {"to": _REST, "when": name, "self": False})
        parameters[name] = "trigger"
    for number, move in enumerate(_ELEVATOR_DANCES, 1):
        name = f"LETTER_dance_{number}"
        body["states"][name] = {**_loop(f"!{name}", finishes=True), "clip": move}
        body["any"].append({"to": name, "when": name, "from": "free"})
        parameters[name] = "bool"
    return {"base": path, "parameters": parameters, "layers": [body]}


def _sound_behaviour(sound) -> dict:
    """`sound` is a name, or {clip, repeats, when: {condition: name}}."""
    sound = {"clip": sound} if isinstance(sound, str) else sound
    behaviour = {"type": "StateWithSound"}
    if "clip" in sound:
        behaviour["audioClip"] = _SOUNDS + sound["clip"]
    if "repeats" in sound:
        behaviour.update(loopAudioClip=True, coefRepeat=sound["repeats"])
    if "when" in sound:
        choices = sound["when"].items()
        behaviour["AudioCondition"] = [{"Clip": _SOUNDS + clip, "Condition": text} for text, clip in choices]
    return behaviour


def _parameters() -> dict:
    triggers = [*_ONCE, *_ROCKET_ONCE, *_HELD, *_INTO_WATER, _REST, *_EXPRESSIONS, "APPEARANCE", "APPEARANCE_DEFAULT"]
    switches = ["GIGGLES", "SHOWER", *_DANCES, *_FLOATS, *_IDLES, *_ROCKET_LOOPS, "FACE_BLINK_LONG", "BODY_LEFT",
                "BODY_RIGHT"]
    kinds = {
        "trigger": triggers + [f"{cover}_RISE" for cover in _COVERS],
        "bool": switches + ["WALK_ANY", "ANY_STATE", "FALL"],
        "int": ["MOVING", "HANDS", "DELAY", *_PEEKS],
        "float": ["Blend", "EYES_DIRECTOIN_X", "EYES_DIRECTOIN_Y"],
    }
    return {name: kind for kind, names in kinds.items() for name in names}


def _loop(until: str, finishes=False, **more) -> dict:
    leave = {"to": _REST, "when": until, **({"exit": 1} if finishes else {})}
    return {"group": "free", "onePass": True, "transitions": [leave], **more}


def _body() -> dict:
    states = {_REST: {"group": "free"}}
    once = [*_ONCE, *_ROCKET_ONCE, "INTRODUCE", *(f"{cover}_PUT_ON" for cover in _COVERS)]
    states |= {name: {"next": _REST} for name in once}
    states |= {name: {} for name in [*_HELD, "SITTING_WATER"]}
    states |= {name: {"next": "SITTING_WATER"} for name in _INTO_WATER.values()}
    states["RandomAnim"] = {"next": _REST, "behaviours": [{"type": "PlatformLetterRandomAnim"}]}
    entries = [{"to": name, "when": name, "fade": _QUICK_FADE} for name in [*_ONCE, *_ROCKET_ONCE, *_HELD]]
    entries += [{"to": state, "when": trigger, "fade": _QUICK_FADE} for trigger, state in _INTO_WATER.items()]
    entries.append({"to": _REST, "when": _REST, "self": False})
    for peek in _PEEKS:
        states |= {peek: {"tag": peek}, f"{peek}_BACK": {"tag": peek, "next": _REST}}
        entries.append({"to": peek, "when": f"{peek} == 1", "edge": True})
        entries.append({"to": f"{peek}_BACK", "when": f"{peek} == -1", "edge": True})

    # The loops, of which the first that is asked for wins.
    states |= {name: _loop(f"!{name}") for name in ("GIGGLES", "SHOWER")}
    entries += [{"to": "GIGGLES", "when": "GIGGLES"}, {"to": "SHOWER", "when": "SHOWER", "from": "free"}]
    for value, name in _GAITS.items():
        states[name] = _loop(f"MOVING != {value}", tag="MOVING", phase=["DELAY", _PHASE_PER_DELAY])
        entries.append({"to": name, "when": f"MOVING == {value}", "from": "free"})
    for name in [*_DANCES, *_FLOATS, *_IDLES, *_ROCKET_LOOPS]:
        states[name] = _loop(f"!{name}", finishes=name not in _FLOATS)
        entries.append({"to": name, "when": name, "from": "free"})
    behaviours = [{"type": "AnimatorStateMachineController"}]
    return {"name": "Base Layer", "behaviours": behaviours, "states": states, "any": entries}


def _face() -> dict:
    rest, shut = "FACE_IDLE", "FACE_BLINK_LONG"
    states = {rest: {"phase": ["DELAY", _PHASE_PER_DELAY]}, shut: {"transitions": [{"to": rest, "when": f"!{shut}"}]}}
    states |= {name: {"next": rest} for name in [*_EXPRESSIONS, "FACE_RIGHT", "FACE_WRONG"]}
    entries = [{"to": name, "when": name, "fade": _QUICK_FADE} for name in [shut, *_EXPRESSIONS]]
    return {"name": "Face", "states": states, "any": entries}


def _gestures() -> list[dict]:
    scrub = {"blend": {"x": "Blend", "clips": [[0, "SCRUB_TOP"], [1, "SCRUB_BOTTOM"]]}}
    return [
        {"name": "Refusal", "weight": 0, "states": {"REFUSE": {}}},
        {"name": "Scrubbing", "weight": 0, "states": {"SCRUB": scrub}},
    ]


def _hiding() -> dict:
    states = {_EMPTY: {"clip": None}, "BOX_BESIDE": {}}
    for cover in _COVERS:
        states[f"{cover}_COVERED"] = {}
        states |= {f"{cover}_{play}": {"next": f"{cover}_COVERED"} for play in _COVERED_PLAYS}
        states[f"{cover}_RISE"] = {"next": "BOX_BESIDE" if cover == "BOX" else _EMPTY}
    entries = [{"to": f"{cover}_RISE", "when": f"{cover}_RISE", "fade": _QUICK_FADE} for cover in _COVERS]
    return {"name": "Hiding", "states": states, "any": entries}


def _tucking(tuck="APPEARANCE_DEFAULT", bring_out="APPEARANCE", **more) -> dict:
    """The limbs pop out only if they were in because APPEARANCE has them out and is faded into."""
    states = {_EMPTY: {"clip": None}, "APPEARANCE_DEFAULT": {}, "APPEARANCE": {"next": _EMPTY}}
    entries = [{"to": "APPEARANCE", "when": bring_out, **more}, {"to": "APPEARANCE_DEFAULT", "when": tuck, "fade": 0}]
    return {"name": "Limbs", "states": states, "any": entries}


def _tucking_by_number() -> dict:
    layer = _tucking(bring_out="APPEARANCE == 1", edge=True)
    layer["states"]["APPEARANCE_SPEAK"] = {"next": "APPEARANCE_DEFAULT"}
    layer["any"].append({"to": "APPEARANCE_DEFAULT", "when": "APPEARANCE == 2", "edge": True})
    layer["any"].append({"to": "APPEARANCE_SPEAK", "when": "APPEARANCE == 3", "edge": True})
    return layer


def _walk_extras() -> list[dict]:
    def layer(name, choices):
        states = {state: {"transitions": [{"to": _EMPTY, "when": off}]} for state, (_, off) in choices.items()}
        entries = [{"to": state, "when": on} for state, (on, _) in choices.items()]
        states = {_EMPTY: {"clip": None}, **states}
        return {"name": name, "weight": 0, "additive": True, "states": states, "any": entries}

    return [
        layer("Arm swing", {f"HANDS_{value}": (f"HANDS == {value}", f"HANDS != {value}") for value in (2, 3)}),
        layer("Lean", {name: (name, f"!{name}") for name in ("BODY_LEFT", "BODY_RIGHT")}),
    ]


def _struggles() -> list[dict]:
    return [
        {"name": "Kicking", "weight": 0, "states": {"KICK": {}}},
        {"name": "Wriggling", "weight": 0, "states": {"WRIGGLE": {}}},
    ]


def _gaze() -> dict:
    clips = [[place, f"GAZE_{name}"] for name, place in _GAZES.items()]
    blend = {"x": "EYES_DIRECTOIN_X", "y": "EYES_DIRECTOIN_Y", "clips": clips}
    return {"name": "EYES_DIRECTION", "additive": True, "states": {"GAZE": {"blend": blend}}}
