"""files/NAME.bundle.yaml lists baked assets, which are packed into the data file NAME."""

import io
import re
import zipfile

from .. import values
from ..core.content import Source
from ..core.errors import BakeError
from ..core.jobs import FILES, Output, Plan

STAGE = 2  # after scenes and templates
_SHARED_ASSET = re.compile(rb'"@?(Baked/[0-9a-f]+)/')
_PACKED_ALREADY = (".ogg", ".ogv", ".png")


def plan(plan: Plan) -> None:
    for source in plan.sources(FILES + "*.bundle.yaml"):
        plan.job(source.name, bake_listed, source, stage=STAGE)


def bake_listed(out: Output, source: Source) -> None:
    document = values.mapping(source.yaml())
    document.allow_only(("name", "assets"))
    bake_bundle(out, source.path.removeprefix(FILES), values.listed(document.require("assets")), document.get("name"))


def bake_bundle(out: Output, file: str, patterns: list[str], name: str | None = None) -> None:
    """Packs the assets whose paths fit the patterns, with the art that was baked for them. Run it at `STAGE`."""
    files, pending = {}, [f"{pattern}.*" for pattern in patterns]
    while pending:
        pattern = pending.pop()
        fitting = out.baked_names(pattern)
        if not fitting:
            raise BakeError(f"no asset fits '{pattern.removesuffix('.*')}'")
        for each in set(fitting) - files.keys():
            files[each] = out.baked(each)
            pending += {f"{folder.decode()}/*" for folder in _SHARED_ASSET.findall(files[each])}
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w") as archive:
        archive.comment = str(name or file.rpartition("/")[2]).encode()
        for each in sorted(files):
            method = zipfile.ZIP_STORED if each.endswith(_PACKED_ALREADY) else zipfile.ZIP_DEFLATED
            archive.writestr(zipfile.ZipInfo(each), files[each], method)  # undated, so that its CRC stays the same
    out.data_file(file, data.getvalue())
