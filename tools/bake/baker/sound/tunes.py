"""Music: voices that play melodies, or patterns over chords, section by section."""

import bisect
import itertools
import random

import numpy as np

from .. import values
from ..core.errors import BakeError, located
from ..core.yaml_source import Mapping
from ..values import read
from . import band, notes, samples

_DECIBELS = -21
_LOUDNESS_WINDOW = 3.0  # seconds
_OFFBEAT_FORCE = 0.86
_FORCE_SPREAD = 0.05  # no player strikes twice alike


def render(tune: Mapping) -> np.ndarray:
    tune.allow_only(("tempo", "beats", "swing", "loop", "level", "voices", "sections"))
    tune.require("voices")
    voices = read(tune, "voices", values.mapping, Mapping())
    players = {name: read(voices, name, _player) for name in voices}
    clock, start = _Clock(tune), 0.0
    for section in map(values.mapping, values.listed(tune.require("sections"))):
        section.allow_only(("chords", *voices))
        section.require("chords")
        chords = read(section, "chords", lambda text: list(notes.chords(text, clock.bar)))
        if not chords:
            raise section.error("a section needs chords", "chords")
        length = _length(chords, clock)
        for name, voice in voices.items():
            source, key = (section, name) if name in section else (voice, "notes")
            if source.get(key) is not None:
                with located(source.place(key)):
                    steps = _filling(notes.steps(source[key], clock.bar), length)
                    players[name].notes += _performed(steps, voice, chords, clock, start)
        start += length
    sound = band.play(list(players.values()))
    if tune.get("loop", True):
        sound = samples.looped(sound, samples.frames(clock.seconds(start)))
    return samples.levelled(sound, _DECIBELS + read(tune, "level", values.number, 0), _LOUDNESS_WINDOW)


def timing(tune: Mapping):
    """The seconds at which a beat of the tune falls, as a function, and the beat at which each section starts."""
    clock, starts = _Clock(tune), [0.0]
    for section in map(values.mapping, values.listed(tune.require("sections"))):
        chords = read(section, "chords", lambda text: list(notes.chords(text, clock.bar)))
        starts.append(starts[-1] + _length(chords, clock))
    return clock.seconds, starts[:-1]


def _length(chords: list, clock) -> float:
    return (chords[-1][0] // clock.bar + 1) * clock.bar


class _Clock:
    def __init__(self, tune: Mapping):
        self.bar = read(tune, "beats", values.positive, 4)
        self._beat_seconds = 60 / read(tune, "tempo", values.positive, 100)
        self._swing = read(tune, "swing", values.number, 0)

    def seconds(self, beats: float) -> float:
        whole, share = divmod(beats, 1)
        return (whole + float(np.interp(share, (0, 0.5, 1), (0, 0.5 + self._swing, 1)))) * self._beat_seconds


def _player(voice) -> band.Player:
    voice = values.mapping(voice)
    voice.allow_only(("instrument", "volume", "pan", "reverb", "octave", "transpose", "hold", "notes"))
    pan, reverb = read(voice, "pan", values.number, 0), read(voice, "reverb", values.number, 0.35)
    return band.Player(band.program(voice.require("instrument")), pan, reverb)


def _filling(steps: list[notes.Step], length: float) -> list[notes.Step]:
    """Repeated until the section is full."""
    own = steps[-1].start + steps[-1].length
    laps = length / own
    if abs(laps - round(laps)) > 1e-6:
        raise BakeError(f"{own:g} beats do not fill a section of {length:g}")
    return [step._replace(start=step.start + lap * own) for lap, step in itertools.product(range(round(laps)), steps)]


def _performed(steps: list[notes.Step], voice: Mapping, chords: list, clock: _Clock, offset: float):
    volume, hold = read(voice, "volume", values.number, 0.7), read(voice, "hold", values.positive, 0.92)
    octave, transpose = read(voice, "octave", values.count, 4), int(read(voice, "transpose", values.number, 0))
    chance = random.Random(f"{voice['instrument']}{offset}")
    for step in steps:
        chord = chords[bisect.bisect(chords, step.start + 1e-6, key=lambda pair: pair[0]) - 1][1]
        start, end = clock.seconds(offset + step.start), clock.seconds(offset + step.start + step.length)
        force = volume * (_OFFBEAT_FORCE if step.start % 1 else 1) * (1 + chance.uniform(-1, 1) * _FORCE_SPREAD)
        for name in step.names:
            yield from (
                (start, (end - start) * hold, key + transpose, force) for key in notes.keys(name, chord, octave)
            )
