"""The read-only data files of a language: its letters, numbers, characters and their phonics, and word families."""

from ...core.content import Source
from ...core.jobs import Output
from ...core.yaml_source import Mapping
from . import words

_FOLDER = "zelk-quorvane/"
_MERGING_TIMELINES = ("TIMELINE_JUGGLERS", "TIMELINE_STEP")


def bake(out: Output, code: str, source: Source) -> None:
    language = words.read(code, source.yaml())

    def data(name: str, value) -> None:
        out.data_file(f"{_FOLDER}{name}.json", value)

    data(f"StringData/LettersLanguage/LettersLanguage_{code}", language.letters)
    data(f"StringData/Alphabets/Alphabet_{code}", language.alphabet)
    data(f"Numbers/Numbers_{code}", language.numbers)
    data(f"StringData/CharacterSets/CharacterSet_{code}", language.character_sets)
    data(f"LetterContainers/{code.lower()}_Alphabet",
         {"Letters": [{"LetterName": letter, "LetterTransliteration": letter, "SceneObjectName": letter}
                      for letter in language.letters]})
    for mode in ("Phonics", "Spelling"):
        data(f"Characters/CharacterDataCollection_{code}_{mode}", _character_data(language))
    voiced = [character.name for character in language.characters if len(character.name) >= 3]
    family_words = [word for family in language.families.values() for word in family]
    data(f"Syllables/wordsToVoiceLettersVantorin_{code}",
         [{"Word": word, "Letters": words.letter_keys(word)} for word in dict.fromkeys(family_words + voiced)])
    if language.families:
        data(f"Syllables/{code}_Syllables", {"SyllableFamilies": [
            {"SyllableFamilyValue": family, "Syllables": members} for family, members in language.families.items()]})
        pairs = [(word, family) for family, members in language.families.items() for word in members]
        data(f"Syllables/{code}_wordsToPhonics", [{"Word": word, "Phonics": words.phonics(word, family)}
                                                   for word, family in pairs])
        data(f"Syllables/wordsToVoiceLetters_{code}",
             [{"Word": word, "Letters": words.letter_keys(word)} for word in family_words])


def _character_data(language: words.Language) -> dict:
    """By the English name in capitals. A piece of a name is read out from the clip of its own spelling."""
    return {character.english: {
        "Name": character.name,
        "EnglishName": character.english,
        "LegacySpelling": "_".join(character.items),
        "Phonics": [{"Spelling": syllable, "SoundKey": syllable} for syllable in character.syllables],
    } for character in language.characters}


def bake_timeline_families(out: Output, english: Source) -> None:
    """Each merging timeline can show every family."""
    document: Mapping = english.yaml()
    families = [str(family) for family in (document.get("families") or {})]
    out.data_file(f"{_FOLDER}Timeline/timelineFamilies.json",
                  [{"Name": name, "Families": families} for name in _MERGING_TIMELINES])
