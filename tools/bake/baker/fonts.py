"""The installed fonts, and text as shapely areas."""

from functools import cache
from pathlib import Path

import numpy as np
from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont
from shapely import affinity
from shapely.ops import unary_union

from . import geometry
from .core.errors import BakeError, unknown

_FOLDER = Path("/usr/share/fonts/truetype")
FONTS = {
    "Andika-Bold": _FOLDER / "andika/Andika-Bold.ttf",
    "Andika-Regular": _FOLDER / "andika/Andika-Regular.ttf",
    "Quicksand-Bold": _FOLDER / "quicksand/Quicksand-Bold.ttf",
    "Quicksand-Medium": _FOLDER / "quicksand/Quicksand-Medium.ttf",
}
DEFAULT_FONT = "Andika-Bold"
_TOLERANCE = 0.001  # of an em


def font_file(name: str) -> Path:
    if name not in FONTS:
        raise unknown("font", name, FONTS)
    if not FONTS[name].is_file():
        raise BakeError(f"the font {name} is not installed; run scripts/setup")
    return FONTS[name]


def text_area(text: str, size: float, font: str = DEFAULT_FONT, spacing: float = 0.0, anchor: float = 0.0):
    """One line of text with an em of `size`, y up and its baseline at y 0.

    `spacing` is added between characters. `anchor` is the share of the line that lies left of x 0.
    """
    pen_x, areas = 0.0, []
    for character in text:
        area, advance = _glyph(font, character)
        if not area.is_empty:
            areas.append(affinity.affine_transform(area, (size, 0, 0, size, pen_x, 0)))
        pen_x += advance * size + spacing
    line = geometry.only_area(unary_union(areas))
    return line if line.is_empty else affinity.translate(line, -anchor * (pen_x - spacing))


@cache
def _open(font: str):
    face = TTFont(font_file(font), lazy=True)
    return face.getGlyphSet(), face.getBestCmap(), face["head"].unitsPerEm


@cache
def _glyph(font: str, character: str):
    """A character's area and advance, in ems."""
    glyphs, names, units = _open(font)
    if ord(character) not in names:
        raise BakeError(f"the font {font} has no '{character}'")
    glyph = glyphs[names[ord(character)]]
    pen = _RingPen(glyphs, _TOLERANCE * units)
    glyph.draw(pen)
    return geometry.fill_rings([np.array(ring) / units for ring in pen.rings]), glyph.width / units


class _RingPen(BasePen):
    def __init__(self, glyphs, tolerance: float):
        super().__init__(glyphs)
        self._tolerance = tolerance
        self.rings: list[list] = []

    def _moveTo(self, point):
        self.rings.append([point])

    def _lineTo(self, point):
        self.rings[-1].append(point)

    def _curveToOne(self, *controls):
        self.rings[-1].extend(geometry.bezier([self.rings[-1][-1], *controls], self._tolerance))
