"""Giggles, cheers and sighs: a small voice made of harmonics under the resonances of a mouth."""

import numpy as np

from ..core.errors import unknown
from ..core.jobs import Output, Plan
from ..sound import samples

# The three resonances of a child's mouth, in hertz, and how strongly the upper two sound.
_MOUTHS = {
    "a": (1000, 1500, 3300, 0.7),
    "e": (650, 2500, 3500, 0.55),
    "i": (400, 3000, 3800, 0.4),
    "o": (620, 1050, 3300, 0.5),
    "u": (430, 950, 3200, 0.25),
    "m": (330, 1300, 2800, 0.05),
}
_RESONANCE_WIDTHS = (170, 230, 320)
_HARMONICS = 12
_VIBRATO_RATE, _VIBRATO_SEMITONES = 6.5, 0.22
_ATTACK, _RELEASE, _BREATH = 0.02, 0.06, 0.035  # seconds
_DECIBELS, _LOUDNESS_WINDOW = -21, 0.15


def plan(plan: Plan) -> None:
    source = plan.source("Letters/exclamations.yaml")
    if not source:
        return
    document = source.yaml()
    voices = document.require("voices")
    folders = [(f"Sounds/anim/{voice}", pitch, document.require("everyVoice")) for voice, pitch in voices.items()]
    folders.append(("Letters/Sounds", next(iter(voices.values())), document.require("states")))
    for folder, pitch, calls in folders:
        plan.job(f"exclamations {folder}", bake_calls, folder, pitch, calls, where=calls.where)


def bake_calls(out: Output, folder: str, pitch: float, calls: dict) -> None:
    for name, syllables in calls.items():
        pieces = [
            _syllable(pitch, *each) if isinstance(each, list) else np.zeros(samples.frames(each)) for each in syllables
        ]
        sound = samples.levelled(np.concatenate(pieces), _DECIBELS, _LOUDNESS_WINDOW)
        out.asset(f"{folder}/{name}.ogg", samples.vorbis(sound))


def _glide(values, count: int) -> np.ndarray:
    return np.interp(np.linspace(0, len(values) - 1, count), range(len(values)), values)


def _syllable(pitch: float, seconds: float, sounds: str, semitones: list) -> np.ndarray:
    times = np.arange(samples.frames(seconds)) / samples.RATE
    vowels = sounds.removeprefix("h")
    if stray := set(vowels) - set(_MOUTHS):
        raise unknown("sound", min(stray), _MOUTHS)
    *resonances, brightness = (_glide(column, len(times)) for column in zip(*(_MOUTHS[each] for each in vowels)))
    vibrato = _VIBRATO_SEMITONES * np.sin(2 * np.pi * _VIBRATO_RATE * times)
    frequency = pitch * 2 ** ((_glide(semitones, len(times)) + vibrato) / 12)
    phase = 2 * np.pi * np.cumsum(frequency) / samples.RATE

    voice = np.zeros(len(times))
    for harmonic in range(1, _HARMONICS + 1):
        for centre, width, gain in zip(resonances, _RESONANCE_WIDTHS, (1, brightness, brightness / 2)):
            voice += gain / (1 + ((harmonic * frequency - centre) / width) ** 2) * np.sin(harmonic * phase) / harmonic
    voice /= np.abs(voice).max()
    if vowels != sounds:
        voiced = np.minimum(times / _BREATH, 1) ** 2
        breath = np.convolve(np.random.default_rng(1).normal(size=len(times)), np.hanning(13) / 12, "same")
        voice = voiced * voice + (1 - voiced) * breath
    return voice * np.sin(np.pi / 2 * np.minimum(np.minimum(times / _ATTACK, times[::-1] / _RELEASE), 1)) ** 2
