"""The learning flows of a language: the main path, with and without drawing, and the alphabet and words themes.

A flow takes a game in only once its scene has been baked, so flows grow by themselves as games land.
"""

from ... import values
from ...core.content import Source
from ...core.errors import unknown
from ...core.jobs import Output
from ...core.yaml_source import Mapping
from . import words

STAGE = 2  # after scenes
SCENE_TABLE = "GameScenes.yaml"
_FOLDER = "zelk-quorvane/GameFlow/"
_NUMBERS = "123"
_DRAWING = "ABC"
_KEYS = ("letters per level", "games per letter", "letter games", "number games", "families per level",
         "games per family", "family games", "character games")


def bake(out: Output, code: str, source: Source, table: Source) -> None:
    document = source.yaml()
    language = words.read(code, document)
    settings = values.mapping(document.require("flows"))
    settings.allow_only(_KEYS)
    scenes = values.mapping(table.yaml())
    baked = {name.lower() for name in out.baked_names("Scenes/*.scene")}
    pools = {key: _playable(settings, key, scenes, baked) for key in _KEYS if key.endswith(" games")}

    main = _main_path(language, settings, pools)
    without_drawing = [(name, [(element, [game for game in games if _game(game) != _DRAWING])
                               for element, games in elements]) for name, elements in main]
    alphabet = [(letter, [(letter, pools["letter games"])]) for letter in language.alphabet]
    characters = [character.english for character in language.characters]
    named = [(name, [(name, [_with_character(game, name) for game in pools["character games"]])])
             for name in characters]
    for folder, levels in (("MainPath/Default", main), ("MainPath/WithoutDrawABC", without_drawing),
                           ("Themes/Alphabet", alphabet), ("Themes/Words", named)):
        out.data_file(f"{_FOLDER}{folder}/{code}_LearningFlow.json", _numbered(levels))


def _playable(settings: Mapping, key: str, scenes: Mapping, baked: set[str]) -> list[str]:
    """The entries of a pool whose game has a scene already."""
    entries = [str(entry) for entry in values.listed(settings.get(key) or [])]
    for entry in entries:
        if _game(entry) not in scenes:
            raise unknown("game", _game(entry), scenes, settings.place(key))
    return [entry for entry in entries if f"scenes/{str(scenes[_game(entry)]).lower()}.scene" in baked]


def _main_path(language: words.Language, settings: Mapping, pools: dict) -> list:
    letters_per_level = values.count(settings.get("letters per level", 3))
    families_per_level = values.count(settings.get("families per level", 2))
    levels = [[(letter, _rotated(pools["letter games"], index, values.count(settings.get("games per letter", 3))))
               for index, letter in enumerate(group)] for group in _groups(language.order, letters_per_level)]
    levels.append([(_NUMBERS, pools["number games"])])
    per_family = values.count(settings.get("games per family", 3))
    # Each family starts one game further on in the pool than the one before, over the whole path, so that every game
    # of a pool larger than a family's share is played somewhere.
    families = list(enumerate(language.families))
    levels += [[(family, _rotated(pools["family games"], index, per_family)) for index, family in group]
               for group in _groups(families, families_per_level)]
    return [(None, elements) for elements in levels]


def _groups(items: list, size: int) -> list[list]:
    return [items[start:start + size] for start in range(0, len(items), size)]


def _rotated(pool: list[str], start: int, count: int) -> list[str]:
    """`count` games of the pool from `start` on, so that neighbouring elements play different ones."""
    return [pool[(start + offset) % len(pool)] for offset in range(min(count, len(pool)))]


def _game(entry: str) -> str:
    return entry.partition(":")[0]


def _with_character(entry: str, character: str) -> str:
    game, _, parameters = entry.partition(":")
    return f"{game}:p={character}" + (f";{parameters}" if parameters else "")


def _numbered(levels: list) -> dict:
    """Leaves out what has no games, and counts elements and games over the whole flow. A level without a name of
    its own is called by its place among those that are kept: "Level 1"."""
    flow, element_id, minigame_index = [], 0, 0
    for name, elements in levels:
        kept = []
        for element, games in elements:
            if not games:
                continue
            minigames = [{"MinigameName": game, "MinigameIndex": minigame_index + index}
                         for index, game in enumerate(games)]
            minigame_index += len(games)
            kept.append({"ElementId": element_id, "ElementName": element, "ElementMinigames": minigames})
            element_id += 1
        if kept:
            flow.append({"LearningLevelName": name or f"Level {len(flow) + 1}", "LearningElements": kept})
    return {"LearningLevels": flow}
