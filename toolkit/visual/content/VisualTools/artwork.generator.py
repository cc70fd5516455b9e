"""Compressed vector artwork for the scene that shows the visual tools: a letter R with a dot, in two parts.

A part's triangles are written one to a span, which the format allows; its vertices are numbered in order of first use.
"""

import struct

import numpy as np
from shapely.geometry import Point

from baker import fonts, geometry

ACCURACY = 3  # fractional bits of each coordinate
EIGHTHS = 8  # the unit of a part's smallest x and y


def plan(plan):
    plan.job("visual tools artwork", bake_artwork)


def bake_artwork(out):
    letter = geometry.triangulate(fonts.text_area("R", 320)).centred()
    dot = geometry.triangulate(Point(150, 110).buffer(45))
    out.asset("VisualTools/Artwork.bytes", encode([(letter, 10), (dot, 0)]))


def encode(parts) -> bytes:
    data = bytearray([0x80, ACCURACY])
    data += struct.pack("<hh", sum(_used(mesh) for mesh, _ in parts), len(parts))
    for mesh, depth in parts:
        data += _part(mesh, depth)
    return bytes(data)


def _used(mesh) -> int:
    return len(np.unique(mesh.triangles))


def _part(mesh, depth: int) -> bytes:
    numbers: dict[int, int] = {}
    references = [numbers.setdefault(int(vertex), len(numbers)) for vertex in mesh.triangles.reshape(-1)]
    order = sorted(numbers, key=numbers.get)
    points = mesh.positions[order, :2]
    low = np.floor(points.min(axis=0) * EIGHTHS).astype(int)
    steps = np.round(points * 2**ACCURACY - low * (2**ACCURACY / EIGHTHS)).astype(int)
    widths = [max(int(steps[:, axis].max()).bit_length(), ACCURACY) for axis in (0, 1)]
    data = bytearray(struct.pack("<Bhhh", depth, len(order), *low))
    data += bytes(width - ACCURACY for width in widths)
    data += _pack(steps[:, 0], widths[0]) + _pack(steps[:, 1], widths[1])
    return bytes(data + _triangles(references))


def _triangles(references: list[int]) -> bytes:
    count = len(references) // 3
    differences = [b - a for a, b in zip(references[2:], references[3:])]
    least, most = (min(differences), max(differences)) if differences else (1, 1)
    if least > 1:
        raise ValueError("every vertex after the first three is reached from a smaller number")
    width = max((most - least).bit_length(), 1)
    leading = next((i for i, difference in enumerate(differences) if difference != 1), len(differences))
    all_new = leading == len(differences)
    data = bytearray(struct.pack("<hhB", count, len(differences), width | (32 if all_new else 0)))
    data += struct.pack("<h" if width > 8 else "<B", 1 - least)
    if not all_new:
        data += struct.pack("<h", leading)
        data += bytes((2 * count + 7) // 8)  # code 0: each triangle is a span of its own
        data += _pack([difference - least for difference in differences[leading:]], width)
    else:
        data += bytes((2 * count + 7) // 8)
    return bytes(data)


def _pack(values, width: int) -> bytes:
    packed = 0
    for index, value in enumerate(values):
        packed |= int(value) << (index * width)
    return packed.to_bytes((len(values) * width + 7) // 8, "little")
