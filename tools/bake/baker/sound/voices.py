"""Spoken lines: a speech synthesiser says them, and they come out trimmed, held where asked and equally loud.

A `Voice` names its synthesiser, `festival` (an HTS voice) or `espeak`, and how it speaks. A `Line` is text, or
phonemes of the voice, and a sound of a letter that goes on, such as /s/, is held for `hold` seconds.
"""

import tempfile
from dataclasses import dataclass
from pathlib import Path

import numpy as np
from scipy import ndimage

from ..core.errors import BakeError
from ..core.jobs import Output, run_tool
from . import samples

DECIBELS = -17.0  # the loudness of the loudest stretch of every voice
LOUDNESS_WINDOW = 0.2  # seconds
_FLOOR = -30.0  # decibels under the loudest stretch of 10 ms, below which a clip's ends are cut off
_HIGHEST_PEAK = 0.8  # a short burst such as /t/ reaches it before the loudness of the rest
_STEP = 0.01
_LEAD, _TAIL = 0.01, 0.03  # seconds of quiet kept before and after
_FADE_IN, _FADE_OUT = 0.005, 0.02
_LOWEST = 70  # hertz; what lies below is rumble
_LOWS, _HIGHS = 300, 3000  # hertz about which a voice is softened
_LIMITER = 0.004  # seconds over which the limiter turns a peak down


@dataclass(frozen=True)
class Voice:
    engine: str  # "festival" or "espeak"
    name: str  # the synthesiser's voice
    rate: float = 1.0  # speed; below 1 is slower
    pitch: float = 0.0  # semitones up (festival), or the pitch from 0 to 99 (espeak)
    soften: float = 0.0  # decibels by which the highs are lowered and the lows raised, for a buzzing voice


@dataclass(frozen=True)
class Line:
    text: str = ""
    phonemes: str = ""  # the voice's phonemes, syllables parted by ".": the whole line, or what stands for "{}"
    hold: float = 0.0  # seconds that a sound which goes on is stretched to
    most: float = 0.0  # seconds after which the line is faded out, if not 0


def bake_voice(out: Output, path: str, voice: Voice, line: Line) -> None:
    try:
        sound = spoken(voice, line)
    except BakeError as error:
        raise BakeError(f"{path}, said as {line.text or ''} /{line.phonemes}/: {error.reason}") from None
    out.asset(f"{path}.ogg", samples.vorbis(sound))


def spoken(voice: Voice, line: Line) -> np.ndarray:
    """The line as a mono sound at the baker's rate, trimmed and levelled."""
    with tempfile.TemporaryDirectory(prefix="voice") as folder:
        raw = Path(folder) / "raw.wav"
        if voice.engine == "festival":
            _festival(voice, line, raw, Path(folder) / "say.scm")
        elif voice.engine == "espeak":
            _espeak(voice, line, raw)
        else:
            raise BakeError(f"there is no speech synthesiser '{voice.engine}'; use festival or espeak")
        sound = _read(raw, voice.soften)
        sound = trimmed(sound)
        if line.hold:
            # The quiet ends grow too, and are trimmed again; a second try makes up for them.
            held = trimmed(_stretched(sound, line.hold, Path(folder)))
            if len(held) < samples.frames(line.hold):
                held = trimmed(_stretched(sound, line.hold ** 2 * samples.RATE / len(held), Path(folder)))
            sound = held
        if line.most:
            sound = _shortened(sound, line.most)
    return levelled(sound)


def levelled(sound: np.ndarray) -> np.ndarray:
    """As loud as every other voice. A peak that would come too near to clipping, such as the burst of a /t/ or a
    click, is turned down for a few milliseconds instead, and only if that is not enough is the whole quieter."""
    for _ in range(3):
        sound = limited(sound * 10 ** (DECIBELS / 20) / samples.loudness(sound, LOUDNESS_WINDOW))
    return sound * min(1, _HIGHEST_PEAK / np.abs(sound).max())


def limited(sound: np.ndarray) -> np.ndarray:
    """Turned down where it would peak above the highest peak, smoothly over a few milliseconds."""
    wanted = np.minimum(1, _HIGHEST_PEAK / np.maximum(np.abs(sound), 1e-9))
    width = 2 * samples.frames(_LIMITER) + 1
    return sound * ndimage.uniform_filter1d(ndimage.minimum_filter1d(wanted, width), width)


def trimmed(sound: np.ndarray) -> np.ndarray:
    """Without the quiet before and after, and faded at both ends."""
    step = samples.frames(_STEP)
    count = len(sound) // step
    if count == 0:
        raise BakeError("the voice said nothing")
    energy = np.sqrt(np.square(sound[: count * step]).reshape(count, step).mean(axis=1))
    if energy.max() < 1e-5:
        raise BakeError("the voice said nothing")
    loud = np.flatnonzero(energy >= energy.max() * 10 ** (_FLOOR / 20))
    start = max(loud[0] * step - samples.frames(_LEAD), 0)
    end = min((loud[-1] + 1) * step + samples.frames(_TAIL), len(sound))
    kept = sound[start:end].copy()
    fade_in, fade_out = min(samples.frames(_FADE_IN), len(kept) // 4), min(samples.frames(_FADE_OUT), len(kept) // 4)
    kept[:fade_in] *= np.linspace(0, 1, fade_in)
    kept[len(kept) - fade_out :] *= np.linspace(1, 0, fade_out)
    return kept


def _shortened(sound: np.ndarray, seconds: float) -> np.ndarray:
    kept = sound[: samples.frames(seconds)].copy()
    fade = min(samples.frames(_TAIL), len(kept) // 2)
    kept[len(kept) - fade :] *= np.linspace(1, 0, fade)
    return kept


def _festival(voice: Voice, line: Line, file: Path, script: Path) -> None:
    words, text = [], _quoted(line.text)
    if line.phonemes:
        words.append(_entry("qvline", line.phonemes))
        text = _quoted(line.text.replace("{}", "qvline") if line.text else "qvline")
    script.write_text(
        f"(voice_{voice.name})\n"
        f"(set! {voice.name}::hts_engine_params (list\n"
        f'  (list "-m" (path-append hts_data_dir "{voice.name}.htsvoice"))\n'
        f"  '(\"-g\" 0.0) '(\"-b\" 0.0) '(\"-u\" 0.5) '(\"-r\" {voice.rate:.3f}) '(\"-fm\" {voice.pitch:.2f})))\n"
        f"(voice_{voice.name})\n"
        + "".join(words)
        + f"(utt.save.wave (utt.synth (Utterance Text {text})) {_quoted(str(file))} 'riff)\n",
        encoding="utf-8",
    )
    run_tool("festival", "-b", script)
    if not file.is_file():
        raise BakeError(f"festival could not say {line.text or line.phonemes!r}")


def _entry(word: str, phonemes: str) -> str:
    """A word of the lexicon; a syllable with a full vowel is stressed."""
    syllables = []
    for syllable in phonemes.split("."):
        phones = syllable.split()
        stressed = int(any(phone not in ("ax", "l", "m", "n", "r") for phone in phones))
        syllables.append(f"(({' '.join(phones)}) {stressed})")
    return f"(lex.add.entry '(\"{word}\" nil ({' '.join(syllables)})))\n"


def _quoted(text: str) -> str:
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def _espeak(voice: Voice, line: Line, file: Path) -> None:
    text = line.text
    if line.phonemes:
        phonemes = f"[[{line.phonemes.replace('.', '')}]]"
        text = text.replace("{}", phonemes) if text else phonemes
    words_a_minute = round(175 * voice.rate)
    run_tool("espeak-ng", "-v", voice.name, "-s", words_a_minute, "-p", round(voice.pitch), "-w", file, "--", text)


def _read(file: Path, soften: float) -> np.ndarray:
    """Mono floats at the baker's rate, without rumble."""
    tone = ("bass", soften, _LOWS, "treble", -soften, _HIGHS) if soften else ()
    raw = run_tool("sox", file, "-t", "f32", "-r", samples.RATE, "-c", 1, "-", "highpass", _LOWEST, *tone)
    return np.frombuffer(raw, dtype="<f4").astype(float)


def _stretched(sound: np.ndarray, seconds: float, folder: Path) -> np.ndarray:
    """As long as asked without a change of pitch, which suits a sound that goes on such as /s/ or /m/."""
    factor = len(sound) / samples.frames(seconds)
    if factor >= 1:
        return sound
    source = folder / "held.f32"
    source.write_bytes(sound.astype("<f4").tobytes())
    kind = ("-t", "f32", "-r", samples.RATE, "-c", 1)
    # tempo takes no factor under 0.1 at once
    stages = []
    while factor < 0.5:
        stages += ["tempo", "-s", 0.5]
        factor /= 0.5
    stages += ["tempo", "-s", round(factor, 4)]
    raw = run_tool("sox", *kind, source, *kind, "-", *stages)
    return np.frombuffer(raw, dtype="<f4").astype(float)
