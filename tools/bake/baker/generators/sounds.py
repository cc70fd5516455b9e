"""NAME.tune.yaml is a piece of music, and NAME.sounds.yaml holds effects by their asset paths."""

from .. import values
from ..core.content import Source
from ..core.errors import BakeError, Where, located, unknown
from ..core.jobs import Output, Plan
from ..core.yaml_source import Mapping
from ..sound import effects, samples, tunes

_COMMON_FOLDER = "common/sounds/"


def plan(plan: Plan) -> None:
    for source in plan.sources("*.tune.yaml"):
        plan.job(source.name, bake_tune, source)
    known = {}
    for source in plan.sources("*.sounds.yaml"):
        with located(source.where):
            document = values.mapping(source.yaml())
        for path, effect in document.items():
            entry = str(path), effect, document.place(path)
            first = known.setdefault(str(path).lower(), entry)
            if first is not entry:
                raise document.error(f"{path} is also given at {first[2]}", path)
    for path, effect, where in known.values():
        plan.job(f"sound {path}", bake_effect, path, _written_out(effect, where, known, ()), where=where)


def _written_out(effect, where: Where, known: dict, open_names: tuple) -> Mapping:
    """The effect as one mapping, with a copy of every effect that it is `like`."""
    if not isinstance(effect, Mapping):
        effect = Mapping({"layers" if isinstance(effect, list) else "like": effect}, where)
    if "like" in effect:
        name = str(effect["like"]).lower()
        name = name if name in known else _COMMON_FOLDER + name
        if name not in known:
            raise unknown("sound", effect["like"], [path for path, _, _ in known.values()], effect.place("like"))
        if name in open_names:
            raise BakeError(f"{effect['like']} is like itself", effect.place("like"))
        other = _written_out(*known[name][1:], known, (*open_names, name))
        kept = {key: other[key] for key in ("level", "loop") if key in other}
        return effect.like({**kept, **effect.without("like"), "layers": [other]})
    if "layers" in effect:
        layers = [_written_out(each, effect.where, known, open_names) for each in values.listed(effect["layers"])]
        if not layers:
            raise effect.error("the sound has no layers")
        return effect.like({**effect, "layers": layers})
    return effect


def bake_tune(out: Output, source: Source) -> None:
    out.asset(f"{source.path}.ogg", samples.vorbis(tunes.render(values.mapping(source.yaml()))))


def bake_effect(out: Output, path: str, effect: Mapping) -> None:
    out.asset(f"{path}.ogg", samples.vorbis(effects.render(effect)))
