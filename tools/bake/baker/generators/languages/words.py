"""The letters, numbers, characters and word families of a language, checked against the rules that keep games going."""

from dataclasses import dataclass

from ... import values
from ...core.errors import BakeError
from ...core.yaml_source import Mapping

_CHARACTER_GAMES = ("Boxes", "HideAndSeek", "SwimCatch", "DrawABC", "Drellic")
_GALLERY_LETTERS = range(21, 36)
_SHORT_ALPHABET = range(8, 16)
_LETTERS_OUTSIDE_A_WORD = 7
_NAME_SIGNS = 16
_SYLLABLE_SIGNS = 7
_WORD_LETTERS = range(3, 6)
_SMALLEST_SET = 4
_SMALLEST_FAMILY = 3


@dataclass
class Character:
    english: str
    name: str
    items: list[str]  # the syllables, with each space or dash as an item of its own

    @property
    def syllables(self) -> list[str]:
        return [item for item in self.items if item not in (" ", "-")]


@dataclass
class Language:
    code: str
    letters: list[str]
    alphabet: list[str]
    order: list[str]  # the alphabet in the order of teaching
    numbers: list[str]
    characters: list[Character]
    character_sets: dict[str, list[str]]
    families: dict[str, list[str]]


def read(code: str, document: Mapping) -> Language:
    letters = [str(letter) for letter in values.listed(document.require("letters"))]
    alphabet = [str(letter) for letter in values.listed(document.get("alphabet", letters))]
    order = [str(letter) for letter in values.listed(document.get("order", alphabet))]
    numbers = [str(number) for number in values.listed(document.require("numbers"))]
    characters = _characters(values.mapping(document.require("characters")), letters)
    names = [character.english for character in characters]
    sets = values.mapping(document.get("character sets") or Mapping({}, document.where))
    sets.allow_only(_CHARACTER_GAMES)
    character_sets = {game: [str(name) for name in values.listed(sets.get(game, names))] for game in _CHARACTER_GAMES}
    families = {str(family): [str(word) for word in values.listed(words)] for family, words in
                values.mapping(document.get("families") or Mapping({}, document.where)).items()}
    language = Language(code, letters, alphabet, order, numbers, characters, character_sets, families)
    _check(language, document)
    return language


def _characters(document: Mapping, letters: list[str]) -> list[Character]:
    characters = []
    for english, spelled in document.items():
        items, syllable = [], ""
        for sign in str(spelled) + "|":
            if sign in "| -":
                if syllable:
                    items.append(syllable)
                if sign != "|":
                    items.append(sign)
                syllable = ""
            else:
                syllable += sign
        character = Character(str(english), "".join(items), items)
        unknown = sorted({sign for sign in "".join(character.syllables) if sign not in letters})
        if unknown:
            raise document.error(f"{english} has signs that are not letters of the language: {' '.join(unknown)}",
                                 english)
        if len(character.name) > _NAME_SIGNS or any(len(each) > _SYLLABLE_SIGNS for each in character.syllables):
            raise document.error(f"{english} is longer than {_NAME_SIGNS} signs or a syllable than {_SYLLABLE_SIGNS}",
                                 english)
        characters.append(character)
    return characters


def _check(language: Language, document: Mapping) -> None:
    if len(language.alphabet) not in _SHORT_ALPHABET and len(language.alphabet) not in _GALLERY_LETTERS:
        raise document.error(f"an alphabet has 8 to 15 or 21 to 35 letters, not {len(language.alphabet)}", "letters")
    strangers = [letter for letter in language.alphabet if letter not in language.letters]
    if strangers:
        raise document.error(f"the alphabet has letters that are not letters: {' '.join(strangers)}", "alphabet")
    if sorted(language.order) != sorted(language.alphabet):
        raise document.error("the order of teaching must hold each letter of the alphabet once", "order")
    if len(language.numbers) < 6:
        raise document.error("there must be six numbers or more", "numbers")
    known = {character.english for character in language.characters}
    for game, names in language.character_sets.items():
        missing = [name for name in names if name not in known]
        if missing or len(names) < _SMALLEST_SET:
            raise document.error(f"the set of {game} needs {_SMALLEST_SET} known characters or more", "character sets")
    seen: dict[str, str] = {}
    for family, words in language.families.items():
        where = document.get("families").place(family)
        if len(family) != 2 or any(sign not in language.letters for sign in family):
            raise BakeError(f"the family {family} is not two letters", where)
        if len(words) < _SMALLEST_FAMILY:
            raise BakeError(f"the family {family} has fewer than {_SMALLEST_FAMILY} words", where)
        for word in words:
            foreign = any(sign not in language.letters for sign in word)
            if len(word) not in _WORD_LETTERS or len(set(word)) < 2 or foreign:
                raise BakeError(f"{word} must be 3 to 5 letters of the language, two of them different", where)
            if family not in word:
                raise BakeError(f"{word} does not contain its family {family}", where)
            if word in seen:
                raise BakeError(f"{word} is in both {seen[word]} and {family}", where)
            seen[word] = family
    if not _letters_outside_words(language):
        raise document.error(f"a word leaves fewer than {_LETTERS_OUTSIDE_A_WORD} letters of the alphabet", "families")


def _letters_outside_words(language: Language) -> bool:
    """Every word leaves enough letters for the wrong ones of a game."""
    return all(sum(letter not in word for letter in language.alphabet) >= _LETTERS_OUTSIDE_A_WORD
               for words in language.families.values() for word in words)


def phonics(word: str, family: str) -> str:
    """The parts of a word for its family clip: CAT is C_#AT, and the family sounds as one."""
    start = word.index(family)
    parts = list(word[:start]) + ["#" + family] + list(word[start + len(family):])
    return "_".join(parts)


def letter_keys(word: str) -> str:
    """A sound key for each letter: the letter's own sound."""
    return "_".join(word)
