"""Sound as arrays of floats, a row per frame and a column per channel."""

import numpy as np

from ..core.errors import BakeError
from ..core.jobs import run_tool

RATE = 44100
_HIGHEST_PEAK = 0.7  # leaves room for what the encoder adds
_SILENCE = 1e-4
_VORBIS_QUALITY = 3


def frames(seconds: float) -> int:
    return round(seconds * RATE)


def mixed(placed: list[tuple[int, np.ndarray]]) -> np.ndarray:
    """Mono sounds added up, each from its starting frame."""
    total = np.zeros(max(start + len(sound) for start, sound in placed))
    for start, sound in placed:
        total[start : start + len(sound)] += sound
    return total


def loudness(sound: np.ndarray, window: float) -> float:
    """The root mean square of the loudest stretch of that many seconds."""
    energy = np.concatenate([[0], np.cumsum(np.square(sound, dtype=float).reshape(len(sound), -1).mean(axis=1))])
    length = min(frames(window), len(sound))
    return float(np.sqrt((energy[length:] - energy[:-length]).max() / frames(window)))


def levelled(sound: np.ndarray, decibels: float, window: float) -> np.ndarray:
    """As loud as asked, or as near to that as it gets without clipping."""
    peak = np.abs(sound).max(initial=0)
    if peak < _SILENCE:
        raise BakeError("the sound is silent")
    return sound * min(10 ** (decibels / 20) / loudness(sound, window), _HIGHEST_PEAK / peak)


def trimmed(sound: np.ndarray, floor: float = 0.01, fade: float = 0.04) -> np.ndarray:
    """A mono sound without the tail that stays under `floor` times its peak."""
    end = np.flatnonzero(np.abs(sound) >= floor * np.abs(sound).max())[-1] + 1
    return sound[:end] * np.minimum(np.arange(end)[::-1] / min(frames(fade), end / 4), 1)


def looped(sound: np.ndarray, length: int) -> np.ndarray:
    """Exactly `length` frames; what rings on after them is laid over the start, so that the seam cannot be heard."""
    loop = np.zeros((length, *sound.shape[1:]))
    for start in range(0, len(sound), length):
        lap = sound[start : start + length]
        loop[: len(lap)] += lap
    return loop


def vorbis(sound: np.ndarray) -> bytes:
    channels = sound.shape[1] if sound.ndim > 1 else 1
    options = ("--quiet", "--raw", "--raw-chan", channels, "--raw-rate", RATE, "--serial", 1, "-q", _VORBIS_QUALITY)
    return run_tool("oggenc", *options, "-o", "-", "-", stdin=np.rint(sound * 32767).astype("<i2").tobytes())
