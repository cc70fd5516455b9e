/*
 * Turns a zone's template, whose channels are distance fields, into an antialiased mask and a
 * coloured picture, and finds which canvas tiles can show paint at all. Both ways of baking,
 * BakeTextures in one go and BakedPixels in stages, resample the template to the painting's size,
 * derive a cut from the settings and run the same per-pixel step over bands of rows. In the staged
 * way For, Make and ToTextures must each run once and in that order, since each uses up what the
 * one before left. The remaining functions wrap pixels as textures, pack pictures of few colours
 * into a palette, and work out the painting's size.
 */
#include "toolkit/coloring/zone_baking.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/imaging/pixmap_texture.h"
#include "toolkit/imaging/resampling.h"
#include "toolkit/scenario/older/runtime_assets.h"

namespace Zelk::ToolKit::Coloring {
namespace {

namespace RuntimeAssets = Modules::ToolKit::Scenario::RuntimeAssets;

Color32 Bytes(Color c) { return Color32(c); }

/// (w·Y + (255 − w)·X + 255) >> 8 on every channel.
Color32 Lerp(Color32 x, Color32 y, int w) {
    // Adding 255 makes both ends exact with a shift in place of a division: w = 0 returns a and w
    // = 255 returns b for every byte. Halfway, w = 128 between 0 and 255 gives (32640 + 255) >> 8
    // = 128.
    const auto mix = [w](int a, int b) { return static_cast<std::uint8_t>((w * b + (255 - w) * a + 255) >> 8); };
    return Color32(mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a));
}

}  // namespace

ZoneColours ZoneColours::Of(const Material* material) {
    if (!material) return {};
    return {Bytes(material->GetColor("_ColorR")), Bytes(material->GetColor("_ColorG")),
            Bytes(material->GetColor("_ColorB")), Bytes(material->GetColor("_ColorA"))};
}

BakeCut BakeCut::For(Vector2 maskDFSize, int w, int h, Vector4 cutoffOffset) {
    BakeCut cut;
    const float s =
        Vector2(maskDFSize.x / static_cast<float>(w) / 255, maskDFSize.y / static_cast<float>(h) / 255).Magnitude();
    // The slope spreads the ramp over about two pixels: s = 0.098 gives 1 / 0.196, rounded to 5. A
    // zero s has no slope to take, and 255 makes the cut a hard step.
    cut.e = s > 0 ? static_cast<int>(std::nearbyint(1 / (2 * s))) : 255;
    // The number of field values above the level that lie on the ramp: e = 5 gives 50, e = 255
    // gives 0. The max keeps the division valid when a very steep field rounds e to 0.
    cut.g = 255 / std::max(cut.e, 1) - 1;
    const float offsets[4] = {cutoffOffset.x, cutoffOffset.y, cutoffOffset.z, cutoffOffset.w};
    // The cut sits at the middle of the range, moved by the offset counted in painting pixels:
    // with s = 0.098, offset 0 gives 127 and offset 1 gives 102.
    for (int c = 0; c < 4; ++c) cut.levels[c] = static_cast<int>((0.5f - s * offsets[c]) * 255);
    return cut;
}

// With level 127, e = 5 and g = 50, a value of 127 gives 0, 128 gives 5, 177 gives 250 and 178
// gives 255.
int BakeCut::Ramp(int v, int level) const {
    if (v <= level) return 0;
    if (v <= level + g) return std::min(255, (v - level) * e);
    return 255;
}

void BakePixel(Color32 p, const BakeCut& cut, float dashContourRatio, const ZoneColours& c, bool dotted, Color32& mask,
               Color32& zone) {
    // The fourth layer is cut from a blend of the alpha and blue fields: a ratio of 0 takes alpha
    // alone, 1 takes blue alone, and 0.25 between alpha 100 and blue 200 gives 125.
    const int n = static_cast<int>(static_cast<float>(p.a) + dashContourRatio * static_cast<float>(p.b - p.a));
    mask = Color32(static_cast<std::uint8_t>(cut.Ramp(p.r, cut.levels[0])),
                   static_cast<std::uint8_t>(cut.Ramp(p.g, cut.levels[1])),
                   static_cast<std::uint8_t>(cut.Ramp(p.b, cut.levels[2])),
                   static_cast<std::uint8_t>(cut.Ramp(n, cut.levels[3])));
    // A layer whose colour is fully clear gets no weight in the zone's picture, but it stays in
    // the mask, which is already written.
    const int wR = c.r.a ? mask.r : 0;
    const int wG = c.g.a ? mask.g : 0;
    const int wB = c.b.a ? mask.b : 0;
    const int wA = c.a.a ? mask.a : 0;
    // The mask is complete at this point; only the zone's picture is left clear.
    if (!dotted) {
        zone = Color32(0, 0, 0, 0);
        return;
    }
    // The ground under the blue and alpha layers is whichever of red and green covers more, red on
    // a tie.
    const Color32 u = wR >= wG ? c.r : c.g;
    if (wA == 255) {
        zone = Color32(c.a.r, c.a.g, c.a.b, 255);
    } else if (wA > 0) {
        // Blue, carrying its own coverage as alpha, is mixed towards the top colour, and the mix
        // is then laid over the ground by its resulting alpha. With wB = 0, wA = 128 and an opaque
        // top colour that alpha is 128, so the ground shows through by about half.
        const Color32 t = Lerp(Color32(c.b.r, c.b.g, c.b.b, static_cast<std::uint8_t>(wB)), c.a, wA);
        zone = t.a == 255 ? t : Lerp(u, t, t.a);
    } else if (wB == 255) {
        zone = Color32(c.b.r, c.b.g, c.b.b, 255);
    } else if (wB > 0) {
        zone = Lerp(u, c.b, wB);
    } else if (wR != 0) {
        // Red is taken with its own alpha, not scaled by its coverage, unlike green below.
        zone = c.r;
    } else {
        // Green's alpha is scaled by its coverage: an opaque green at wG = 128 gets 128. With no
        // coverage the alpha is 0 but the green stays in the colour channels.
        zone = Color32(c.g.r, c.g.g, c.g.b, static_cast<std::uint8_t>((wG * c.g.a + 255) >> 8));
    }
}

std::shared_ptr<TileSet> AllTilesOf(int w, int h, int tileSize) {
    auto tiles = std::make_shared<TileSet>();
    // Neighbouring tiles share a row or column of pixels, so they start tileSize − 1 apart. For w
    // = 100 and tiles of 33 the step is 32, and 101 / 32 + 1 = 4 tiles start at 0, 32, 64 and 96.
    // The max avoids a zero step.
    const int step = std::max(1, tileSize - 1);
    for (int y = 0; y < (h + 1) / step + 1; ++y) {
        for (int x = 0; x < (w + 1) / step + 1; ++x) (*tiles)[Int2D(x, y)] = true;
    }
    return tiles;
}

namespace {

/// Where a zone's canvas lies over its painting: canvas pixel c over painting pixel c − 1, as the zone places it.
constexpr int kCanvasOffset = 1;

/// The tiles of `AllTilesOf`, each allowed only where the area to paint, `paintable(x, y)` of a `w` × `h` painting,
/// has some pixel that the tile's drawing can sample: elsewhere the mask clips all of its paint away, and it is
/// neither shown nor measured. Tile (tx, ty) starts at canvas (tx·(S−1), ty·(S−1)), and canvas pixel c lies over
/// painting pixel c − 1; the mask's picture is clamped at its edges, and a pixel more on each side
/// covers the sampling at the rim of the tile's quad.
template <class Paintable>
std::shared_ptr<TileSet> TilesOverThePaintableArea(int w, int h, int tileSize, Paintable&& paintable) {
    auto tiles = AllTilesOf(w, h, tileSize);
    const int step = std::max(1, tileSize - 1);
    const auto span = [step](int t, int n) {
        // For step 32, tile 1 covers canvas pixels 32 to 64, which are painting pixels 31 to 63,
        // and the margin widens that to 30 to 64. In a painting 100 wide, tile 3 gives 94 to 128,
        // clamped to 99.
        const int from = t * step - kCanvasOffset - 1;
        return std::pair(std::clamp(from, 0, n - 1), std::clamp(from + step + 2, 0, n - 1));
    };
    for (auto& [key, allowed] : *tiles) {
        const auto [x0, x1] = span(key.X, w);
        const auto [y0, y1] = span(key.Y, h);
        // Tiles without paintable pixels stay in the set with the value false; they are not
        // removed. The search ends at the first paintable pixel.
        allowed = false;
        for (int y = y0; y <= y1 && !allowed; ++y) {
            for (int x = x0; x <= x1 && !allowed; ++x) allowed = paintable(x, y) != 0;
        }
    }
    return tiles;
}

}  // namespace

std::shared_ptr<TileSet> TilesOverThePaintableArea(const Pixmap<Color32>& mask, int tileSize) {
    const Color32* pixels = mask.Pixels().data();
    const int w = mask.Width();
    return TilesOverThePaintableArea(w, mask.Height(), tileSize, [&](int x, int y) { return pixels[x + y * w].g; });
}

void ShowPixmap(Engine::Texture& texture, const Pixmap<Color32>& pixmap) {
    // The second argument shares the pixmap's pixels and keeps them alive for the span, so the
    // pixmap itself may go away first.
    texture.ShowHeldPixels(std::span<const Color32>(pixmap.Pixels().data(), static_cast<std::size_t>(pixmap.Count())),
                           std::make_shared<ImageProcessing::PixelArray<Color32>>(pixmap.Pixels()));
}

void ShowPacked(Engine::Texture& texture, std::shared_ptr<const PackedPainting> packed) {
    // Worked out here from the runs, before packed moves into the callback, so that the texture
    // knows whether it is opaque without unpacking anything.
    const bool opaque =
        std::ranges::all_of(packed->runs, [](const PackedPainting::Run& run) { return run.colour.a == 255; });
    texture.ShowPixelsMadeWhenDrawn(
        [packed = std::move(packed)]() -> Engine::Texture::HeldPixels {
            std::shared_ptr<const Pixmap<Color32>> whole = packed->Unpacked();
            // The span points at the pixels, not at the pointer, so it stays valid when whole is
            // moved out beside it as the owner.
            const std::span<const Color32> pixels(whole->Pixels().data(), static_cast<std::size_t>(whole->Count()));
            return {pixels, std::move(whole)};
        },
        opaque);
}

std::shared_ptr<Engine::Texture> TextureShowing(const Pixmap<Color32>& pixmap) {
    return std::make_shared<Texture>(
        pixmap.Width(), pixmap.Height(),
        std::span<const Color32>(pixmap.Pixels().data(), static_cast<std::size_t>(pixmap.Count())),
        std::make_shared<ImageProcessing::PixelArray<Color32>>(pixmap.Pixels()));
}

bool IndexedPicture::Index(std::span<const Color32> pixels) {
    // Open addressing over twice the most colours: a slot holds its colour's index plus one.
    constexpr std::size_t kSlots = 512;
    // At most 256 of the 512 slots are ever filled, so a probe always reaches its key or an empty
    // slot and ends.
    std::array<std::uint32_t, kSlots> keys{};
    std::array<std::uint16_t, kSlots> slots{};
    const auto keyOf = [](Color32 c) {
        // All colours of zero alpha share key 0 and so one palette entry. No other colour can have
        // that key, as its alpha fills the top byte.
        return c.a == 0 ? 0u
                        : static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
                              static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(c.a) << 24;
    };
    palette.clear();
    std::uint8_t* out = indices.data();
    // No pixel can have key 1, since a key is either 0 or at least 1 << 24; the first pixel is
    // therefore always looked up. After that, a run of one colour skips the table.
    std::uint32_t lastKey = 1;
    std::uint8_t last = 0;
    for (const Color32 pixel : pixels) {
        const std::uint32_t key = keyOf(pixel);
        if (key != lastKey) {
            // The product wraps at 32 bits, and the shift keeps its top nine, a slot from 0 to
            // 511.
            std::size_t slot = (key * 2654435761u) >> 23;
            while (slots[slot] != 0 && keys[slot] != key) slot = (slot + 1) % kSlots;
            if (slots[slot] == 0) {
                // The 257th colour ends the attempt with the indices only partly written, so
                // neither they nor the palette may be used after a false result.
                if (palette.size() == 256) return false;
                palette.push_back(key == 0 ? Color32(0, 0, 0, 0) : pixel);
                keys[slot] = key;
                // The size after the push is the index plus one, which leaves 0 to mean an empty
                // slot; at 256 it no longer fits a byte, hence the wider type.
                slots[slot] = static_cast<std::uint16_t>(palette.size());
            }
            lastKey = key;
            last = static_cast<std::uint8_t>(slots[slot] - 1);
        }
        *out++ = last;
    }
    return true;
}

std::shared_ptr<Material> IndexedPicture::Showing() const {
    auto names = std::make_shared<Texture>(size.X, size.Y, indices.Span(),
                                           std::make_shared<ImageProcessing::PixelArray<std::uint8_t>>(indices));
    // The texels are palette indices, which must not be blended: halfway between entries 2 and 6
    // would name the unrelated entry 4.
    names->filterMode = FilterMode::Point;
    names->wrapMode = TextureWrapMode::Clamp;
    // One row with a texel for each colour, so Index must have succeeded on at least one pixel
    // before this is called.
    auto colours = std::make_shared<Texture>(static_cast<int>(palette.size()), 1, palette);
    colours->filterMode = FilterMode::Point;
    colours->wrapMode = TextureWrapMode::Clamp;
    colours->Apply(true);
    RuntimeAssets::MarkGC(names.get());
    RuntimeAssets::MarkGC(colours.get());
    auto material = Material::Create("Unlit/IndexedTextureShader");
    material->SetMainTexture(std::move(names));
    material->SetTexture(PropertyId("_Palette"), std::move(colours));
    return material;
}

ImageProcessing::PixelArray<std::uint8_t> PaintableAreaOf(const Pixmap<Color32>& mask) {
    // The array starts with unspecified contents; the transform writes every element, as both have
    // mask.Count() of them.
    auto paintable = ImageProcessing::PixelArray<std::uint8_t>::Unwritten(mask.Count());
    std::ranges::transform(mask.Pixels().Span(), paintable.begin(), [](Color32 c) { return c.g; });
    return paintable;
}

std::shared_ptr<Engine::Texture> CanvasMaskShowing(const ImageProcessing::PixelArray<std::uint8_t>& paintable,
                                                   Int2D size) {
    // The array must hold exactly size.X × size.Y bytes, row after row; the shared copy keeps them
    // alive for the span.
    auto texture = std::make_shared<Texture>(size.X, size.Y, paintable.Span(),
                                             std::make_shared<ImageProcessing::PixelArray<std::uint8_t>>(paintable));
    RuntimeAssets::MarkGC(texture.get());
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    texture->filterMode = settings ? settings->PaintingFilterMode : FilterMode::Bilinear;
    texture->wrapMode = TextureWrapMode::Clamp;
    return texture;
}

std::shared_ptr<Engine::Texture> MakeBakedTex(const Pixmap<Color32>& pixmap, bool mipmap, bool) {
    auto texture = ImageProcessing::PixmapTextureExtensions::ToTexture(pixmap, mipmap);
    RuntimeAssets::MarkGC(texture.get());
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    texture->filterMode = settings ? settings->PaintingFilterMode : FilterMode::Bilinear;
    texture->wrapMode = TextureWrapMode::Clamp;
    return texture;
}

namespace {

/// A new RGBA32 texture, filtered as the settings ask and clamped, to be written.
std::shared_ptr<Engine::Texture> BlankBakedTex(int w, int h, bool mipmap) {
    auto texture = std::make_shared<Texture>(w, h, TextureFormat::RGBA32, mipmap);
    RuntimeAssets::MarkGC(texture.get());
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    texture->filterMode = settings ? settings->PaintingFilterMode : FilterMode::Bilinear;
    texture->wrapMode = TextureWrapMode::Clamp;
    return texture;
}

}  // namespace

std::shared_ptr<Engine::Texture> MakeBakedTex(int w, int h, std::span<const std::uint8_t> bytes, bool mipmap,
                                              bool readable) {
    auto texture = BlankBakedTex(w, h, mipmap);
    texture->LoadRawData(bytes);
    // Apply is told whether to give up the processor's copy, the opposite of readable.
    texture->Apply(!readable);
    return texture;
}

namespace {

// Only this many rows of the zone's picture are held at a time: at a width of 1000 that is 64,000
// pixels, whatever the height.
constexpr int kBandRows = 64;

/// Bakes the template resampled to the mask's size into the mask, and hands the zone's pixels on a band of rows at a
/// time: `band(y0, rows, pixels)`.
template <class Band>
void BakeBands(const Pixmap<Color32>& source, const BakeCut& cut, float dashContourRatio, const ZoneColours& colours,
               bool dotted, Pixmap<Color32>& mask, Band&& band) {
    const int w = mask.Width();
    const int h = mask.Height();
    // Source and mask are walked with the same index, so the source must already have the mask's
    // size.
    const Color32* from = source.Pixels().data();
    Color32* toMask = mask.Pixels().data();
    // One buffer serves all the bands, so the callback has to copy what it needs before it
    // returns.
    std::vector<Color32> zone(static_cast<std::size_t>(w) * std::min(h, kBandRows));
    for (int y0 = 0; y0 < h; y0 += kBandRows) {
        // The last band may be shorter: a height of 150 is baked as 64, 64 and 22 rows.
        const int rows = std::min(kBandRows, h - y0);
        for (int i = y0 * w, j = 0; j < rows * w; ++i, ++j) {
            BakePixel(from[i], cut, dashContourRatio, colours, dotted, toMask[i], zone[static_cast<std::size_t>(j)]);
        }
        // The mask's rows of this band are finished by now, and BakedPixels::Make reads them
        // inside its callback.
        band(y0, rows, std::span<const Color32>(zone).first(static_cast<std::size_t>(rows) * w));
    }
}

}  // namespace

void BakeTextures(std::string_view, Int2D texSize, const Engine::Texture* derivTex, Vector2 maskDFSize,
                  const Material* zoneMaterial, std::shared_ptr<Pixmap<Color32>>& bakedMaskPixmap,
                  std::shared_ptr<TileSet>& allowedTiles, std::shared_ptr<Engine::Texture>& bakedMaskTexture,
                  std::shared_ptr<Engine::Texture>& bakedZoneTexture) {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    // The four outputs are left as they were.
    if (!settings || !derivTex) return;
    if (!zoneMaterial) zoneMaterial = settings->DrawingZoneMaterial.get();
    const ZoneColours colours = ZoneColours::Of(zoneMaterial);
    // A side of zero or less becomes one pixel, which also keeps the divisions in BakeCut::For
    // valid.
    const int w = std::max(1, texSize.X);
    const int h = std::max(1, texSize.Y);
    auto mask = std::make_shared<Pixmap<Color32>>(w, h);
    bakedMaskPixmap = mask;
    // The zone's picture goes into its texture a band of rows at a time, and the resampled template goes before the
    // mask's texture is made: a bake holds three pictures of the painting's size at once, not five.
    auto zone = BlankBakedTex(w, h, false);
    {
        const Pixmap<Color32> source =
            ImageProcessing::PixmapResampling::Resampled(Pixmap<Color32>(*derivTex), w, h, false);
        const BakeCut cut = BakeCut::For(maskDFSize, w, h, settings->BakeCutoffLevelOffset);
        BakeBands(
            source, cut, settings->DashContourRatio, colours, ContourDrawable::BakeDottedLine, *mask,
            [&](int y0, int rows, std::span<const Color32> pixels) { zone->SetPixels({0, y0, w, rows}, pixels); });
    }
    zone->Apply();
    // Reads the finished mask, so it has to follow the bake.
    allowedTiles = TilesOverThePaintableArea(*mask, settings->TileSize);
    bakedMaskTexture = MakeBakedTex(*mask, false, false);
    bakedZoneTexture = std::move(zone);
    // Both are only drawn from now on; what the processor reads of the mask, it reads from its pixmap.
    bakedMaskTexture->Apply(true);
    bakedZoneTexture->Apply(true);
}

std::shared_ptr<BakedPixels> BakedPixels::For(Int2D texSize, const Pixmap<Color32>& fields, Vector2 maskDFSize,
                                              const Material* zoneMaterial) {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!settings || fields.Count() == 0) return nullptr;
    if (!zoneMaterial) zoneMaterial = settings->DrawingZoneMaterial.get();
    auto baked = std::make_shared<BakedPixels>();
    baked->fields = fields;
    baked->size = Int2D(std::max(1, texSize.X), std::max(1, texSize.Y));
    baked->cut = BakeCut::For(maskDFSize, baked->size.X, baked->size.Y, settings->BakeCutoffLevelOffset);
    baked->colours = ZoneColours::Of(zoneMaterial);
    // This and the other settings are copied by value, so that Make need not touch the settings
    // object from another thread.
    baked->dashContourRatio = settings->DashContourRatio;
    baked->dotted = ContourDrawable::BakeDottedLine;
    baked->tileSize = settings->TileSize;
    // What the zone keeps of the bake is taken from this thread's heap, as the rest of what the scene holds is, and
    // only written on the workers: a worker's heap would keep the room it took for as long as the scene runs.
    const auto unwritten = [&] {
        using ImageProcessing::PixelArray;
        return std::make_shared<Pixmap<Color32>>(PixelArray<Color32>::Unwritten(baked->size.X * baked->size.Y),
                                                 baked->size);
    };
    // The contents of these pictures are unspecified until Make has written every pixel.
    baked->mask = unwritten();
    baked->zone = unwritten();
    baked->painting = unwritten();
    baked->paintable = ImageProcessing::PixelArray<std::uint8_t>::Unwritten(baked->size.X * baked->size.Y);
    return baked;
}

void BakedPixels::Make() {
    const int w = size.X;
    {
        const Pixmap<Color32> source = ImageProcessing::PixmapResampling::Resampled(fields, w, size.Y, false);
        // The template is let go as soon as its resampled copy exists, so Make cannot be run a
        // second time on the same object.
        fields = Pixmap<Color32>();
        Color32* to = zone->Pixels().data();
        const Color32* masked = mask->Pixels().data();
        BakeBands(source, cut, dashContourRatio, colours, dotted, *mask,
                  [&](int y0, int, std::span<const Color32> pixels) {
                      // Widened before multiplying, so the offset is computed in the pointer's own
                      // range.
                      const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y0) * w;
                      std::ranges::copy(pixels, to + at);
                      // The mask's green is gathered while its band is fresh, which saves another
                      // pass over the whole mask.
                      std::transform(masked + at, masked + at + std::ssize(pixels), paintable.begin() + at,
                                     [](Color32 c) { return c.g; });
                  });
    }
    const std::uint8_t* green = paintable.data();
    tiles = TilesOverThePaintableArea(w, size.Y, tileSize, [&](int x, int y) { return green[x + y * w]; });
    // Blank means white at zero alpha, not black; the picture was left unwritten by For, so it has
    // to be filled.
    painting->Fill(Color32(255, 255, 255, 0));
}

void BakedPixels::ToTextures(std::shared_ptr<Pixmap<Color32>>& bakedMaskPixmap, std::shared_ptr<TileSet>& allowedTiles,
                             std::shared_ptr<Engine::Texture>& bakedMaskTexture,
                             std::shared_ptr<Engine::Texture>& bakedZoneTexture,
                             std::shared_ptr<Engine::Texture>& canvasMaskTexture) {
    // The textures show the pixels made for them as they are, as `BakeTextures` writes them.
    const auto texture = [](std::shared_ptr<Texture> made) {
        RuntimeAssets::MarkGC(made.get());
        const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
        made->filterMode = settings ? settings->PaintingFilterMode : FilterMode::Bilinear;
        made->wrapMode = TextureWrapMode::Clamp;
        made->Apply(true);
        return made;
    };
    // The exchange empties the member, and the pixmap goes at the end of this statement; the
    // texture keeps the pixels for itself.
    bakedZoneTexture = texture(TextureShowing(*std::exchange(zone, nullptr)));
    // The mask is only borrowed here, because the caller receives the same pixmap below. The two
    // share pixels, so it must not be written until the device has taken them.
    bakedMaskTexture = texture(TextureShowing(*mask));
    canvasMaskTexture = CanvasMaskShowing(std::exchange(paintable, {}), size);
    bakedMaskPixmap = std::move(mask);
    // The object is spent after this, except for painting, which is left for whoever holds it.
    allowedTiles = std::move(tiles);
}

RequiredSize RequiredSize::Of(Vector2 widthOnScreen, Vector2 heightOnScreen, float spatialResolution) {
    RequiredSize size;
    // The length of the side's vector on screen over the resolution, which must be above zero:
    // (300, 400) at a resolution of 2 gives 500 / 2 = 250. The unrounded values are kept because
    // PaintingSizeFor takes its ratios from them.
    size.scaledW = widthOnScreen.Magnitude() / spatialResolution;
    size.scaledH = heightOnScreen.Magnitude() / spatialResolution;
    size.w = std::max(1, static_cast<int>(std::nearbyint(size.scaledW)));
    size.h = std::max(1, static_cast<int>(std::nearbyint(size.scaledH)));
    return size;
}

Int2D PaintingSizeFor(const RequiredSize& r, int d) {
    // An override below 1 means none, and the size on screen is used as it is.
    if (d < 1) return Int2D(r.w, r.h);
    // For 250 × 500 and d = 1024 the ratios are 0.5 and 1, giving 512 × 1024. A zero side opposite
    // gives a ratio of 1, which avoids dividing by it.
    const float ratioW = r.scaledH > 0 ? std::min(1.f, r.scaledW / r.scaledH) : 1.f;
    const float ratioH = r.scaledW > 0 ? std::min(1.f, r.scaledH / r.scaledW) : 1.f;
    // The casts truncate, so a very thin zone can get a side of 0 here; the bakes raise it to 1.
    return Int2D(static_cast<int>(ratioW * static_cast<float>(d)), static_cast<int>(ratioH * static_cast<float>(d)));
}

}  // namespace Zelk::ToolKit::Coloring
