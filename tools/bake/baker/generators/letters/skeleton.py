"""The tree of objects that every character shares, and the measures that clips and meshes agree on."""

from .nodes import Node
from .outlines import BOTTOM, CENTRE

HIGH = 560  # y of BODY_HIGH
HIP = 112  # y at which the legs swing
HEEL = 24
UPPER_ARM = 99
FOREARM = 98
PALM = 33
REST_RAISE = 52  # degrees between a resting arm and straight down
REST_ELBOW = -30
EYE_X, EYE_Y = 44, 59  # from the mouth
BROW_Y = 70  # from the eye
FACE_Z = -1.5
REAL_FACE = "BODY_HIGH/FACE_CONTROL/FACE_DUMMY"  # a marker lower down repeats the face's names

# The character's own sides, each with the sign of its x on the screen.
SIDES = {"LEFT": 1, "RIGHT": -1}


def arm_turn(sign, raised):
    """The shoulder bone's angle below its anchor for an arm that is raised so many degrees from straight down."""
    return sign * (raised - 180)


def _bone(length):
    return [{"type": "Bone2D", "length": length}]


def _arm(side, shoulder):
    sign = SIDES[side]
    palm = f"ARM_PALM_{side}"
    hand = Node(palm, Node(f"{palm}_FINGER2", at=(PALM, 0)), at=(FOREARM, 0), components=_bone(PALM))
    forearm = Node(f"ARM_{side}_2", hand, at=(UPPER_ARM, 0), turn=sign * REST_ELBOW, components=_bone(FOREARM))
    upper = Node(f"ARM_{side}_1", forearm, turn=arm_turn(sign, REST_RAISE), components=_bone(UPPER_ARM))
    solver = {"type": "CcdSolver2D", "endBone": palm, "iterations": 50, "damping": 0.8, "weight": 0}
    reach = Node(f"ARM_{side}_IK", at=upper.matrices()[f"{palm}_FINGER2"][:2, 2], components=[solver])
    anchor = Node(f"ARM_{side}_H", upper, reach, turn=90)
    return Node(f"ARM_{side}_CONTROL", anchor, at=(shoulder[0], shoulder[1] - CENTRE))


def _leg(side, x):
    half = (HEEL - HIP) / 2
    heel = Node(f"LEG_{side}_LOW1", Node(f"LEG_{side}_LOW2"), at=(0, half))
    return Node(f"LEG_{side}_CONTROL", Node(f"LEG_{side}_HIGH", heel, at=(0, half)), at=(x, HIP - BOTTOM))


def _head():
    lips = Node("MOUTH", Node("LIP_CURVE"), Node("LIP_TOP"), Node("JAW"))
    head = Node("HEAD", Node("MOUTH_CONTROL", lips))
    places = {"L": (EYE_X, EYE_Y), "R": (-EYE_X, EYE_Y)}
    head.children += [Node(f"LOOK_{side}", Node(f"PUPIL_{side}"), at=at) for side, at in places.items()]
    for side, at in places.items():
        blink = Node(f"BLINK_{side}", Node(f"LID_{side}"), Node(f"LID_LOW_{side}"))
        head.children.append(Node(f"EYE_{side}", blink, Node(f"BROW_{side}", at=(0, BROW_Y)), at=at))
    head.children.append(Node("FACE"))
    return head


def bones(build):
    """BONES and all below it. What differs between characters lies on _CONTROL objects, which no clip moves."""
    x, y, size = build.face
    face = Node("FACE_CONTROL", Node("FACE_DUMMY", _head()), at=(x, y - HIGH, FACE_Z), scale=size)
    marker = Node("FACE_CONTROL", Node("FACE_DUMMY", Node("HEAD")), at=(x, y + EYE_Y * size - BOTTOM))
    arms = [_arm(side, build.shoulders[side]) for side in SIDES]
    legs = [_leg(side, build.hips[side][0]) for side in SIDES]
    middle = Node("BODY_MIDDLE", Node("BODY_HIGH", face, at=(0, HIGH - CENTRE)), *arms, at=(0, CENTRE - BOTTOM))
    # BONES stands at the glyph's centre so that somersaults turn about it.
    return Node("BONES", Node("BODY_LOW", middle, *legs, marker, at=(0, BOTTOM - CENTRE)), at=(0, CENTRE))
