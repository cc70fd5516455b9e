"""NAME.labels.yaml lists, for labels of the catalogue, asset paths or shell patterns of them."""

from ..core.content import Source
from ..core.errors import BakeError
from ..core.jobs import Output, Plan


def plan(plan: Plan) -> None:
    for source in plan.sources("*.labels.yaml"):
        plan.job(source.name, bake_labels, source)


def bake_labels(out: Output, source: Source) -> None:
    labels = source.yaml()
    if not isinstance(labels, dict):
        raise BakeError("expected labels, each with a list of asset paths")
    for label, paths in labels.items():
        for path in paths if isinstance(paths, list) else [paths]:
            out.label(str(label), str(path))
