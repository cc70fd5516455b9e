"""The voices of a language: what a line sounds like, which clips a language has, and the shipped ones heard by
measure."""

import json
import re
import subprocess
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import numpy as np
import pytest
import yaml

from baker.core.runner import bake
from baker.sound import samples, voices

ROOT = Path(__file__).resolve().parents[3]
SHIPPED = ROOT / "build/data"
ENGLISH = voices.Voice("festival", "cmu_us_slt_arctic_hts", rate=0.75, pitch=2)
SPANISH = voices.Voice("espeak", "es+f3", rate=0.75, pitch=55)

# What every clip must measure, in seconds and in decibels of full scale.
SHORTEST, LONGEST = 0.1, 3.0
QUIET_ENDS = 0.05  # at most so much under _QUIET at either end
_QUIET = -40  # decibels under the loudest 10 ms
HIGHEST_PEAK = -1.0
LOUDNESS = (voices.DECIBELS - 1.5, voices.DECIBELS + 1.5)
LOUDNESS_OF_A_BURST = -26.0  # a short /t/ or /k/ meets the peak first, and may stay that much quieter
_BURST_PEAK = -3.0

_SOUND_BUNDLES = ("SoundLetterNames", "SoundLetterIntroduce", "SoundLetterDestiny", "SoundNumberName",
                  "SoundCutePhonics", "SoundCuteWords", "SoundQuilletPhonics", "SoundCharacterNames", "WordSounds")


def decibels(value: float) -> float:
    return 20 * np.log10(max(value, 1e-9))


def measure(sound: np.ndarray) -> dict:
    step = samples.frames(0.01)
    count = len(sound) // step
    energy = np.sqrt(np.square(sound[: count * step]).reshape(count, step).mean(axis=1))
    loud = np.flatnonzero(energy >= energy.max() * 10 ** (_QUIET / 20))
    return {"seconds": len(sound) / samples.RATE, "peak": decibels(np.abs(sound).max()),
            "loudness": decibels(samples.loudness(sound, voices.LOUDNESS_WINDOW)),
            "lead": loud[0] * 0.01, "tail": (count - 1 - loud[-1]) * 0.01}


def faults(measured: dict) -> list[str]:
    found = []
    if not SHORTEST <= measured["seconds"] <= LONGEST:
        found.append(f"lasts {measured['seconds']:.2f} s")
    if measured["peak"] > HIGHEST_PEAK:
        found.append(f"peaks at {measured['peak']:.1f} dB")
    low, high = LOUDNESS
    if measured["peak"] > _BURST_PEAK:
        low = LOUDNESS_OF_A_BURST
    if not low <= measured["loudness"] <= high:
        found.append(f"is {measured['loudness']:.1f} dB loud")
    if max(measured["lead"], measured["tail"]) > QUIET_ENDS:
        found.append(f"is quiet for {measured['lead']:.2f} s before and {measured['tail']:.2f} s after")
    return found


def test_a_line_comes_out_trimmed_and_as_loud_as_any():
    for voice, line in [(ENGLISH, voices.Line("Find the letter {}!", phonemes="b iy")), (SPANISH, voices.Line("gato")),
                        (ENGLISH, voices.Line(phonemes="m ax"))]:
        measured = measure(voices.spoken(voice, line))
        assert faults(measured) == [], (line, measured)
        assert abs(measured["loudness"] - voices.DECIBELS) < 0.5


def test_a_sound_that_goes_on_is_held_without_a_change_of_pitch():
    short = voices.spoken(ENGLISH, voices.Line(phonemes="s"))
    held = voices.spoken(ENGLISH, voices.Line(phonemes="s", hold=0.7))
    assert len(short) / samples.RATE < 0.4 and 0.55 < len(held) / samples.RATE < 0.8

    def brightness(sound):
        spectrum = np.abs(np.fft.rfft(sound))
        return (spectrum * np.fft.rfftfreq(len(sound), 1 / samples.RATE)).sum() / spectrum.sum()

    assert brightness(held) == pytest.approx(brightness(short), rel=0.15), "an /s/ stays as high as it was"
    assert brightness(held) > 4000


def test_nothing_said_is_an_error():
    with pytest.raises(Exception, match="said nothing"):
        voices.trimmed(np.zeros(samples.RATE))


LANGUAGE = """
    name: Test
    terms: {}
    letters: [A, B, C, D, E, F, G, H, I, J]
    numbers: ['1', '2', '3', '4', '5', '6']
    characters: {BAG: BAG, BEE BED: BEE BED, FACE: FA|CE, DEAF: DEAF}
    families: {AB: [CAB, DAB, BAB]}
    voice:
      espeak: en
      letters: {A: [ay, /a/], B: [bee, /b@!/], C: [see, /k@!/], D: [dee, /d@!/], E: [ee, /E/], F: [eff, '/f:/'],
                G: [gee, /g@!/], H: [aitch, ~], I: [eye, /I/], J: [jay, /dZ@!/]}
      numbers: {'1': one, '2': two, '3': three, '4': four, '5': five, '6': six}
      introduce: This is {}!
      find: Find {}!
      say: {CE: ce}
    flows: {letters per level: 2, games per letter: 1, letter games: [Pairs:a=BOX]}
"""


def bake_language(project, text: str):
    project.write({"GameScenes.yaml": "Pairs: Pairs\n", "Languages/tt.yaml": text})
    return bake(project.root, project.data, project.cache, 4, ["documents", "languages"])


def addresses(project, bundle: str) -> dict:
    return json.loads((project.data / f"files/zelk-quorvane/AssetAddresses/{bundle}/{bundle}_tt.json").read_text())


def test_a_language_voices_each_key_of_its_sound_bundles(project):
    assert bake_language(project, LANGUAGE).errors == []
    names = addresses(project, "SoundLetterNames")
    assert list(names) == list("ABCDEFGHIJ") + ["1", "2", "3", "4", "5", "6"]
    assert names["A"] == "SoundLetterNames/tt/A"
    assert addresses(project, "SoundNumberName")["2"] == "SoundLetterNames/tt/2", "a number is voiced once"
    phonics = addresses(project, "SoundCutePhonics")
    assert {"F", "AB", "CAB", "BAG", "BEE BED", "FACE"} <= set(phonics)
    assert phonics["H"] == names["H"], "a letter without a sound says its name"
    assert addresses(project, "SoundCuteWords")["CAB"] == phonics["CAB"]
    assert list(addresses(project, "SoundQuilletPhonics")) == ["BAG", "BEE", "BED", "FA", "CE", "DEAF"]
    assert addresses(project, "SoundCharacterNames")["BEE BED"] == phonics["BEE BED"]
    assert addresses(project, "WordSounds") == {"Bag": phonics["BAG"], "Bee bed": phonics["BEE BED"], "Deaf": phonics["DEAF"],
                                                "Face": phonics["FACE"]}
    for bundle in ("SoundLetterIntroduce", "SoundLetterDestiny"):
        assert list(addresses(project, bundle)) == list("ABCDEFGHIJ")
    paths = {path for bundle in _SOUND_BUNDLES for path in addresses(project, bundle).values()}
    for path in paths:
        assert (project.data / f"assets/{path}.ogg").is_file(), path
    assert len(read(project.data / "assets/SoundCutePhonics/tt/F.ogg")) / samples.RATE > 0.5, "an /f/ is held"
    assert len(read(project.data / "assets/SoundCutePhonics/tt/B.ogg")) / samples.RATE <= 0.2, "a /b/ is short"


def test_a_fault_in_a_voice_names_its_place(project):
    cases = {
        "H: [aitch, ~],": ("H: [aitch],", "its name and its sound"),
        "G: [gee, /g@!/],": ("G: [gee, g],", "its phonemes"),
        ", '6': six}": ("}", "no numbers 6"),
        "find: Find {}!": ("find: Find it!", "needs {}"),
        "espeak: en": ("speaker: en", "'speaker'"),
    }
    for was, (now, reason) in cases.items():
        report = bake_language(project, LANGUAGE.replace(was, now))
        assert len(report.errors) == 1 and reason in report.errors[0], (now, report.errors)
        assert "tt.yaml:" in report.errors[0]


def read(file: Path) -> np.ndarray:
    raw = subprocess.run(["sox", file, "-t", "f32", "-c", "1", "-r", str(samples.RATE), "-"], capture_output=True,
                         check=True).stdout
    return np.frombuffer(raw, dtype="<f4").astype(float)


def shipped_languages() -> list[tuple[str, dict]]:
    found = []
    for file in sorted((ROOT / "content/Languages").glob("*.yaml")):
        document = yaml.safe_load(file.read_text())
        if "voice" in document:
            found.append((file.stem, document))
    return found


def test_every_shipped_voice_is_there_trimmed_unclipped_and_evenly_loud():
    """Measures each clip that the address maps of the shipped languages name; needs the content bake."""
    languages = shipped_languages()
    assert {code for code, _ in languages} >= {"en", "es", "ru"}
    clips, missing = set(), []
    for code, document in languages:
        maps = {bundle: json.loads((SHIPPED / f"files/zelk-quorvane/AssetAddresses/{bundle}/{bundle}_{code}.json")
                                   .read_text()) for bundle in _SOUND_BUNDLES}
        letters = [str(letter) for letter in document["letters"]]
        numbers = [str(number) for number in document["numbers"]]
        characters = {str(english): str(spelled) for english, spelled in document["characters"].items()}
        names = [spelled.replace("|", "") for spelled in characters.values()]
        syllables = [piece for spelled in characters.values() for piece in re.split(r"[| -]", spelled) if piece]
        words = [str(word) for family in (document.get("families") or {}).values() for word in family]
        wanted = {
            "SoundLetterNames": letters + numbers, "SoundLetterIntroduce": letters, "SoundLetterDestiny": letters,
            "SoundNumberName": numbers, "SoundCutePhonics": letters + list(document.get("families") or {}) + words,
            "SoundCuteWords": words + names, "SoundQuilletPhonics": syllables,
            "SoundCharacterNames": list(characters),
        }
        for bundle, keys in wanted.items():
            missing += [f"{bundle} {code} {key}" for key in keys if key not in maps[bundle]]
        clips |= {path for bundle_map in maps.values() for path in bundle_map.values()}
    assert missing == []

    def check(path: str) -> list[str]:
        file = SHIPPED / f"assets/{path}.ogg"
        return [f"{path} is missing"] if not file.is_file() else [f"{path} {fault}" for fault in
                                                                   faults(measure(read(file)))]

    with ThreadPoolExecutor(8) as pool:
        found = [fault for faults_of_one in pool.map(check, sorted(clips)) for fault in faults_of_one]
    assert found == []


def test_every_shipped_letter_sound_is_its_phoneme_held_or_short_as_written():
    """A held /s:/ goes on, a short /b@!/ is over at once, and neither is the letter's name, unless it has no sound."""
    wrong = []
    for code, document in shipped_languages():
        folder = "en_zh" if code == "en" else code
        for letter, (name, sound) in document["voice"]["letters"].items():
            if sound is None:
                continue
            clip = read(SHIPPED / f"assets/SoundCutePhonics/{folder}/{letter}.ogg")
            seconds = len(clip) / samples.RATE
            named = read(SHIPPED / f"assets/SoundLetterNames/{folder}/{letter}.ogg")
            if sound.endswith(":/") and seconds < 0.5 or sound.endswith("!/") and seconds > 0.21:
                wrong.append(f"{code} {letter} {sound} lasts {seconds:.2f} s")
            if len(clip) == len(named) and np.allclose(clip, named):
                wrong.append(f"{code} {letter} sounds as it is named")
    assert wrong == []
