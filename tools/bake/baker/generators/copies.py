"""Sources that need no baking: data files under files/, and assets that already have their final form."""

from ..core.content import Source
from ..core.jobs import FILES, Output, Plan

_COPIED_KINDS = {"png", "ogg", "wav", "ogv", "ttf", "txt", "json", "bytes", "mesh"}


def plan(plan: Plan) -> None:
    for source in plan.sources(FILES + "*"):
        if source.kind != "bundle.yaml":
            plan.job(source.name, copy_data_file, source)
    for kind in sorted(_COPIED_KINDS):
        for source in plan.sources(f"*.{kind}"):
            if not source.name.startswith(FILES):
                plan.job(source.name, copy_asset, source, replaces=True)


def copy_data_file(out: Output, source: Source) -> None:
    """Copies a data file; one written as NAME.json.yaml becomes NAME.json."""
    name = source.name.removeprefix(FILES)
    if source.kind == "json.yaml":
        out.data_file(name.removesuffix(".yaml"), source.yaml())
    else:
        out.data_file(name, source.bytes())


def copy_asset(out: Output, source: Source) -> None:
    out.asset(source.name, source.bytes())
