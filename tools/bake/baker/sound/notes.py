"""Reads note lists such as "C5:1 E5 G5:0.5 r | C5+E5:4", and chord symbols."""

import re
from fractions import Fraction
from typing import Iterator, NamedTuple

from ..core.errors import BakeError

DRUMS = {
    **{"kick": 36, "stick": 37, "snare": 38, "clap": 39, "hat": 42, "tom": 45, "crash": 49, "ride": 51},
    **{"tambourine": 54, "cowbell": 56, "bongo": 60, "lowbongo": 61, "conga": 63, "lowconga": 64},
    **{"maracas": 70, "claves": 75, "block": 76, "lowblock": 77, "triangle": 81, "shaker": 82, "jingle": 83},
}
_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
_ACCIDENTALS = {"": 0, "#": 1, "b": -1}
_QUALITIES = {"": (4, 7), "m": (3, 7), "7": (4, 7, 10), "m7": (3, 7, 10), "maj7": (4, 7, 11), "sus": (5, 7)}


class Step(NamedTuple):
    start: float
    length: float
    names: list[str]  # sounded together; none for a rest


class Chord(NamedTuple):
    root: int  # semitones above C
    intervals: tuple


def steps(text, bar: float | None = None) -> list[Step]:
    """A length holds until the next is given. Where `bar` is known, every "|" must fall on a bar line."""
    found, time, length = [], Fraction(0), Fraction(1)
    for word in str(text).split():
        if word == "|":
            if bar and time % bar:
                raise BakeError(f"bar {int(time // bar) + 1} does not add up to {bar} beats")
            continue
        names, _, given = word.partition(":")
        try:
            length = Fraction(given) if given else length
        except (ValueError, ZeroDivisionError):
            length = 0
        if length <= 0:
            raise BakeError(f"'{word}' has no usable length")
        found.append(Step(float(time), float(length), [] if names == "r" else names.split("+")))
        time += length
    if not found:
        raise BakeError("there are no notes")
    return found


def chords(text: str, bar: float) -> Iterator[tuple[float, Chord]]:
    """Each chord with its starting beat. The chords between two "|" share that bar equally."""
    for number, symbols in enumerate(each.split() for each in str(text).split("|")):
        for place, symbol in enumerate(symbols):
            match = re.fullmatch(r"([A-G])([#b]?)(.*)", symbol)
            if not match or match[3] not in _QUALITIES:
                raise BakeError(f"'{symbol}' is not a chord")
            root = (_STEPS[match[1]] + _ACCIDENTALS[match[2]]) % 12
            yield (number + place / len(symbols)) * bar, Chord(root, _QUALITIES[match[3]])


def keys(name: str, chord: Chord | None = None, octave: int = 4) -> list[int]:
    """The MIDI keys of a note, a drum, or a degree of the chord; "X" is all of the chord, within the octave."""
    if name in DRUMS:
        return [DRUMS[name]]
    if match := re.fullmatch(r"([A-G])([#b]?)([0-8])", name):
        return [12 * (int(match[3]) + 1) + _STEPS[match[1]] + _ACCIDENTALS[match[2]]]
    if chord:
        base, (third, fifth) = 12 * (octave + 1), chord.intervals[:2]
        degrees = {"1": 0, "3": third, "5": fifth, "8": 12, "10": 12 + third, "-5": fifth - 12}
        if name in degrees:
            return [base + chord.root + degrees[name]]
        if name == "X":
            return sorted(base + (chord.root + interval) % 12 for interval in (0, *chord.intervals))
    raise BakeError(f"'{name}' is not a note")
