"""What a language says: each letter's name and sound, its numbers, words, syllables, characters' names and guide.

Every clip lies at "BUNDLE/FOLDER/KEY", which is also the address that the app's sounds ask the catalogue for; a bundle
whose keys another voices points at that other's clips. FOLDER is "en_zh" for English and the language's code else.
"""

import re
from dataclasses import dataclass

from ... import values
from ...core.yaml_source import Mapping
from ...sound.voices import Line, Voice
from . import words

_ENGINES = ("festival", "espeak")
_PHONEMES = re.compile(r"^/(.*)/$")
_HELD = ":"
_SHORT = "!"
_NAME = "{}"


@dataclass(frozen=True)
class Clip:
    bundle: str
    key: str
    path: str  # the asset that voices it, maybe one made for another bundle


@dataclass(frozen=True)
class Speech:
    voice: Voice
    lines: dict  # path -> Line, each path once
    clips: list  # of Clip


def folder(code: str) -> str:
    return "en_zh" if code == "en" else code


def read(code: str, document: Mapping) -> Speech | None:
    """None for a language that has no voice yet."""
    if "voice" not in document:
        return None
    language = words.read(code, document)
    spec = values.mapping(document["voice"])
    spec.allow_only((*_ENGINES, "rate", "pitch", "soften", "hold", "short", "letters", "numbers", "introduce", "find",
                     "say", "guide"))
    engines = [engine for engine in _ENGINES if engine in spec]
    if len(engines) != 1:
        raise spec.error("a voice is either festival or espeak")
    voice = Voice(engines[0], str(spec[engines[0]]), float(spec.get("rate", 1.0)), float(spec.get("pitch", 0)),
                  float(spec.get("soften", 0)))
    hold = float(spec.get("hold", 0.6))
    short = float(spec.get("short", 0.2))
    letters = values.mapping(spec.require("letters"))
    numbers = values.mapping(spec.require("numbers"))
    say = values.mapping(spec.get("say") or Mapping({}, spec.where))
    for member, known in (("letters", language.letters), ("numbers", language.numbers)):
        missing = [each for each in known if each not in spec[member]]
        if missing:
            raise spec.error(f"the voice has no {member} {' '.join(missing)}", member)
    for template in ("introduce", "find"):
        if _NAME not in str(spec.require(template)):
            raise spec.error(f"the line '{template}' needs {_NAME} where the letter's name goes", template)

    speech = _Collector(folder(code))
    for letter in language.letters:
        pair = values.listed(letters[letter])
        if len(pair) != 2:
            raise letters.error("a letter has its name and its sound: [name, /sound/]", letter)
        name, sound = str(pair[0]), pair[1]
        named = speech.add("SoundLetterNames", letter, _line(name))
        speech.add("SoundLetterIntroduce", letter, _line(name, str(spec["introduce"])))
        speech.add("SoundLetterDestiny", letter, _line(name, str(spec["find"])))
        if sound is None:  # a letter without a sound of its own says its name
            speech.point("SoundCutePhonics", letter, named)
            continue
        sound_line = _line(str(sound))
        if not sound_line.phonemes:
            raise letters.error(f"the sound of {letter} is its phonemes, written /so/", letter)
        if sound_line.phonemes.endswith(_HELD):
            sound_line = Line(phonemes=sound_line.phonemes.removesuffix(_HELD), hold=hold)
        elif sound_line.phonemes.endswith(_SHORT):
            sound_line = Line(phonemes=sound_line.phonemes.removesuffix(_SHORT), most=short)
        speech.add("SoundCutePhonics", letter, sound_line)
    guide = values.mapping(spec.get("guide") or Mapping({}, spec.where))
    for key, said in guide.items():
        speech.add("SoundManualSlides", str(key), Line(text=str(said)))
    for number in language.numbers:
        path = speech.add("SoundLetterNames", number, _line(str(numbers[number])))
        speech.point("SoundNumberName", number, path)

    def spoken(text: str) -> Line:
        return _line(str(say[text])) if text in say else Line(text=text.lower())

    for family, members in language.families.items():
        speech.add("SoundCutePhonics", family, spoken(family))
        for word in members:
            speech.point("SoundCuteWords", word, speech.add("SoundCutePhonics", word, spoken(word)))
    for character in language.characters:
        name = character.name
        path = speech.add("SoundCutePhonics", name, spoken(name))
        speech.point("SoundCuteWords", name, path)
        speech.point("SoundCharacterNames", character.english, path)
        speech.point("WordSounds", character.english[:1] + character.english[1:].lower(), path)
        for syllable in character.syllables:
            speech.add("SoundQuilletPhonics", syllable, spoken(syllable))
    return Speech(voice, speech.lines, speech.clips)


def _line(said: str, around: str = _NAME) -> Line:
    """Text, or /phonemes/, maybe within the words around it."""
    found = _PHONEMES.match(said.strip())
    if found:
        return Line(text="" if around == _NAME else around, phonemes=found.group(1).strip())
    return Line(text=around.replace(_NAME, said))


class _Collector:
    def __init__(self, folder: str):
        self.folder = folder
        self.lines: dict[str, Line] = {}
        self.clips: list[Clip] = []
        self._keys: set[tuple[str, str]] = set()

    def add(self, bundle: str, key: str, line: Line) -> str:
        path = f"{bundle}/{self.folder}/{key}"
        self.lines.setdefault(path, line)
        self.point(bundle, key, path)
        return path

    def point(self, bundle: str, key: str, path: str) -> None:
        if (bundle, key) not in self._keys:
            self._keys.add((bundle, key))
            self.clips.append(Clip(bundle, key, path))
