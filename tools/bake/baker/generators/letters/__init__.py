"""The letter and number characters, their silhouettes, and the animator that they share. See docs/characters.md."""

from ...colors import parse
from ...core.errors import located, unknown
from ...core.jobs import Output, Plan
from . import older_rig
from .animator import bake_animator
from .character import CONTROLLER, bake_dash, bake_shared, bake_symbol

_SETTINGS = ("colour", "like", "grow", "widen", "face", "arms", "legs")
_SIGNS = "- "


def plan(plan: Plan) -> None:
    source = plan.source("Letters/symbols.yaml")
    if not source:
        return
    document = source.yaml()
    colours, symbols = document.require("colours"), document.require("symbols")
    palette = dict.fromkeys(_SIGNS, document.require("signs"))
    for key in symbols:
        with located(symbols.place(key)):
            settings = _settings(symbols, key)
            colour = settings.pop("colour", None)
            if colour not in colours:
                raise unknown("colour", colour, colours)
        palette[str(key)] = colours[colour]
        plan.job(f"letter {key}", bake_symbol, str(key), colours[colour], settings, where=symbols.place(key))
        if key in older_rig.LETTERS:
            plan.job(f"older letter {key}", older_rig.bake_letter, key, colours[colour], settings)
    plan.job("letter props", bake_shared)
    poses, moves = plan.source("Letters/poses.yaml"), plan.sources("Letters/Moves/*")
    plan.job("letter animator", bake_animator, CONTROLLER, poses, moves)
    plan.job("older letter clips", older_rig.bake_clips, poses, moves)
    plan.job("dash", bake_dash, palette["-"])
    plan.job("letter palette", bake_palette, palette, where=source.where)
    languages = plan.sources("Languages/*.yaml")
    plan.job("silhouettes database", bake_silhouettes, [str(key) for key in symbols], languages)


def bake_palette(out: Output, palette: dict) -> None:
    colours = {symbol: dict(zip("rgba", parse(colour))) for symbol, colour in palette.items()}
    out.data_file("zelk-quorvane/PaletteCache.json", colours)


def bake_silhouettes(out: Output, symbols: list, languages: list) -> None:
    """Every letter of the languages' alphabets and their numbers, each once, with its silhouette."""
    names = []
    for source in languages:
        document = source.yaml()
        for key in ("letters", "numbers"):
            with located(document.place(key)):
                for name in map(str, document.require(key)):
                    if name not in symbols:
                        raise unknown("symbol", name, symbols)
                    if name not in names:
                        names.append(name)
    silhouettes = [{"letterTransliteration": name, "silhouetteSceneObject": f"@Letters/Silhouettes/{name}"} for name in names]
    out.json("Letters/SilhouettesDatabase.asset", {"type": "SilhouettesDatabase", "Silhouettes": silhouettes})


def _settings(symbols, key) -> dict:
    """A symbol's own settings over those of the one that it is `like`."""
    own = symbols[key]
    own.allow_only(_SETTINGS)
    if "like" not in own:
        return dict(own)
    if own["like"] not in symbols:
        raise unknown("symbol", own["like"], map(str, symbols))
    return {**symbols[own["like"]].without("like"), **own.without("like")}
