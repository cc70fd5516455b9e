"""Effects and tunes, and the sound that the app ships."""

import shutil

import numpy as np
import pytest

from baker.core.jobs import run_tool
from baker.core.locations import PROJECT_ROOT, cache_folder
from baker.sound.samples import RATE, loudness


def decoded(file) -> np.ndarray:
    return np.frombuffer(run_tool("sox", file, "-t", "f32", "-c", 1, "-"), "<f4")


def pitch(sound: np.ndarray, start: float, end: float) -> float:
    stretch = sound[round(start * RATE) : round(end * RATE)]
    return np.abs(np.fft.rfft(stretch, RATE)).argmax()


def test_effects_have_their_pitch_time_and_level(project):
    effects = """
        Common/Sounds/beep: {tone: 500, seconds: 0.4, decay: 0}
        high: {like: beep, pitch: 2, level: -6}
        pair: [beep, {notes: "A5:0.3", instrument: ocarina, at: 0.5}]
    """
    project.bake({"a.sounds.yaml": effects})
    beep, high, pair = (decoded(project.data / f"assets/{name}.ogg") for name in ("Common/Sounds/beep", "high", "pair"))
    assert (len(beep) / RATE, len(high) / RATE) == pytest.approx((0.4, 0.2), abs=0.01)
    assert (pitch(high, 0, 0.2), pitch(pair, 0, 0.4), pitch(pair, 0.55, 0.8)) == pytest.approx(
        (1000, 500, 880), rel=0.02
    )
    assert loudness(high, 0.15) / loudness(beep, 0.15) == pytest.approx(0.5, abs=0.03)


def test_a_tune_follows_its_chords_and_rings_on_over_its_seam(project):
    tune = """
        tempo: 120
        beats: 2
        voices: {lead: {instrument: ocarina, octave: 5, hold: 1, notes: "r:1 3"}}
        sections: [{chords: F | Am}]
    """
    project.bake({"a.tune.yaml": tune})
    sound = decoded(project.data / "assets/a.ogg")
    assert len(sound) == 2 * RATE
    heard = pitch(sound, 0.6, 1), pitch(sound, 1.6, 2), pitch(sound, 0, 0.1)
    assert heard == pytest.approx((880, 1046.5, 1046.5), rel=0.02)


def test_a_recording_replaces_the_synthesised_sound(project):
    project.bake({"a.sounds.yaml": "Sounds/beep: {tone: 500}", "Sounds/Beep.wav": b"RIFF"})
    assert project.index() == ["Sounds/Beep.wav"]


def test_shipped_music_and_effects_are_neither_silent_nor_clipped(project):
    project.cache = cache_folder() / "bake"
    shutil.copytree(PROJECT_ROOT / "content/Music", project.root / "content/Music")
    shutil.copy(PROJECT_ROOT / "content/Common/common.sounds.yaml", project.root / "content")
    project.bake(workers=4)
    assert sum(name.startswith("Music/") for name in project.index()) == 6
    for name in project.index():
        sound = decoded(project.data / "assets" / name)
        assert 0.08 < np.abs(sound).max() < 0.95 and abs(sound.mean()) < 0.01, name
        if name.startswith("Music/"):
            seconds = sound[: len(sound) // RATE * RATE].reshape(-1, RATE)
            assert len(seconds) >= 30 and seconds.std(axis=1).min() > 0.005, name
