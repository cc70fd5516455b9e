"""The templates of one symbol: its character, silhouette and outline."""

import numpy as np
from shapely import affinity

from ...colors import WHITE, parse
from ...core.jobs import Output
from ...mesh import Mesh
from . import body, face, outlines, props, skeleton
from .build import Build, measure
from .nodes import Node, box_collider, renderer
from .outlines import CENTRE, TOP

CONTROLLER = "Letters/letter"
# Pixels a unit below which a character's parts are drawn with their coarse meshes, whose outlines stray from the full
# ones by a unit and a half at most: in play, where a letter is some 150 to 250 pixels tall at 1280 x 720, and not in a
# finale that shows them large.
COARSE_BELOW = 0.45

_MESHES = "Letters/Meshes"
_COLLIDER_DEPTH = 4


def bake_symbol(out: Output, symbol: str, colour: str, settings: dict) -> None:
    build = measure(symbol, parse(colour), settings)
    out.json(f"Letters/Live/Live_{symbol}.template", _character(out, build).baked())
    _bake_silhouettes(out, symbol, affinity.translate(build.shape, 0, -CENTRE))


def bake_shared(out: Output) -> None:
    for name, figure in props.meshes().items():
        out.mesh(f"{props.FOLDER}/{name}", figure.mesh())
    out.json(f"{props.FOLDER}/{props.FOAM_CLIP['name']}.clip", props.FOAM_CLIP)
    out.mesh(f"{_MESHES}/Empty", Mesh())


def bake_dash(out: Output, colour: str) -> None:
    """The sign that spells X-RAY; it has no face."""
    mesh = out.mesh(f"{_MESHES}/Dash", body.glyph(Build("-", parse(colour), outlines.dash())).mesh())
    out.json("Symbols/-.template", Node("-", Node("GLYPH", components=[renderer(mesh, colour)])).baked())


def _character(out: Output, build: Build) -> Node:
    meshes = Node("MESHES_FINAL", Node("BODY", Node("GLYPH")), Node("LIMBS", Node("LEGS"), Node("ARMS")), Node("GLOSS"))
    animator = {"type": "Animator", "controller": CONTROLLER}
    character = Node("LETTER_PERS", skeleton.bones(build), meshes, props.objects(build), components=[animator])
    if build.symbol.isdigit():
        # A number also serves as its own silhouette, whose tint needs a renderer to land on.
        character.components.append(renderer(f"{_MESHES}/Empty", WHITE))

    matrices = character.matrices()
    limbs = {
        "LEGS": lambda coarse: body.legs(build, matrices, coarse=coarse),
        "ARMS": lambda coarse: body.arms(build, matrices, coarse=coarse),
    }
    dress(out, build, character, f"{_MESHES}/{build.symbol}", limbs)
    return Node(f"Live_{build.symbol}", character, components=[collider(build)])


def dress(out: Output, build: Build, character: Node, mesh_prefix: str, limbs: dict) -> None:
    """Gives a skinned renderer to the objects GLYPH, GLOSS and FACE, and to those that `limbs` has a figure for: a
    function that makes it, coarse or not. Where a part is small on the screen, its coarse mesh is drawn."""
    poses, matrices = character.poses(), character.matrices()
    figures = {
        "GLYPH": lambda coarse: body.glyph(build, coarse),
        "GLOSS": lambda coarse: body.gloss(build, coarse),
        "FACE": lambda coarse: face.face(build, matrices, coarse),
    }
    for name, make in {**figures, **limbs}.items():
        figure, coarse = make(False), make(True)
        mesh = out.mesh(f"{mesh_prefix}_{name}", figure.skinned_mesh(poses, name))
        skin = renderer(mesh, build.colour if name == "GLYPH" else None, "SkinnedMeshRenderer")
        skin["bones"] = [f"{skeleton.REAL_FACE}/HEAD" if bone == "HEAD" else bone for bone in figure.bones]
        small = out.mesh(f"{mesh_prefix}_{name}_SMALL", coarse.skinned_mesh(poses, name, figure.bones))
        # The size on the screen is the longer side of what the part covers, which it does at rest.
        size = max(np.ptp(np.array(figure.points), axis=0)) if figure.points else 0
        skin["coarser"] = [{"mesh": small, "below": round(COARSE_BELOW * size, 1)}]
        character.find(name).components.append(skin)


def collider(build: Build) -> dict:
    left, _, right, _ = build.shape.bounds
    return box_collider(left, 0, right, TOP, _COLLIDER_DEPTH)


def _bake_silhouettes(out: Output, symbol: str, shape) -> None:
    plain = renderer(out.mesh(f"{_MESHES}/{symbol}_SILHOUETTE", body.silhouette(shape).mesh()), WHITE)
    edged = renderer(out.mesh(f"{_MESHES}/{symbol}_OUTLINE", body.outlined_silhouette(shape).mesh()), WHITE)
    box = box_collider(*shape.bounds, _COLLIDER_DEPTH)
    templates = {
        f"Letters/Silhouettes/{symbol}": Node(symbol, Node("SHAPE", components=[plain])),
        f"Letters/Outlined/{symbol}": Node(symbol, Node("SHAPE", components=[edged]), components=[box]),
        f"Eraser_Winter_SILHOUETTES/BODY_{symbol}": Node(f"BODY_{symbol}", components=[plain]),
    }
    for path, template in templates.items():
        out.json(f"{path}.template", template.baked())
