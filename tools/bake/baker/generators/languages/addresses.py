"""The address maps of a language: for each bundle of the asset cache, its keys and the assets that they name.

A key whose asset has not been baked is left out, so that the cache never asks for what is not there.
"""

from ...core.content import Source
from ...core.jobs import Output
from . import voiced, words

STAGE = 2  # after templates
_FOLDER = "zelk-quorvane/AssetAddresses/"
_BUNDLES = (
    "PrefabCharacters", "PrefabLetterCharacters", "PrefabLetterSilhouettes", "PrefabCharacterSilhouettePositionPresets",
    "PrefabLetterOutlinedSilhouettes", "PrefabNumberCharacters", "PrefabPuzzleCharacter", "PrefabColorCharacters",
    "PrefabShapeCharacters", "SoundLetterNames", "SoundLetterIntroduce", "SoundQuilletPhonics", "SoundCutePhonics",
    "SoundLetterDestiny", "SoundCharacterNames", "SoundCuteWords", "SoundEffects", "SoundNumberName", "SoundColorName",
    "SoundShapeName", "SoundManualSlides", "LetterCalligraphyPreset", "SettingsPuzzleCharacters",
    "SettingsPuzzleCardsCharacters", "WordTimelines", "WordSounds",
)

# The puzzles' effects, from those that everyone shares.
_PUZZLE_EFFECTS = {
    "StartPuzzle": "Common/Sounds/appear", "MovePuzzle": "Common/Sounds/pick_up", "ConnectPuzzles": "Common/Sounds/snap",
    "FinishConnectPuzzles": "Common/Sounds/success", "JumpCharacter": "Common/Sounds/boing",
}


def bake(out: Output, code: str, source: Source) -> None:
    language = words.read(code, source.yaml())
    baked = {name.rsplit(".", 1)[0].lower(): name.rsplit(".", 1)[0] for name in out.baked_names("*")}
    symbols = list(dict.fromkeys(language.letters + language.numbers))
    wanted = {
        # The letter characters are the alphabet's alone: the numbers' characters are a bundle of their own.
        "PrefabLetterCharacters": {letter: f"Letters/Live/Live_{letter}" for letter in language.letters},
        "PrefabLetterSilhouettes": {symbol: f"Letters/Silhouettes/{symbol}" for symbol in symbols},
        "PrefabLetterOutlinedSilhouettes": {symbol: f"Letters/Outlined/{symbol}" for symbol in symbols},
        "PrefabNumberCharacters": {number: f"Letters/Live/Live_{number}" for number in language.numbers},
        "PrefabCharacters": {character.english: f"Characters/{character.english}" for character in language.characters},
        # The puzzles' characters are the word characters, placed alike.
        "PrefabPuzzleCharacter": {character.english: f"Characters/{character.english}" for character in language.characters},
        "SettingsPuzzleCharacters": {character.english: "Puzzles/CharacterSettings" for character in language.characters},
        # The characters are all of a size, so one set of shadow places serves every one.
        "PrefabCharacterSilhouettePositionPresets": {
            character.english: "HideAndSeek/Silhouettes" for character in language.characters
        },
        "SettingsPuzzleCardsCharacters": {number: "Puzzles/CardsSettings" for number in language.numbers},
        "LetterCalligraphyPreset": {symbol: f"Calligraphy/Letters/{symbol}" for symbol in symbols},
        "SoundEffects": _PUZZLE_EFFECTS,
    }
    speech = voiced.read(code, source.yaml())
    for clip in speech.clips if speech else ():
        wanted.setdefault(clip.bundle, {})[clip.key] = clip.path
    # The word films, each of its character, and their words' names as the characters' own voices say them.
    wanted["WordTimelines"] = {character.english: f"Films/Words/{character.english}" for character in language.characters}
    names = wanted.get("SoundCharacterNames", {})
    wanted["WordSounds"] = {key[:1].upper() + key[1:].lower(): path for key, path in names.items()}
    for bundle in _BUNDLES:
        present = {key: baked[path.lower()] for key, path in wanted.get(bundle, {}).items() if path.lower() in baked}
        out.data_file(f"{_FOLDER}{bundle}/{bundle}_{code}.json", present)
