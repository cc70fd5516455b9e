"""Plays notes on the General MIDI sound font."""

import tempfile
from dataclasses import dataclass, field
from pathlib import Path

import mido
import numpy as np

from .. import values
from ..core.errors import BakeError, unknown
from ..core.jobs import run_tool
from . import samples

INSTRUMENTS = {
    **{"piano": 0, "electric piano": 4, "celesta": 8, "glockenspiel": 9, "music box": 10, "vibraphone": 11},
    **{"marimba": 12, "xylophone": 13, "bells": 14, "accordion": 21, "guitar": 24, "bass": 32, "pizzicato": 45},
    **{"harp": 46, "timpani": 47, "strings": 49, "choir": 53, "trumpet": 56, "trombone": 57, "tuba": 58, "horn": 60},
    **{"oboe": 68, "bassoon": 70, "clarinet": 71, "flute": 73, "recorder": 74, "pan flute": 75, "whistle": 78},
    **{"ocarina": 79, "pad": 89, "banjo": 105, "kalimba": 108, "steel drums": 114, "woodblock": 115},
    **{"seashore": 122, "birds": 123, "applause": 126, "drums": None},
}
_SOUND_FONT = Path("/usr/share/sounds/sf3/FluidR3Mono_GM.sf3")
_DRUM_CHANNEL = 9
_TICKS_PER_SECOND = 1920  # at the default tempo of two beats a second
_PAN, _REVERB, _ALL_NOTES_OFF = 10, 91, 123
_RING_SECONDS = 2.5


@dataclass
class Player:
    program: int | None  # none plays the drums
    pan: float = 0.0
    reverb: float = 0.3
    notes: list[tuple[float, float, int, float]] = field(default_factory=list)  # start, seconds, key, force in 0..1


def program(instrument) -> int | None:
    """By name, or by its General MIDI number from 1 to 128."""
    if values.is_number(instrument) and 1 <= instrument <= 128:
        return int(instrument) - 1
    if instrument not in list(INSTRUMENTS):
        raise unknown("instrument", instrument, INSTRUMENTS)
    return INSTRUMENTS[instrument]


def play(players: list[Player]) -> np.ndarray:
    """In stereo, with time for the last notes to ring out."""
    if not _SOUND_FONT.exists():
        raise BakeError(f"{_SOUND_FONT} is not installed; run scripts/setup")
    with tempfile.TemporaryDirectory() as folder:
        score, sound = Path(folder, "score.mid"), Path(folder, "sound.raw")
        _score(players).save(score)
        # Unpacking the whole font takes seconds, so only the instruments in use are loaded.
        settings = ("-o", "synth.dynamic-sample-loading=1", "-o", "synth.default-soundfont=", "-C", 0, "-g", 0.5)
        output = ("-r", samples.RATE, "-T", "raw", "-O", "float", "-F", sound)
        run_tool("fluidsynth", "-niq", *settings, *output, _SOUND_FONT, score)
        return np.fromfile(sound, "<f4").reshape(-1, 2)


def _score(players: list[Player]) -> mido.MidiFile:
    free_channels = [channel for channel in range(16) if channel != _DRUM_CHANNEL]
    if len(players) > len(free_channels):
        raise BakeError(f"more than {len(free_channels)} voices")
    events = []  # (seconds, message); at one time they keep this order
    for player, channel in zip(players, free_channels):
        channel = _DRUM_CHANNEL if player.program is None else channel
        events.append((0, mido.Message("program_change", channel=channel, program=player.program or 0)))
        for control, share in ((_PAN, (player.pan + 1) / 2), (_REVERB, player.reverb)):
            events.append((0, mido.Message("control_change", channel=channel, control=control, value=_byte(share))))
        for start, seconds, key, force in player.notes:
            if not 0 <= key < 128:
                raise BakeError("a note is out of range")
            events.append((start, mido.Message("note_on", channel=channel, note=key, velocity=_byte(force))))
            events.append((start + seconds, mido.Message("note_off", channel=channel, note=key)))
    events.sort(key=lambda event: event[0])
    events.append((events[-1][0] + _RING_SECONDS, mido.Message("control_change", control=_ALL_NOTES_OFF)))
    ticks = [round(seconds * _TICKS_PER_SECOND) for seconds, _ in events]
    track = mido.MidiTrack(message.copy(time=b - a) for (_, message), a, b in zip(events, [0, *ticks], ticks))
    return mido.MidiFile(ticks_per_beat=_TICKS_PER_SECOND // 2, tracks=[track])


def _byte(share: float) -> int:
    return round(127 * min(max(share, 0), 1))
