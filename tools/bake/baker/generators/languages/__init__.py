"""Derives all that differs by language from Languages/CODE.yaml. See docs/languages.md."""

from ...core.errors import located
from ...core.jobs import Output, Plan
from ...sound import voices
from . import addresses, flows, tables, voiced


def plan(plan: Plan) -> None:
    scenes = plan.source(flows.SCENE_TABLE)
    for source in plan.sources("Languages/*.yaml"):
        document = source.yaml()
        code = source.path.rpartition("/")[2]
        plan.job(f"terms {code}", bake_terms, code, document.require("name"), document.require("terms"))
        plan.job(f"tables {code}", tables.bake, code, source)
        plan.job(f"flows {code}", flows.bake, code, source, scenes, stage=flows.STAGE)
        plan.job(f"addresses {code}", addresses.bake, code, source, stage=addresses.STAGE)
        with located(source.where):
            speech = voiced.read(code, document)
        for path, line in (speech.lines.items() if speech else ()):
            plan.job(f"voice {path}", voices.bake_voice, path, speech.voice, line, where=source.where)
    english = plan.source("Languages/en.yaml")
    if english:
        plan.job("timeline families", tables.bake_timeline_families, english)


def bake_terms(out: Output, tag: str, name: str, terms: dict) -> None:
    out.json(f"Localization/{tag}.json", {"name": name, "terms": {str(term): str(text) for term, text in terms.items()}})
