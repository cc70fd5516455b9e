"""Art that is an asset by itself: NAME.mesh, NAME.texture and NAME.sprite, each as .svg or .yaml."""

from .. import expressions, values
from ..art import meshing, svg
from ..core.content import Source
from ..core.errors import BakeError
from ..core.jobs import Output, Plan, run_tool
from ..scenes.art_assets import ArtAssets


def plan(plan: Plan) -> None:
    plan.sources("*.art.yaml")  # these are baked only as part of what uses them
    for kind in ("mesh", "texture", "sprite"):
        for source in plan.sources(f"*.{kind}.yaml"):
            plan.job(source.name, bake_described, source, kind)
        for source in plan.sources(f"*.{kind}.svg"):
            plan.job(source.name, bake_svg_mesh if kind == "mesh" else bake_svg_pixels, source)


def bake_described(out: Output, source: Source, kind: str) -> None:
    document = values.mapping(expressions.expand_document(source.yaml()))
    if kind == "sprite" and "art" not in document:
        out.json(f"{source.path}.sprite", document)
    else:
        getattr(ArtAssets(out), kind)(document, source.path, source.path)


def bake_svg_mesh(out: Output, source: Source) -> None:
    mesh = meshing.mesh_of(svg.read(source.text(), source.where).fills())
    if not len(mesh.triangles):
        raise BakeError("the art draws nothing")
    out.mesh(source.path, mesh.centred().with_planar_uvs())


def bake_svg_pixels(out: Output, source: Source) -> None:
    out.asset(f"{source.path}.png", run_tool("rsvg-convert", stdin=source.bytes()))
    if source.kind == "sprite.svg":
        out.json(f"{source.path}.sprite", {"texture": source.path, "pivot": [0.5, 0.5], "pixelsPerUnit": 1})
