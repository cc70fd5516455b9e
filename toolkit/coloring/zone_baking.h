#pragma once

// The painting resolution of a template zone and the baking of its template at that resolution: a mask of four
// antialiased layers cut from the template's distance fields, and a picture of the layers in the zone's colours.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/base/math/color.h"
#include "engine/base/math/vector.h"
#include "toolkit/coloring/canvas_painter.h"
#include "toolkit/coloring/packed_painting.h"
#include "toolkit/imaging/pixmap.h"

namespace Engine {
class Material;
class Texture;
}  // namespace Engine

namespace Zelk::ToolKit::Coloring {

using ImageProcessing::Pixmap;
using LegacyDrawing::TileSet;

/// The four layer colours of a zone material: "_ColorR", "_ColorG", "_ColorB" and "_ColorA".
struct ZoneColours {
    Color32 r, g, b, a;
    static ZoneColours Of(const Material* material);
};

/// How the distance fields are cut: the change of a channel across one painting pixel, and the per-channel levels.
struct BakeCut {
    int e = 0;
    int g = 0;
    int levels[4] = {};
    /// For a picture of w × h painting pixels.
    static BakeCut For(Vector2 maskDFSize, int w, int h, Vector4 cutoffOffset);
    /// 0 up to the level, a ramp of about two pixels, then 255.
    int Ramp(int v, int level) const;
};

/// The mask and zone pixels of one resampled template pixel.
void BakePixel(Color32 source, const BakeCut& cut, float dashContourRatio, const ZoneColours& colours, bool dotted,
               Color32& mask, Color32& zone);

/// Every tile of a canvas of that size and tile size.
std::shared_ptr<TileSet> AllTilesOf(int w, int h, int tileSize);

/// The tiles of `AllTilesOf` for the mask's size, those allowed that may show some of the mask's area to paint, its
/// green: paint on any other is clipped away wholly, so it is not made.
std::shared_ptr<TileSet> TilesOverThePaintableArea(const Pixmap<Color32>& mask, int tileSize);

/// Bakes the template texture at `texSize` into the mask and zone pixmaps, the tiles that may be made and the two
/// textures. Nothing without the settings or the template.
void BakeTextures(std::string_view name, Int2D texSize, const Engine::Texture* derivTex, Vector2 maskDFSize,
                  const Material* zoneMaterial, std::shared_ptr<Pixmap<Color32>>& bakedMaskPixmap,
                  std::shared_ptr<TileSet>& allowedTiles, std::shared_ptr<Engine::Texture>& bakedMaskTexture,
                  std::shared_ptr<Engine::Texture>& bakedZoneTexture);

/// A bake made in two halves: what the settings, template and material give is copied in on the thread that runs the
/// scene, which also takes the room for the mask, the zone's picture and the painting (`For`); the pixels are then made
/// on any thread (`Make`), and the textures on the scene's thread again (`ToTextures`). The same pixels, textures and
/// tiles as `BakeTextures`.
struct BakedPixels {
    /// None without the settings or the template's pixels, which it shares rather than copies and never writes.
    static std::shared_ptr<BakedPixels> For(Int2D texSize, const Pixmap<Color32>& fields, Vector2 maskDFSize,
                                            const Material* zoneMaterial);
    void Make();
    void ToTextures(std::shared_ptr<Pixmap<Color32>>& bakedMaskPixmap, std::shared_ptr<TileSet>& allowedTiles,
                    std::shared_ptr<Engine::Texture>& bakedMaskTexture,
                    std::shared_ptr<Engine::Texture>& bakedZoneTexture,
                    std::shared_ptr<Engine::Texture>& canvasMaskTexture);

    Pixmap<Color32> fields;
    Int2D size;
    BakeCut cut;
    ZoneColours colours;
    float dashContourRatio = 0;
    bool dotted = true;
    int tileSize = 0;
    std::shared_ptr<Pixmap<Color32>> mask, zone;
    /// The mask's green, a byte a pixel, for `CanvasMaskShowing`.
    ImageProcessing::PixelArray<std::uint8_t> paintable;
    std::shared_ptr<TileSet> tiles;
    /// A blank painting of the same size, for a zone that opens with none.
    std::shared_ptr<Pixmap<Color32>> painting;
};

/// The mask's green, the area to paint, a byte a pixel, row after row: all that the canvas reads of the mask.
ImageProcessing::PixelArray<std::uint8_t> PaintableAreaOf(const Pixmap<Color32>& mask);
/// A texture of alpha alone of the mask's size whose alpha is `paintable`, held until the device takes it, filtered as
/// the settings ask and clamped: the canvas's mask, a quarter of the mask's size on the device.
std::shared_ptr<Engine::Texture> CanvasMaskShowing(const ImageProcessing::PixelArray<std::uint8_t>& paintable,
                                                   Int2D size);

/// Shows the pixmap's pixels as they are from now on, sharing them rather than copying them: the texture, no longer
/// readable, keeps them until the device holds them, and the pixmap is not written until then.
void ShowPixmap(Engine::Texture& texture, const Pixmap<Color32>& pixmap);
/// Shows the grid that `packed` keeps, laid out whole only as the device takes it: a texture not drawn meanwhile never
/// holds it whole.
void ShowPacked(Engine::Texture& texture, std::shared_ptr<const PackedPainting> packed);
/// A new texture of the pixmap's size that shows its pixels so.
std::shared_ptr<Engine::Texture> TextureShowing(const Pixmap<Color32>& pixmap);

/// A picture of few colours as a byte a pixel, each naming its colour in a palette of at most 256, every clear colour
/// one: a quarter of the picture on the device, drawn by "Unlit/IndexedTextureShader" as the picture itself is drawn.
struct IndexedPicture {
    Int2D size;
    std::vector<Color32> palette;
    ImageProcessing::PixelArray<std::uint8_t> indices;

    /// Names each pixel's colour in `indices`, which has room for them all: false once more than 256 show.
    bool Index(std::span<const Color32> pixels);
    /// A material of that shader that shows it, filtered bilinearly and clamped, its textures holding its bytes
    /// until the device takes them.
    std::shared_ptr<Engine::Material> Showing() const;
};

/// A new RGBA32 texture of the pixmap, filtered as the settings ask and clamped.
std::shared_ptr<Engine::Texture> MakeBakedTex(const Pixmap<Color32>& pixmap, bool mipmap, bool readable);
std::shared_ptr<Engine::Texture> MakeBakedTex(int w, int h, std::span<const std::uint8_t> bytes, bool mipmap,
                                              bool readable);

/// The painting size that a zone of that size on screen needs: (w, h, scaledW, scaledH).
struct RequiredSize {
    int w = 1, h = 1;
    float scaledW = 0, scaledH = 0;
    static RequiredSize Of(Vector2 screenWidthVector, Vector2 screenHeightVector, float spatialResolution);
};

/// The painting size for a required size and the settings' override d: the longer side gets d pixels.
Int2D PaintingSizeFor(const RequiredSize& required, int drawableResolutionOverride);

}  // namespace Zelk::ToolKit::Coloring
