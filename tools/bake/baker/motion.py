"""Moves, written as poses in time, sampled into a curve for each channel."""

import numpy as np
from scipy.interpolate import PchipInterpolator

from .core.errors import located, unknown

RATE = 60  # samples a second

_KEYS = ("length", "ends", "base", "keys", "waves", "repeat", "mirror", "sound")
_ENDINGS = ("rest", "loop", "hold")
_WAVE_FADE = 0.12  # seconds in which a wave dies away at the ends of its span


class Choreography:
    """Reads the moves of one kind of character. `rest` gives its channels, each with its value at rest.

    A channel that has a twin for each side of the screen ends in _l or _r; without that ending it names both.
    `signed` are the channels that change their sign in a mirror.
    """

    def __init__(self, rest: dict, signed: set, poses: dict, moves: dict):
        self._rest, self._signed, self._poses, self.moves = rest, signed, poses, moves

    def move(self, name: str) -> dict:
        """A move's description, with what it takes from the move that it mirrors."""
        move = self.moves[name]
        move.allow_only(_KEYS)
        if "mirror" in move and move["mirror"] not in self.moves:
            raise unknown("move", move["mirror"], self.moves, move.where)
        return move.like({**self.moves.get(move.get("mirror"), {}), **move})

    def sample(self, name: str):
        """The times of a move's samples, and {channel: values}."""
        move = self.move(name)
        with located(move.where):
            length, ends = move.require("length"), move.get("ends", "rest")
            if ends not in _ENDINGS:
                raise unknown("ending", ends, _ENDINGS)
            times = np.linspace(0, length, round(length * RATE) + 1)
            curves = self._interpolate(move, times, ends)
            for channels, wave in move.get("waves", {}).items():
                for channel in self._channels(channels):
                    curves[channel] = curves[channel] + _wave(times, ends, *wave)
        return times, self._mirrored(curves) if "mirror" in move else curves

    def _interpolate(self, move, times, ends):
        base = {**self._rest, **self._pose(move.get("base", {}))}
        period = times[-1] / move.get("repeat", 1)
        keys = {float(time): {**base, **self._pose(pose)} for time, pose in move.get("keys", {}).items()}
        if ends == "loop":
            keys = {time + turn * period: pose for time, pose in (keys or {0: base}).items() for turn in (-1, 0, 1, 2)}
            times = times % period
        else:
            keys.setdefault(0, self._rest)
            keys.setdefault(times[-1], self._rest if ends == "rest" else keys[max(keys)])
            # Still before and after, so that the move eases in and out.
            keys.update({-1: keys[0], times[-1] + 1: keys[times[-1]]})
        moments = sorted(keys)
        table = [[keys[moment][channel] for channel in self._rest] for moment in moments]
        return dict(zip(self._rest, PchipInterpolator(moments, table)(times).T))

    def _pose(self, pose) -> dict:
        """A pose is a name, {channel: value}, or a list of poses of which the later ones win."""
        if isinstance(pose, str):
            if pose not in self._poses:
                raise unknown("pose", pose, self._poses)
            return self._pose(self._poses[pose])
        if isinstance(pose, list):
            return {channel: value for part in pose for channel, value in self._pose(part).items()}
        return {channel: value for name, value in pose.items() for channel in self._channels(name)}

    def _channels(self, name: str) -> list[str]:
        found = [channel for channel in (name, f"{name}_l", f"{name}_r") if channel in self._rest]
        if not found:
            raise unknown("channel", name, self._rest)
        return found

    def _mirrored(self, curves: dict) -> dict:
        mirrored = {}
        for channel, values in curves.items():
            stem, side = channel[:-2], {"_l": "_r", "_r": "_l"}.get(channel[-2:])
            flips = (stem if side else channel) in self._signed
            mirrored[stem + side if side else channel] = -values if flips else values
        return mirrored


def _wave(times, ends, height, cycles, phase=0, start=None, end=None):
    """A sine of so many cycles, over the whole move or from `start` to `end`."""
    endless = ends == "loop" and start is None
    start, end = start or 0, end or times[-1]
    strength = 1 if endless else np.clip(np.minimum(times - start, end - times) / _WAVE_FADE, 0, 1)
    return height * strength * np.sin(2 * np.pi * (cycles * (times - start) / (end - start) + phase))


def lag(times, values, seconds: float, loops: bool):
    """How far something that trails a curve by `seconds` is behind it. It has caught up by the end."""
    if loops:
        return np.interp(times - seconds, times, values, period=times[-1]) - values
    return (np.interp(times - seconds, times, values) - values) * np.clip((times[-1] - times) / _WAVE_FADE, 0, 1)


def linear_keys(times, values, tolerance: float):
    """The fewest keys whose straight lines stay within `tolerance` of the samples, or a bare value if one will do."""
    if np.ptp(values) < tolerance / 10:
        return round(float(values[0]), 3)
    kept, spans = {0, len(times) - 1}, [(0, len(times) - 1)]
    while spans:
        first, last = spans.pop()
        inside = slice(first, last + 1)
        errors = abs(values[inside] - np.interp(times[inside], times[[first, last]], values[[first, last]]))
        if errors.max() > tolerance:
            worst = first + int(errors.argmax())
            kept.add(worst)
            spans += [(first, worst), (worst, last)]
    digits = 3 if tolerance < 0.2 else 1
    return [[round(float(times[index]), 3), round(float(values[index]), digits)] for index in sorted(kept)]


def unwound(keys):
    """After a full turn the angle jumps back to 0, lest the fade to the next clip turn all the way back."""
    if not isinstance(keys, list) or abs(keys[-1][1]) != 360:
        return keys
    time, angle = keys[-1]
    return [*keys[:-1], [time - 0.001, angle], [time, 0, "Step"]]
