"""YAML sources of JSON assets."""

from .. import expressions, values
from ..core.content import Source
from ..core.jobs import FILES, Output, Plan
from ..scenes.builder import Builder

_KINDS = ("scene", "template", "material", "clip", "controller", "timeline", "asset", "json")


def plan(plan: Plan) -> None:
    plan.sources("*.part.yaml")  # these are baked only as part of what uses them
    for kind in _KINDS:
        for source in plan.sources(f"*.{kind}.yaml"):
            if not source.name.startswith(FILES):
                plan.job(source.name, bake_document, source, kind, stage=1)


def bake_document(out: Output, source: Source, kind: str) -> None:
    builder, document = Builder(out), expressions.expand_document(source.yaml())
    if kind == "scene":
        baked = builder.scene(values.mapping(document))
    elif kind == "template":
        baked = builder.template(values.mapping(document), source.path)
    else:
        baked = builder.value(builder.resolver.document(document, source.kind))
    out.json(f"{source.path}.{kind}", baked)
