"""YAML sources of JSON assets."""

from ..core.content import Source
from ..core.jobs import FILES, Output, Plan

_KINDS = ("scene", "template", "material", "sprite", "clip", "controller", "timeline", "asset", "json")


def plan(plan: Plan) -> None:
    for kind in _KINDS:
        for source in plan.sources(f"*.{kind}.yaml"):
            if not source.name.startswith(FILES):
                plan.job(source.name, bake_document, source, kind, stage=1)


def bake_document(out: Output, source: Source, kind: str) -> None:
    out.json(f"{source.path}.{kind}", source.yaml())
