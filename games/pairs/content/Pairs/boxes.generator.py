"""Three looks of the letters' box for the pairs game: the same parts as the characters' own box, in other colours."""

from baker.colors import parse
from baker.generators.letters import props

FOLDER = "Pairs/Boxes"
LOOKS = [("#ffb454", "#ff5d8f"), ("#6cc8ff", "#ffd23f"), ("#9be15d", "#a77bff")]


def plan(plan):
    plan.job("pairs boxes", bake_boxes)


def bake_boxes(out):
    for index, (colour, ribbon) in enumerate(LOOKS):
        for part, figure in props._box_parts(parse(colour), parse(ribbon)).items():
            out.mesh(f"{FOLDER}/{part}_{index}", figure.mesh())
