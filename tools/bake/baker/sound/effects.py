"""Effects: layers of notes, gliding tones and swept noise."""

import numpy as np

from .. import values
from ..core.errors import located, unknown
from ..core.yaml_source import Mapping
from ..values import read
from . import band, notes, samples

_DECIBELS = -19
_LOUDNESS_WINDOW = 0.15  # seconds
_COMMON_KEYS = ("at", "volume", "pitch", "repeat", "every", "rise")
_ENVELOPE_KEYS = ("seconds", "attack", "decay", "release", "tremolo")
_KEYS = {
    "notes": ("instrument", "hold", "reverb"),
    "tone": ("wave", "vibrato", *_ENVELOPE_KEYS),
    "noise": ("width", *_ENVELOPE_KEYS),
    "layers": (),
}
# The strength of each harmonic. A few are enough for a character, and keep it soft.
_WAVES = {"sine": (1,), "soft": (1, 0.3, 0.1), "hollow": (1, 0, 0.33, 0, 0.15), "buzz": (1, 0.6, 0.4, 0.3, 0.2, 0.12)}
_NOISE_BLOCK = 1024


def render(effect: Mapping) -> np.ndarray:
    sound = _layer(effect.without("level", "loop"))
    loop = read(effect, "loop", values.positive)
    sound = samples.looped(sound, samples.frames(loop)) if loop else samples.trimmed(sound)
    return samples.levelled(sound, _DECIBELS + read(effect, "level", values.number, 0), _LOUDNESS_WINDOW)


def _layer(layer: Mapping) -> np.ndarray:
    """Every kind is made equally loud, so that `volume` alone sets the balance."""
    kinds = [key for key in layer if key in _KEYS]
    if len(kinds) != 1:
        raise layer.error(f"a sound has exactly one of like, {', '.join(_KEYS)}")
    kind = kinds[0]
    layer.allow_only((kind, *_KEYS[kind], *_COMMON_KEYS))
    with located(layer.place(kind)):
        sound = {"notes": _notes, "tone": _tone, "noise": _noise, "layers": _layers}[kind](layer)
        sound = samples.levelled(sound, _DECIBELS, _LOUDNESS_WINDOW) * read(layer, "volume", values.number, 1)
    at, every = read(layer, "at", values.number, 0), read(layer, "every", values.positive, 0.1)
    pitch, rise = read(layer, "pitch", values.positive, 1), read(layer, "rise", values.positive, 1)
    rounds = range(int(read(layer, "repeat", values.positive, 1)))
    return samples.mixed([(samples.frames(at + i * every), _resampled(sound, pitch * rise**i)) for i in rounds])


def _resampled(sound: np.ndarray, pitch: float) -> np.ndarray:
    return np.interp(np.arange(0, len(sound), pitch), np.arange(len(sound)), sound)


def _layers(layer: Mapping) -> np.ndarray:
    return samples.mixed([(0, _layer(each.without("level", "loop"))) for each in layer["layers"]])


def _notes(layer: Mapping) -> np.ndarray:
    instrument = band.program(layer.get("instrument", "marimba"))
    player, hold = band.Player(instrument, 0, read(layer, "reverb", values.number, 0.2)), layer.get("hold", 0.95)
    for step in notes.steps(layer["notes"]):
        player.notes += [(step.start, step.length * hold, notes.keys(name)[0], 0.75) for name in step.names]
    return band.play([player]).mean(axis=1)


def _glide(layer: Mapping, key: str, shares: np.ndarray) -> np.ndarray:
    """The frequencies of a layer, spread evenly over its length, at those shares of it."""
    octaves = np.log2([values.positive(each) for each in values.listed(layer[key] or 0)])
    return 2 ** np.interp(shares, np.linspace(0, 1, len(octaves)), octaves)


def _times(layer: Mapping) -> np.ndarray:
    return np.arange(max(samples.frames(read(layer, "seconds", values.positive, 0.2)), 2)) / samples.RATE


def _envelope(layer: Mapping, times: np.ndarray) -> np.ndarray:
    attack, release = read(layer, "attack", values.positive, 0.005), read(layer, "release", values.positive, 0.02)
    rate, depth = read(layer, "tremolo", values.pair, (0, 0))
    ends = np.sin(np.pi / 2 * np.minimum(np.minimum(times / attack, (times[-1] - times) / release), 1)) ** 2
    dying = np.exp(-read(layer, "decay", values.number, 3) * np.maximum(times - attack, 0) / times[-1])
    return ends * dying * (1 - depth * np.sin(np.pi * rate * times) ** 2)


def _tone(layer: Mapping) -> np.ndarray:
    wave, times = layer.get("wave", "sine"), _times(layer)
    if wave not in _WAVES:
        raise unknown("wave", wave, _WAVES, layer.place("wave"))
    rate, depth = read(layer, "vibrato", values.pair, (0, 0))
    frequency = _glide(layer, "tone", times / times[-1]) * (1 + depth * np.sin(2 * np.pi * rate * times))
    phase = 2 * np.pi * np.cumsum(frequency) / samples.RATE
    return _envelope(layer, times) * sum(gain * np.sin(n * phase) for n, gain in enumerate(_WAVES[wave], 1))


def _noise(layer: Mapping) -> np.ndarray:
    """Overlapping blocks of noise, each filtered to a band `width` octaves wide around the gliding frequency."""
    times, hop = _times(layer), _NOISE_BLOCK // 2
    starts = np.arange(0, len(times) + hop, hop)
    centres = _glide(layer, "noise", starts / len(times))[:, None]
    octaves = np.log2(np.maximum(np.fft.rfftfreq(_NOISE_BLOCK, 1 / samples.RATE), 1) / centres)
    gains = np.exp(-2 * (octaves / read(layer, "width", values.positive, 1.5)) ** 2) / np.sqrt(centres)
    blocks = np.fft.irfft(gains * np.exp(2j * np.pi * np.random.default_rng(1).random(gains.shape)))
    window = np.sin(np.pi * (np.arange(_NOISE_BLOCK) + 0.5) / _NOISE_BLOCK)
    sound = samples.mixed(list(zip(starts, blocks * window)))[hop : hop + len(times)]
    return sound / np.abs(sound).max() * _envelope(layer, times)
