#!/usr/bin/python3
"""Lays every letter's tracing strokes over its glyph on one contact sheet, to check them by eye.

    toolkit/visual/tools/stroke_sheet.py [-o FILE] [--data DIR] [SYMBOL...]

It reads the baked tracing assets (bake first), draws each glyph in grey at the size the strokes are written for, and
over it the band and the centre line of each stroke, numbered at its start, with an arrow at its end.
"""

import argparse
import json
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "tools/bake"))
from baker import fonts  # noqa: E402

CELL = 260  # pixels a letter
SCALE = CELL / 1800  # pixels a unit: a letter is 1000 high, with room for accents and descenders
CAP_HEIGHT = 1000  # units, from the baseline at -500
COLOURS = ["#e53935", "#1e88e5", "#43a047", "#fb8c00", "#8e24aa", "#00897b"]


def cubic(part, t):
    points = [part["startPoint"], part["startTangent"], part["endTangent"], part["endPoint"]]
    weights = [(1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t**3]
    return (sum(w * p["x"] for w, p in zip(weights, points)), sum(w * p["y"] for w, p in zip(weights, points)))


def polyline(curve):
    return [cubic(part, i / 24) for part in curve["parts"] for i in range(25)]


def glyph_scale():
    """Ems to units, so that a capital's height is the strokes' cap height."""
    top = fonts.text_area("H", 1).bounds[3]
    return CAP_HEIGHT / top


def draw_glyph(draw, symbol, origin):
    size = glyph_scale()
    area = fonts.text_area(symbol, size)
    left, bottom, right, top = area.bounds
    # The strokes are baked with the middle of their height at 0, and so the glyph is laid.
    shift, lift = -(left + right) / 2, -(bottom + top) / 2
    for polygon in getattr(area, "geoms", [area]):
        for ring, fill in [(polygon.exterior, "#d7d7d7")] + [(hole, "white") for hole in polygon.interiors]:
            draw.polygon([to_pixel(x + shift, y + lift, origin) for x, y in ring.coords], fill=fill)


def to_pixel(x, y, origin):
    return (origin[0] + CELL / 2 + x * SCALE, origin[1] + CELL / 2 - y * SCALE)


def draw_letter(draw, character, origin, label, font):
    for gx in range(-700, 701, 100):
        draw.line([to_pixel(gx, -700, origin), to_pixel(gx, 700, origin)], fill="#f0f0f0" if gx else "#c8c8ff")
    for gy in range(-700, 701, 100):
        draw.line([to_pixel(-700, gy, origin), to_pixel(700, gy, origin)], fill="#f0f0f0" if gy else "#c8c8ff")
    draw_glyph(draw, label, origin)
    width = max(1, round(character["width"] * SCALE))
    for index, curve in enumerate(character["curves"]):
        colour = COLOURS[index % len(COLOURS)]
        points = [to_pixel(x, y, origin) for x, y in polyline(curve)]
        band = Image.new("RGBA", draw.im.size)
        ImageDraw.Draw(band).line(points, fill=colour + "40", width=width, joint="curve")
        draw._image.alpha_composite(band)
        draw.line(points, fill=colour, width=2)
        (sx, sy), (ex, ey), (px, py) = points[0], points[-1], points[-4]
        draw.ellipse([sx - 5, sy - 5, sx + 5, sy + 5], fill=colour)
        draw.text((sx + 6, sy - 16), str(index + 1), fill=colour, font=font)
        dx, dy = ex - px, ey - py
        length = max((dx * dx + dy * dy) ** 0.5, 1e-6)
        dx, dy = dx / length * 10, dy / length * 10
        draw.polygon([(ex + dx, ey + dy), (ex - dy * 0.6, ey + dx * 0.6), (ex + dy * 0.6, ey - dx * 0.6)], fill=colour)
    draw.text((origin[0] + 4, origin[1] + 2), label, fill="black", font=font)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-o", default=str(ROOT / "build/strokes.png"))
    parser.add_argument("--data", default=str(ROOT / "build/data/assets"))
    parser.add_argument("symbols", nargs="*")
    arguments = parser.parse_args()
    folder = Path(arguments.data) / "Calligraphy/Letters"
    files = sorted(folder.glob("*.asset"), key=lambda file: ORDER.get(file.stem, (9, file.stem)))
    wanted = [file for file in files if not arguments.symbols or file.stem in arguments.symbols]
    if not wanted:
        sys.exit(f"no tracing assets in {folder}; bake first")
    columns = 10
    rows = (len(wanted) + columns - 1) // columns
    sheet = Image.new("RGBA", (columns * CELL, rows * CELL), "white")
    draw = ImageDraw.Draw(sheet)
    font = ImageFont.truetype(str(fonts.font_file("Andika-Bold")), 18)
    for index, file in enumerate(wanted):
        character = json.loads(file.read_text())["character"]
        draw_letter(draw, character, ((index % columns) * CELL, (index // columns) * CELL), file.stem, font)
    sheet.convert("RGB").save(arguments.o)
    print(arguments.o)


LATIN = "ABCDEFGHIJKLMNÑOPQRSTUVWXYZÁÉÍÓÚÜ"
CYRILLIC = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
ORDER = {symbol: (group, index) for group, text in enumerate([LATIN, CYRILLIC, "0123456789"]) for index, symbol in enumerate(text)}

if __name__ == "__main__":
    main()
