"""Draws vertex-coloured meshes into pixels, for textures and previews."""

import io

import numpy as np
from PIL import Image, ImageDraw

from ..mesh import Mesh

_SAMPLE_OFFSET = np.array([0.50013, 0.50029])  # off the pixel's centre, so that no sample lies on an edge


class Canvas:
    """A picture of the world rectangle `view` (left, bottom, right, top), `size` pixels large."""

    def __init__(self, view, size: tuple[int, int], background=(0, 0, 0, 0), samples: int = 3):
        left, bottom, right, top = view
        self._size = size
        self._image = Image.new("RGBA", (size[0] * samples, size[1] * samples), background)
        self._corner = np.array([left, top])
        self._scale = np.array(self._image.size) / (right - left, bottom - top)

    def draw(self, mesh: Mesh) -> None:
        if not len(mesh.triangles):
            return
        corners = ((mesh.positions[:, :2] - self._corner) * self._scale)[mesh.triangles]
        shades = np.rint(np.clip(mesh.colors, 0, 1) * 255).astype(int)[mesh.triangles]
        changes = np.flatnonzero((shades[1:] != shades[:-1]).any(axis=(1, 2))) + 1
        for start, end in zip([0, *changes], [*changes, len(corners)]):
            if (shades[start] == shades[start, 0]).all():
                self._draw_flat(corners[start:end], tuple(shades[start, 0]))
            else:
                for triangle in corners[start:end]:
                    self._draw_shaded(triangle, shades[start])

    def image(self) -> Image.Image:
        return self._image.resize(self._size, Image.BOX)

    def _patch(self, corners: np.ndarray):
        """The corner and the size of the pixels that the points span, or None."""
        points = corners.reshape(-1, 2)
        low = np.maximum(np.floor(points.min(axis=0)), 0).astype(int)
        high = np.minimum(np.ceil(points.max(axis=0)) + 1, self._image.size).astype(int)
        return (tuple(low.tolist()), tuple((high - low).tolist())) if (high > low).all() else None

    def _draw_flat(self, corners: np.ndarray, color: tuple) -> None:
        if patch := self._patch(corners):
            layer = Image.new("RGBA", patch[1])
            pen = ImageDraw.Draw(layer)
            for triangle in (corners - patch[0]).reshape(-1, 6).tolist():
                pen.polygon(triangle, fill=color)
            self._image.alpha_composite(layer, patch[0])

    def _draw_shaded(self, corners: np.ndarray, shades: np.ndarray) -> None:
        patch, basis = self._patch(corners), np.vstack([corners.T, np.ones(3)])
        if not patch or abs(np.linalg.det(basis)) < 1e-6:
            return
        x, y = (np.arange(patch[1][axis]) + patch[0][axis] + _SAMPLE_OFFSET[axis] for axis in (0, 1))
        to_weights = np.linalg.inv(basis)
        inside = np.logical_and.reduce([a * x + c >= -b * y[:, None] for a, b, c in to_weights])
        pixels = np.empty((len(y), len(x), 4), np.uint8)
        for channel, (a, b, c) in enumerate(shades.T @ to_weights):
            plane = (a * x + c + 0.5).astype(np.float32) + (b * y).astype(np.float32)[:, None]
            pixels[..., channel] = np.clip(plane, 0, 255, out=plane)
        pixels[..., 3] *= inside
        self._image.alpha_composite(Image.fromarray(pixels), patch[0])


def png_of(image: Image.Image) -> bytes:
    data = io.BytesIO()
    image.save(data, "PNG")
    return data.getvalue()
