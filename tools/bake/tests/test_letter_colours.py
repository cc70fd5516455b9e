"""The letters' colours, as the games read them from the baked palette: letters that stand together must not melt
into one another, which they do where they share a colour or two colours of nearly the same hue."""

import json
import math
import re
from pathlib import Path

import yaml

ROOT = Path(__file__).resolve().parents[3]
# The least difference of hue, in degrees of the perceptual (OKLCH) hue circle, between two symbols that stand side
# by side. Pink beside magenta, or lime beside green, are about 20 degrees apart and read as one tangle.
LEAST_HUE = 40
# Between any two of a language's numbers: the pairs game hides up to four of them at once, and ten hues cannot all be
# 40 degrees apart.
LEAST_HUE_AMONG_NUMBERS = 20


def hue(colour: dict) -> float:
    """The OKLCH hue of a colour of the palette, from 0 to 360."""
    linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in (colour[k] for k in "rgb")]
    red, green, blue = linear
    cone = [
        (0.4122214708 * red + 0.5363325363 * green + 0.0514459929 * blue) ** (1 / 3),
        (0.2119034982 * red + 0.6806995451 * green + 0.1073969566 * blue) ** (1 / 3),
        (0.0883024619 * red + 0.2817188376 * green + 0.6299787005 * blue) ** (1 / 3),
    ]
    a = 1.9779984951 * cone[0] - 2.4285922050 * cone[1] + 0.4505937099 * cone[2]
    b = 0.0259040371 * cone[0] + 0.7827717662 * cone[1] - 0.8086757660 * cone[2]
    return math.degrees(math.atan2(b, a)) % 360


def apart(first: float, second: float) -> float:
    difference = abs(first - second) % 360
    return min(difference, 360 - difference)


def neighbours(language: dict) -> dict:
    """Each pair of symbols that the language's content shows side by side, with where it does so: the letters of its
    words and their syllables, and the letters next to each other in its alphabet and its order of teaching, in
    which the maps and the hub lay them out."""
    pairs = {}

    def row(symbols, where):
        for pair in zip(symbols, symbols[1:]):
            if pair[0] != pair[1]:
                pairs.setdefault(frozenset(pair), where)

    words = [str(word).replace("|", "") for word in language["characters"].values()]
    for family, members in (language.get("families") or {}).items():
        words += [str(family), *map(str, members)]
    for word in words:
        for part in word.replace("-", " ").split():
            row(list(part), f"the word {word}")
    for key in ("letters", "alphabet", "order"):
        row([str(symbol) for symbol in language.get(key) or []], f"its {key}")
    return pairs


def test_symbols_that_stand_together_differ_clearly_in_colour():
    palette = json.loads((ROOT / "build/data/files/zelk-quorvane/PaletteCache.json").read_text())
    hues = {symbol: hue(colour) for symbol, colour in palette.items()}
    numbers = [str(number) for number in range(0, 21)]
    assert set(numbers) <= set(palette)
    faults = []
    pairs = {frozenset(pair): "the numbers" for pair in zip(numbers, numbers[1:])}
    for source in sorted((ROOT / "content/Languages").glob("*.yaml")):
        language = yaml.safe_load(source.read_text())
        pairs.update({pair: f"{source.stem}: {where}" for pair, where in neighbours(language).items()})
        shown = [str(number) for number in language["numbers"]]
        for index, first in enumerate(shown):
            for second in shown[index + 1:]:
                if apart(hues[first], hues[second]) < LEAST_HUE_AMONG_NUMBERS:
                    faults.append(f"{source.stem}: the numbers {first} and {second} are of nearly the same hue")
    for pair, where in sorted(pairs.items(), key=lambda item: sorted(item[0])):
        first, second = sorted(pair)
        if first not in hues or second not in hues:
            faults.append(f"{where}: {first} or {second} has no colour")
        elif apart(hues[first], hues[second]) < LEAST_HUE:
            faults.append(f"{where}: {first} and {second} are {apart(hues[first], hues[second]):.0f} degrees apart")
    assert faults == []


# The letters that the alphabet theme moves on to the next band, as its code has them (English and Spanish share
# one list). Their own colours once matched those bands.
NOT_ON_BAND = {
    "ru": {"Blue": "ЕЁМРТЪЮЯ", "Green": "ЗЙКНШ", "Yellow": "ИОЧЬ", "Pink": "ДСЦЭХ"},
    "en": {"Blue": "EMPTÇIRVWÑ", "Green": "KHNUÜ", "Yellow": "УİYßOGZ", "Pink": "CXDÖ"},
}


def test_every_letter_stands_out_from_its_band_in_the_alphabet_theme():
    """The theme lays its letters on bands of meadow whose colours take turns; a letter of its band's hue fades."""
    files = ROOT / "build/data/files/zelk-quorvane"
    palette = json.loads((files / "PaletteCache.json").read_text())
    theme = ROOT / "app/maps/content/Theme/Alphabet"
    order = re.findall(r"colorIsland: (\w+)", (theme / "Settings.asset.yaml").read_text())
    paint = {band: re.search(r"paint: \"(#[0-9a-f]{6})\"", (theme / f"Strip{band}.template.yaml").read_text())[1]
             for band in order}
    band_hues = {band: hue(dict(zip("rgb", (int(value[i:i + 2], 16) / 255 for i in (1, 3, 5)))))
                 for band, value in paint.items()}
    assert len(order) == 4
    faults = []
    for flow in sorted(files.glob("GameFlow/Themes/Alphabet/*_LearningFlow.json")):
        code = flow.name.partition("_")[0]
        skipped = NOT_ON_BAND.get(code, NOT_ON_BAND["en"])
        letters = [element["ElementName"] for level in json.loads(flow.read_text())["LearningLevels"]
                   for element in level["LearningElements"]]
        added = 0
        for index, letter in enumerate(letters):
            band = order[(index + added) % len(order)]
            if letter in skipped.get(band, ""):
                added += 1
                band = order[(index + added) % len(order)]
            difference = apart(hue(palette[letter]), band_hues[band])
            if difference < LEAST_HUE:
                faults.append(f"{code}: {letter} on the {band.lower()} band is {difference:.0f} degrees from it")
    assert faults == []


def test_the_hue_follows_the_colour_wheel():
    """The hue that the colours are held to: red, yellow, green and blue in their order, and near ones near."""
    red, yellow, green, blue = ({"r": r, "g": g, "b": b} for r, g, b in ((1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 0, 1)))
    assert [round(hue(colour)) for colour in (red, yellow, green, blue)] == [29, 110, 142, 264]
    assert apart(hue({"r": 1, "g": 0.47, "b": 0.75}), hue({"r": 0.88, "g": 0.38, "b": 0.88})) < LEAST_HUE
    assert apart(350, 10) == 20


def test_the_guides_word_is_written_in_its_letters_own_colours():
    """The parents' guide spells a word in colour, as the games draw its letters."""
    palette = json.loads((ROOT / "build/data/files/zelk-quorvane/PaletteCache.json").read_text())
    faults = []
    for source in sorted((ROOT / "content/Languages").glob("*.yaml")):
        word = yaml.safe_load(source.read_text())["terms"]["guide/reading/word"]
        spelt = re.findall(r"<color=#([0-9a-f]{6})>(.)</color>", word)
        assert spelt and "".join(letter for _, letter in spelt) == re.sub(r"<[^>]*>", "", word)
        for paint, letter in spelt:
            colour = palette[letter]
            own = "".join(f"{round(colour[k] * 255):02x}" for k in "rgb")
            if paint != own:
                faults.append(f"{source.stem}: {letter} is written #{paint} but drawn #{own}")
    assert faults == []
