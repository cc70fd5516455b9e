"""Derives all that differs by language from Languages/CODE.yaml. See docs/languages.md."""

from ...core.jobs import Output, Plan


def plan(plan: Plan) -> None:
    for source in plan.sources("Languages/*.yaml"):
        document = source.yaml()
        code = source.path.rpartition("/")[2]
        plan.job(f"terms {code}", bake_terms, code, document.require("name"), document.require("terms"))


def bake_terms(out: Output, tag: str, name: str, terms: dict) -> None:
    out.json(f"Localization/{tag}.json", {"name": name, "terms": {str(term): str(text) for term, text in terms.items()}})
