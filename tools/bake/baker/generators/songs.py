"""NAME.song.yaml is a sung film, baked into NAME.ogv: a tune, with words sung on the notes of one of its voices by a
language's voice, while the letter characters come up in turn as their names are sung, over a backdrop.

The letters stand in a row of silhouettes along the bottom that fill with colour as they are sung, and the one being
sung stands large in the middle. Before the first word and after the last, the first three letters hop in the middle
while the row waves.

The picture may be taller than the band across its middle, `seen`, where the letters stand: a screen wider than the
picture shows it whole, and a narrower one only as much of its height as its shape leaves, which is never less than the
band. The backdrop fills the whole picture, as the scene's camera shows the backdrop at `at`, so that where a screen
shows the scene beside the film, the scene's own backdrop goes on from it.
"""

import json
import math
from concurrent.futures import ThreadPoolExecutor
from dataclasses import replace

import numpy as np
from PIL import Image

from .. import film, sheets, values
from ..art import raster
from ..core.content import Source
from ..core.errors import BakeError, located, unknown
from ..core.jobs import Output, Plan, run_tool
from ..core.yaml_source import Mapping
from ..sound import notes, samples, tunes, voices
from ..sound.voices import Line, Voice
from .languages import voiced

STAGE = 2  # after the letter characters and the backdrops' templates
_CAMERA_SIZE = 768  # half the height of the world that the backdrop is seen through
_SOUND_QUALITY = 2
_LETTER_HEIGHT = 0.54  # of the band seen, the sung letter's at rest
_LETTER_FEET = 0.76  # from the top of the band, where it stands
_ROW_HEIGHT = 0.105  # of the band's, a letter's in the row
_ROW_LINES = 2
_ROW_EDGE = 10  # pixels kept free at either end of the row
_ROW_ROOM = 0.9  # of its share of the row's width, the most a letter of the row takes across
_SILHOUETTE = (232, 240, 255)
_SILHOUETTE_ALPHA = 0.7
_POP_SECONDS = 0.28
_POP_LARGEST = 1.1
_HOP_SHARE = 0.07  # of the band's height
_DRAWING_THREADS = 6


def plan(plan: Plan) -> None:
    for source in plan.sources("*.song.yaml"):
        with located(source.where):
            document = values.mapping(source.yaml())
            code = str(document.require("language"))
            language = plan.source(f"Languages/{code}.yaml")
            if not language:
                raise document.error(f"there is no language '{code}'", "language")
            speech = voiced.read(code, language.yaml())
            if not speech:
                raise document.error(f"the language '{code}' has no voice", "language")
        plan.job(source.name, bake_song, source, speech.voice, letter_names(code, speech), stage=STAGE)


def letter_names(code: str, speech: voiced.Speech) -> dict:
    """The lines that the language's voice says its letters' names with, by letter: the words that are sung so."""
    folder = f"SoundLetterNames/{voiced.folder(code)}/"
    return {path.removeprefix(folder): line for path, line in speech.lines.items() if path.startswith(folder)}


def sung_letters(cues: list, names: dict) -> list[str]:
    """The words of the cues that are letters, in the order sung."""
    return [word for _, _, word, _ in cues if word in names]


def bake_song(out: Output, source: Source, voice: Voice, names: dict) -> None:
    document = values.mapping(source.yaml())
    document.allow_only(("language", "size", "seen", "rate", "backdrop", "tune", "sing"))
    width, height = map(int, values.read(document, "size", values.pair, [768, 432]))
    seen = round(values.read(document, "seen", values.pair, [width, height])[1])
    if seen > height:
        raise document.error(f"the band seen, {seen} rows, is taller than the picture", "seen")
    rate = values.read(document, "rate", values.count, 15)
    tune = values.mapping(document.require("tune"))
    sing = values.mapping(document.require("sing"))
    sing.allow_only(("section", "voice", "pitch", "rate", "words"))
    with located(sing.where):
        cues = _cues(tune, sing)
    letters = sung_letters(cues, names)
    if not letters:
        raise sing.error("no word is a letter of the language", "words")

    sung = replace(voice, rate=values.read(sing, "rate", values.positive, voice.rate))
    with located(sing.place("pitch")):
        reference = notes.keys(str(sing.get("pitch", "G4")))[0]
    sound = _sound(tune, sung, reference, names, cues)
    seconds = len(sound) / samples.RATE
    with located(document.place("backdrop")):
        backdrop = _backdrop(out, values.mapping(document.require("backdrop")), (width, height))
    characters = {letter: _character(out, letter, round(seen * _LETTER_HEIGHT)) for letter in dict.fromkeys(letters)}
    scene = _Scene(backdrop, characters, letters, cues, ((height - seen) // 2, seen))
    # Drawing lets go of the interpreter, so the frames are drawn side by side; the encoder takes them in order.
    with ThreadPoolExecutor(max_workers=_DRAWING_THREADS) as pool:
        times = (number / rate for number in range(math.ceil(seconds * rate)))
        frames = pool.map(lambda time: film.planes(scene.frame(time)), times)
        pictures = film.theora_packets(frames, (width, height), rate)
    out.asset(f"{source.path}.ogv", film.ogv(pictures, rate, _vorbis(sound), samples.RATE))


def _cues(tune: Mapping, sing: Mapping) -> list[tuple[float, float, str, int]]:
    """Each word with its start and length in seconds and its MIDI key, on the notes of the voice in its section."""
    seconds, starts = tunes.timing(tune)
    sections = values.listed(tune.require("sections"))
    index = values.read(sing, "section", values.count, 0)
    if index >= len(sections):
        raise sing.error(f"the tune has no section {index}", "section")
    section, name = values.mapping(sections[index]), str(sing.require("voice"))
    voice = values.mapping(values.mapping(tune.require("voices")).get(name) or Mapping())
    text = section.get(name, voice.get("notes"))
    if text is None:
        raise sing.error(f"the voice '{name}' plays nothing in section {index}", "voice")
    steps = [step for step in notes.steps(text) if step.names]
    words = str(sing.require("words")).split()
    if len(words) > len(steps):
        raise sing.error(f"{len(words)} words for {len(steps)} notes", "words")
    offset = starts[index]
    return [
        (seconds(offset + step.start), seconds(offset + step.start + step.length) - seconds(offset + step.start), word,
         notes.keys(step.names[0])[0])
        for word, step in zip(words, steps)
    ]  # fmt: skip


def _sound(tune: Mapping, voice: Voice, reference: int, names: dict, cues: list) -> np.ndarray:
    """The tune with the words sung over it; the voice keeps its own pitch on the key `reference`."""
    music = tunes.render(tune)
    if music.ndim == 1:
        music = np.stack([music, music], axis=1)
    def sung(cue):
        start, length, word, key = cue
        line = names.get(word) or Line(text=word.lower())
        pitched = replace(voice, pitch=voice.pitch + key - reference)
        return samples.frames(start), voices.spoken(pitched, replace(line, hold=0, most=length * 1.15))

    with ThreadPoolExecutor(max_workers=_DRAWING_THREADS) as pool:
        placed = list(pool.map(sung, cues))
    singing = samples.mixed(placed)
    total = np.zeros((max(len(music), len(singing)), 2))
    total[: len(music)] += music
    total[: len(singing)] += singing[:, None]
    return samples.levelled(total, -16, 3.0)


def _vorbis(sound: np.ndarray) -> bytes:
    """Stereo, at a quality that suits a tune under a voice in a film."""
    options = ("--quiet", "--raw", "--raw-chan", 2, "--raw-rate", samples.RATE, "--serial", 1, "-q", _SOUND_QUALITY)
    return run_tool("oggenc", *options, "-o", "-", "-", stdin=np.rint(sound * 32767).astype("<i2").tobytes())


def _read(out: Output):
    return lambda name: out.baked(name)


def _drawn(out: Output, template: str) -> list:
    data = out.baked(f"{template}.template")
    if data is None:
        raise unknown("template", template, [name.removesuffix(".template") for name in out.baked_names("*.template")])
    return sheets.drawn_meshes({"children": [{**json.loads(data), "active": True}]}, _read(out))


def _backdrop(out: Output, backdrop: Mapping, size: tuple[int, int]) -> Image.Image:
    """The template `use` at `at`, as the camera sees it across the picture's height."""
    backdrop.allow_only(("use", "at"))
    x, y = values.read(backdrop, "at", values.pair, [0, 0])
    half = _CAMERA_SIZE * size[0] / size[1]
    view = (-half - x, -_CAMERA_SIZE - y, half - x, _CAMERA_SIZE - y)
    canvas = raster.Canvas(view, size, (255, 255, 255, 255), samples=3)
    for mesh in _drawn(out, str(backdrop.require("use"))):
        canvas.draw(mesh)
    return canvas.image()


def _character(out: Output, letter: str, height: int) -> tuple[Image.Image, tuple[float, float]]:
    """The letter's character at rest, `height` pixels tall, and the pixel between its feet."""
    meshes = _drawn(out, f"Letters/Live/Live_{letter}")
    points = np.vstack([mesh.positions[:, :2] for mesh in meshes])
    (left, bottom), (right, top) = points.min(axis=0), points.max(axis=0)
    scale = height / (top - bottom)
    size = (max(1, math.ceil((right - left) * scale)), height)
    canvas = raster.Canvas((left, bottom, left + size[0] / scale, top), size, samples=2)
    for mesh in meshes:
        canvas.draw(mesh)
    return canvas.image(), (-left * scale, top * scale)


def _scaled(picture: Image.Image, feet: tuple[float, float], factor: float):
    size = (max(1, round(picture.width * factor)), max(1, round(picture.height * factor)))
    return picture.resize(size, Image.LANCZOS), (feet[0] * factor, feet[1] * factor)


def _silhouette(picture: Image.Image) -> Image.Image:
    alpha = np.asarray(picture)[..., 3].astype(np.float32) * _SILHOUETTE_ALPHA
    pixels = np.empty((*alpha.shape, 4), np.uint8)
    pixels[..., :3] = _SILHOUETTE
    pixels[..., 3] = np.rint(alpha).astype(np.uint8)
    return Image.fromarray(pixels)


def _pop(age: float) -> float:
    """The size of something that has just come up: from small to a little too large, then its own."""
    share = min(age / _POP_SECONDS, 1.0)
    if share < 0.6:
        return 0.35 + (_POP_LARGEST - 0.35) * math.sin(share / 0.6 * math.pi / 2)
    return _POP_LARGEST - (_POP_LARGEST - 1) * (share - 0.6) / 0.4


class _Scene:
    def __init__(self, backdrop: Image.Image, characters: dict, letters: list, cues: list, band: tuple[int, int]):
        self._backdrop = backdrop.convert("RGBA")
        self._size = backdrop.size
        self._characters = characters
        self._cues = [(start, length, word) for start, length, word, _ in cues if word in characters]
        self._first, self._last = cues[0][0], cues[-1][0] + cues[-1][1]
        self._beat = min(length for _, length, _, _ in cues)
        width = self._size[0]
        # The rows of the picture that every screen shows, from its top.
        self._top, self._seen = band
        row = round(self._seen * _ROW_HEIGHT)
        self._row = []  # (colour, silhouette, feet, place) for each letter of the row
        per_line = math.ceil(len(letters) / _ROW_LINES)
        for number, letter in enumerate(letters):
            picture, feet = characters[letter]
            # As tall as the row, unless a long alphabet leaves a letter less room across than that gives it.
            cell = width / per_line
            small, small_feet = _scaled(picture, feet, min(row / picture.height, _ROW_ROOM * cell / picture.width))
            line, column = divmod(number, per_line)
            count = min(per_line, len(letters) - line * per_line)
            x = width * (column + 0.5 + (per_line - count) / 2) / per_line
            # The letters at the ends stand wholly inside what a screen shows of the picture's width.
            x = min(max(x, small.width / 2 + _ROW_EDGE), width - small.width / 2 - _ROW_EDGE)
            y = self._top + self._seen - 6 - (_ROW_LINES - 1 - line) * (row + 4)
            self._row.append((small, _silhouette(small), small_feet, (x, y)))
        self._trio_pictures = [_scaled(*characters[letter], 0.8) for letter in list(dict.fromkeys(letters))[:3]]
        self._rows, self._turned = {}, {}

    def frame(self, time: float) -> np.ndarray:
        finale = time >= self._last
        waving = time < self._first or finale
        sung_count = sum(1 for start, _, _ in self._cues if start <= time)
        settled = not waving and (not sung_count or time - self._cues[sung_count - 1][0] >= _POP_SECONDS)
        if settled:
            # The row stands still between one letter's arrival and the next.
            if sung_count not in self._rows:
                self._rows[sung_count] = self._with_row(time, sung_count, False, False)
            picture = self._rows[sung_count].copy()
        else:
            picture = self._with_row(time, sung_count, waving, finale)
        width = self._size[0]
        ground = self._top + self._seen * _LETTER_FEET
        if waving:
            for place in range(len(self._trio_pictures)):
                big, feet = self._trio_pictures[place]
                hop = max(0.0, math.sin(math.pi * ((time / self._beat - place / 2) % 2)))
                self._paste(picture, big, feet, (width * (0.5 + (place - 1) * 0.2), ground - hop * self._seen * _HOP_SHARE))
        elif sung_count:
            start, _, letter = self._cues[sung_count - 1]
            factor = _pop(time - start)
            if factor != 1:
                big, feet = _scaled(*self._characters[letter], factor)
            else:
                # A sway about the feet, once a beat each way, a degree at a time.
                angle = round(4 * math.sin(math.pi * (time - start) / self._beat))
                if (letter, angle) not in self._turned:
                    self._turned[letter, angle] = _turned(*self._characters[letter], angle)
                big, feet = self._turned[letter, angle]
            self._paste(picture, big, feet, (width / 2, ground))
        return np.asarray(picture.convert("RGB"))

    def _with_row(self, time: float, sung_count: int, waving: bool, finale: bool) -> Image.Image:
        """The backdrop with the row of letters: those sung so far in colour, each popping as it comes."""
        picture = self._backdrop.copy()
        for number, (colour, silhouette, feet, (x, y)) in enumerate(self._row):
            lift = self._wave(time, number) if waving else 0
            if finale or number < sung_count:
                age = time - self._cues[number][0]
                factor = 1 if finale else 1 + 0.45 * (1 - min(age / _POP_SECONDS, 1))
                shown, shown_feet = _scaled(colour, feet, factor) if factor != 1 else (colour, feet)
                self._paste(picture, shown, shown_feet, (x, y - lift))
            else:
                self._paste(picture, silhouette, feet, (x, y - lift))
        return picture

    def _wave(self, time: float, number: int) -> float:
        phase = (time / self._beat) * 1.5 - number * 0.25
        return max(0.0, math.sin(math.pi * (phase % 2))) * self._seen * 0.025

    @staticmethod
    def _paste(picture: Image.Image, piece: Image.Image, feet, place) -> None:
        left, top = round(place[0] - feet[0]), round(place[1] - feet[1])
        picture.alpha_composite(piece, (max(left, 0), max(top, 0)), (max(-left, 0), max(-top, 0)))


def _turned(picture: Image.Image, feet, degrees: float):
    """Turned about its feet by a few degrees, on a canvas large enough to hold it."""
    pad = math.ceil(picture.height * math.sin(math.radians(abs(degrees)))) + 2
    canvas = Image.new("RGBA", (picture.width + 2 * pad, picture.height + 2 * pad))
    canvas.alpha_composite(picture, (pad, pad))
    centre = (pad + feet[0], pad + feet[1])
    turned = canvas.rotate(degrees, Image.BILINEAR, center=centre)
    box = turned.getbbox() or (0, 0, 1, 1)
    return turned.crop(box), (centre[0] - box[0], centre[1] - box[1])
