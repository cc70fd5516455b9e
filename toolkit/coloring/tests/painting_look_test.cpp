#include <gmock/gmock.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include "engine/base/sanitizers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/thread_pool.h"
#include "engine/render/gpu/device.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/rendering.h"
#include "engine/render/tests/support/pixel_test.h"
#include "engine/render/texture.h"
#include "engine/testing/heap_in_use.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/module.h"
#include "toolkit/coloring/painting.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/coloring/zone_baking.h"

namespace Zelk::ToolKit::Coloring {
namespace {

using Engine::HeapInUse;

/// A zone of 200 units in the middle of a sky-blue screen, one screen pixel a unit, painted at one pixel a unit: a
/// white square with a blue square in it, whose edge the template takes as a contour.
struct PaintingLookTest : Engine::PixelTest {
    Ref<ContourAnalyzisSettings> settings;

    PaintingLookTest() : PixelTest(300, 300) {
        RegisterTypes();
        camera->backgroundColor = Color(0.5f, 0.7f, 0.9f, 1);
        settings = SceneObject::Create("Settings")->AddComponent<ContourAnalyzisSettings>();
        settings->ZoneFadeDuration = 0.1f;
        settings->MarkerColor = Color32(230, 120, 20, 255);
        settings->DrawableResolutionOverride = 200;
        ContourDrawable::TemporarySaves_Clear();
    }

    static Ref<ContourDrawable> Zone() {
        const Ref<SceneObject> object = SceneObject::Create("BODY");
        object->AddComponent<MeshRenderer>()->mesh = Mesh::Quad(Rect(-100, -100, 200, 200));
        const auto spot = Mesh::Quad(Rect(-40, -40, 80, 80));
        spot->SetColors(std::vector<Color32>(spot->Vertices().size(), Color32(40, 30, 160, 255)));
        SceneObject::Create("SPOT", object->transform)->AddComponent<MeshRenderer>()->mesh = spot;
        const Ref<ContourDrawable> zone = object->AddComponent<ContourDrawable>();
        zone->deriv_info.SrcPath = "fox/BODY";
        Step();
        return zone;
    }

    /// A zone painted all over and left, its fade-out ended.
    Ref<ContourDrawable> PaintedAndLeft() {
        const Ref<ContourDrawable> zone = Zone();
        zone->SetDrawingEnabled(true);
        StepSeconds(0.3f);
        zone->AutoWin();
        Step(2);
        zone->SetDrawingEnabled(false);
        EXPECT_TRUE(StepUntil([&] { return !zone->IsLiving(); }, 1));
        return zone;
    }

    std::vector<Color32> Picture() {
        Shoot();
        return Rendering::CaptureScreen()->Pixels();
    }
};

int Difference(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// A zone bakes its template on the workers as it opens: it shows its template meanwhile, and then fades in, takes its
// bake and looks frame by frame as a zone that took its bake at once; the bake is the one made all in one go.
TEST_F(PaintingLookTest, AZoneOpensAFewFramesLaterWithTheBakeItWouldHaveMadeAtOnce) {
    const auto fadeIn = [&](bool atOnce) {
        const Ref<ContourDrawable> zone = Zone();
        const std::vector<Color32> shown = Picture();
        zone->SetDrawingEnabled(true);
        EXPECT_TRUE(zone->Opening());
        if (atOnce) {
            zone->BakedMaskTexture();
            EXPECT_FALSE(zone->Opening()) << "the bake asked for is taken over at once";
        } else {
            for (int i = 1; i < ContourDrawable::OpeningFrames; ++i) {
                EXPECT_EQ(Picture(), shown) << "frame " << i << " of the opening shows the template";
                EXPECT_TRUE(zone->Opening());
                EXPECT_FALSE(zone->IsLiving());
                EXPECT_EQ(zone->FadeAlpha, 0);
            }
        }
        std::vector<std::vector<Color32>> pictures;
        for (int i = 0; i < 4; ++i) pictures.push_back(Picture());
        EXPECT_FALSE(zone->Opening());
        EXPECT_GT(zone->FadeAlpha, 0);

        std::shared_ptr<Pixmap<Color32>> mask;
        std::shared_ptr<TileSet> tiles;
        std::shared_ptr<Texture> maskTexture, zoneTexture;
        ContourDrawable::BakeTextures("BODY", zone->PaintingTextureSize(), zone->TemplateTexture().get(),
                                      zone->deriv_info.MaskDFSize, zone->ZoneMaterial().get(), mask, tiles, maskTexture,
                                      zoneTexture);
        EXPECT_TRUE(std::ranges::equal(zone->MaskPixmap()->Pixels(), mask->Pixels()));
        EXPECT_EQ(*zone->AllowedTiles, *tiles);
        // The pictures as they are drawn: premultiplied.
        const auto same = [](Texture& made, Texture& expected) {
            const RectInt all{0, 0, expected.Width(), expected.Height()};
            return made.Width() == expected.Width() && made.Height() == expected.Height() &&
                   made.DeviceImage(true).Read(all) == expected.DeviceImage(true).Read(all);
        };
        EXPECT_TRUE(same(*zone->BakedMaskTexture(), *maskTexture));
        EXPECT_TRUE(same(*zone->BakedZoneTexture(), *zoneTexture));
        EXPECT_TRUE(std::ranges::all_of(zone->PaintingPixmap()->Pixels(),
                                        [](Color32 c) { return c == Color32(255, 255, 255, 0); }));
        Destroy(zone->sceneObject);
        Step();
        return pictures;
    };
    const auto atOnce = fadeIn(true);
    const auto opened = fadeIn(false);
    for (std::size_t i = 0; i < atOnce.size(); ++i) {
        EXPECT_TRUE(atOnce[i] == opened[i]) << "frame " << i << " of the fade";
    }
    EXPECT_NE(atOnce.front(), atOnce.back()) << "the zone fades in over these frames";
}

// An opened zone's mask and painting textures show the pixels of the mask and the painting that the zone keeps, with
// no copy of them: until drawn, the opening holds three pictures of the painting's size, the mask, the zone's picture
// and the blank painting.
TEST_F(PaintingLookTest, AnOpenedZoneShowsItsMaskAndPaintingWithoutCopiesOfThem) {
    settings->DrawableResolutionOverride = 2048;
    constexpr double kPicture = 2048 * 2048 * 4.0 / (1 << 20);
    const Ref<ContourDrawable> zone = Zone();
    const double before = HeapInUse();
    zone->SetDrawingEnabled(true);
    ASSERT_TRUE(zone->BakedMaskTexture());
    ASSERT_FALSE(zone->Opening());
    ASSERT_TRUE(zone->PaintingPixmap());
    ASSERT_TRUE(zone->PaintingTexture);
    ASSERT_EQ(zone->PaintingTextureSize(), Int2D(2048, 2048));
    const double held = (HeapInUse() - before) / kPicture;
    EXPECT_GT(held, 2.5);
    EXPECT_LT(held, 3.5) << held << " pictures";

    // Drawn, each shows what its pixmap holds: the mask as data, the painting as a picture, multiplied by its alpha.
    Shoot();
    const RectInt all{0, 0, 2048, 2048};
    const std::vector<Color32> mask = zone->BakedMaskTexture()->DeviceImage(false).Read(all);
    ASSERT_EQ(mask.size(), static_cast<std::size_t>(zone->MaskPixmap()->Count()));
    EXPECT_TRUE(std::ranges::equal(zone->MaskPixmap()->Pixels().Span().first(mask.size()), mask));
    EXPECT_TRUE(std::ranges::any_of(mask, [](Color32 c) { return c.r == 255; })) << "the mask shows the zone";
    const std::vector<Color32> painting = zone->PaintingTexture->DeviceImage(true).Read(all);
    EXPECT_TRUE(std::ranges::all_of(painting, [](Color32 c) { return c == Color32(0, 0, 0, 0); }));
}

#ifndef HEAP_IS_THE_SANITIZERS
/// What the allocator's heaps other than the first, the workers' among them, hold in use, in megabytes.
double OtherHeapsInUse() {
    char* text = nullptr;
    std::size_t length = 0;
    FILE* out = open_memstream(&text, &length);
    malloc_info(0, out);
    std::fclose(out);
    const std::string info(text, length);
    std::free(text);
    const auto value = [&](std::size_t from, std::string_view tag) {
        const std::size_t at = info.find(tag, from);
        const std::size_t size = info.find("size=\"", at) + 6;
        return std::stod(info.substr(size, info.find('"', size) - size));
    };
    double inUse = 0;
    for (std::size_t at = info.find("<heap nr=\""); at != std::string::npos; at = info.find("<heap nr=\"", at + 1)) {
        if (info.compare(at, 12, "<heap nr=\"0\"") == 0) continue;
        inUse += value(at, "<system type=\"current\"") - value(at, "<total type=\"fast\"") -
                 value(at, "<total type=\"rest\"");
    }
    return inUse / (1 << 20);
}

// What a zone keeps of the bake that the workers make as it opens, the mask, the zone's picture and the painting, lies
// in the heap of the thread that runs the scene, with the rest that the scene holds, and not in a worker's, which
// would keep that room for as long as the scene runs.
TEST_F(PaintingLookTest, WhatAZoneKeepsOfItsBakeIsNotInAWorkersHeap) {
    // The heaps hand out pictures of 4 megabytes here, as they do the app's pictures under a megabyte (it maps larger
    // ones on their own), so that the test sees which heap takes them.
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    settings->DrawableResolutionOverride = 1024;
    constexpr double kPicture = 4;
    const Ref<ContourDrawable> zone = Zone();
    const double before = OtherHeapsInUse();
    zone->SetDrawingEnabled(true);
    ASSERT_TRUE(zone->Opening());
    // Time for a worker to have made the bake before the zone takes it over.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Step(ContourDrawable::OpeningFrames + 1);
    ASSERT_FALSE(zone->Opening());
    ASSERT_EQ(zone->PaintingTextureSize(), Int2D(1024, 1024));
    ASSERT_TRUE(zone->HoldsMask() && zone->PaintingPixmap());
    EXPECT_LT(OtherHeapsInUse() - before, 0.5 * kPicture);
}
#endif

TEST_F(PaintingLookTest, AKeptPaintingShowsItsContourAsItDidWhenItWasPainted) {
    const Ref<ContourDrawable> painted = Zone();
    ASSERT_TRUE(painted->HasTemplate());
    painted->SetDrawingEnabled(true);
    StepSeconds(0.3f);
    painted->AutoWin();
    painted->SetDrawingEnabled(false);
    ASSERT_TRUE(StepUntil([&] { return !painted->IsLiving(); }, 1));
    const std::vector<Color32> fresh = Picture();
    ContourDrawable::TemporarySaves_MakeFinal();
    painted->sceneObject->SetActive(false);

    const Ref<ContourDrawable> kept = Zone();
    kept->ForceLoadUserPainting();
    ASSERT_TRUE(kept->LoadedUserData());
    const std::vector<Color32> loaded = Picture();
    ASSERT_EQ(fresh.size(), loaded.size());

    int contour = 0;
    int contourLost = 0;
    int differing = 0;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        const Color32 f = fresh[i];
        const int d = Difference(f, loaded[i]);
        differing += d > 32;
        if (std::max({f.r, f.g, f.b}) < 140) {
            ++contour;
            contourLost += d > 48;
        }
    }
    ASSERT_GT(contour, 150) << "the fresh painting shows the dark contour round the spot";
    EXPECT_EQ(contourLost, 0) << "the kept painting shows it too, of " << contour << " pixels";
    EXPECT_LT(differing, 600) << "and looks the same elsewhere, but for the smoothing of edges";
}

TEST_F(PaintingLookTest, AZoneReopenedAndLeftAgainLooksAsItDid) {
    const Ref<ContourDrawable> zone = Zone();
    zone->SetDrawingEnabled(true);
    StepSeconds(0.3f);
    zone->AutoWin();
    Step(2);
    const std::vector<Color32> painting = Picture();
    zone->SetDrawingEnabled(false);
    ASSERT_TRUE(StepUntil([&] { return !zone->IsLiving(); }, 1));
    const std::vector<Color32> left = Picture();
    EXPECT_FALSE(zone->PaintingTexture->IsReadable()) << "the painting is shown from the device alone";

    zone->SetDrawingEnabled(true);
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
    Step(2);
    const std::vector<Color32> reopened = Picture();
    zone->SetDrawingEnabled(false);
    ASSERT_TRUE(StepUntil([&] { return !zone->IsLiving(); }, 1));
    const std::vector<Color32> leftAgain = Picture();
    ASSERT_EQ(left.size(), leftAgain.size());
    const auto paintedIn = [](const std::vector<Color32>& picture) {
        return std::ranges::count_if(picture, [](Color32 c) { return Difference(c, Color32(230, 120, 20, 255)) < 40; });
    };
    int leftDiffering = 0;
    for (std::size_t i = 0; i < left.size(); ++i) leftDiffering += left[i] != leftAgain[i];
    EXPECT_GT(paintedIn(left), 10000) << "the painting shows";
    EXPECT_GT(paintedIn(reopened), paintedIn(painting) * 95 / 100) << "the reopened zone's canvas shows its paint";
    EXPECT_EQ(leftDiffering, 0) << "and it shows its painting as before once left again";
}

// Fading out, a zone's canvas is only drawn: once its painting holds all of its paint, the tiles' grids let go of their
// pixels, and the tiles show what the device holds of them, as before; a canvas painted since it was last measured
// keeps them. Reopened before the fade-out ends, the zone paints on, on a canvas made anew from its painting or on
// the same one with new brushes, and keeps all of its paint.
TEST_F(PaintingLookTest, AZoneFadingOutDrawsItsCanvasWithoutItsGridsOnceMeasuredAndReopenedPaintsOn) {
    const Color32 orange(230, 120, 20, 255), green(30, 200, 60, 255);
    for (const bool measured : {true, false}) {
        SCOPED_TRACE(measured ? "measured before it is left" : "painted since it was measured");
        const Ref<ContourDrawable> zone = Zone();
        zone->SetDrawingEnabled(true);
        ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
        zone->MyDraw(30, 30, orange, 0);
        if (measured) zone->MySave();
        Step(2);
        const LegacyDrawing::CanvasPainter_CPU& canvas = *zone->Canvas();
        ASSERT_FALSE(canvas.Tiles->empty());
        const auto shown = [](const LegacyDrawing::CanvasPainter::TextureTile& tile) {
            Texture& texture = *tile.texture_front_2d;
            return texture.DeviceImage(true).Read({0, 0, texture.Width(), texture.Height()});
        };
        std::vector<std::vector<Color32>> before;
        for (const auto& [key, tile] : *canvas.Tiles) before.push_back(shown(*tile));

        zone->SetDrawingEnabled(false);
        ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha < 1; }, 1));
        ASSERT_GT(zone->FadeAlpha, 0);
        ASSERT_EQ(zone->Canvas(), &canvas);
        EXPECT_EQ(canvas.HoldsGrids(), !measured);
        EXPECT_FALSE(canvas.BakedBrushPixmap()) << "the brushes went, and the tinted grid with them";
        std::vector<std::vector<Color32>> fading;
        for (const auto& [key, tile] : *canvas.Tiles) {
            EXPECT_EQ(tile->pixmap->Count() == 0, measured) << "the grid of tile " << key.X << ", " << key.Y;
            fading.push_back(shown(*tile));
        }
        EXPECT_TRUE(fading == before) << "the tiles show what they showed";

        zone->SetDrawingEnabled(true);
        ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
        ASSERT_TRUE(zone->Canvas() && zone->Canvas()->HoldsGrids());
        zone->MyDraw(170, 170, green, 0);
        zone->MySave();
        Step(2);
        zone->SetDrawingEnabled(false);
        ASSERT_TRUE(StepUntil([&] { return !zone->IsLiving(); }, 1));
        const std::shared_ptr<Pixmap<Color32>> pixmap = zone->PaintingPixmap();
        const auto painting = pixmap->Pixels().Span();
        for (const Color32 colour : {orange, green}) {
            EXPECT_GT(
                std::ranges::count_if(painting, [&](Color32 c) { return c.a > 200 && Difference(c, colour) < 40; }),
                500)
                << "the painting keeps the paint of both times";
        }
        Destroy(zone->sceneObject);
        Step();
    }
}

// The canvas makes no tile where the mask leaves nothing to paint, as its paint would be clipped away wholly: a stroke
// from the zone's corner, outside it, to its middle shows, measures and is kept as it is on a canvas that may make
// every tile, on fewer tiles, each of which may show some of the area to paint; left and reopened, it looks the same.
TEST_F(PaintingLookTest, TheCanvasMakesNoTileWhereTheMaskLeavesNothingToPaint) {
    settings->TileSize = 8;
    struct Painted {
        std::vector<Color32> shown, left, reopened;
        std::size_t tiles = 0;
        float completeness = 0;
        Color32 average;
        TileSet nonempty;
        Pixmap<Color32> painting;
    };
    const auto paint = [&](bool everyTile) {
        const Ref<ContourDrawable> zone = Zone();
        zone->SetDrawingEnabled(true);
        EXPECT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
        const Int2D size = zone->PaintingTextureSize();
        if (everyTile) {
            zone->AllowedTiles = AllTilesOf(size.X, size.Y, settings->TileSize);
            if (zone->Canvas()) zone->Canvas()->AllowedTiles = zone->AllowedTiles;
        }
        for (int i = 0; i <= 30; ++i) zone->MyDraw(4.f + 3 * i, 6.f + 3 * i, Color32(230, 120, 20, 255), 0);
        Painted painted;
        const LegacyDrawing::CanvasPainter_CPU& canvas = *zone->Canvas();
        // Counted before the stroke is measured, which drops the tiles left without paint.
        painted.tiles = canvas.Tiles->size();
        const Pixmap<Color32>& mask = *zone->MaskPixmap();
        for (const auto& [key, tile] : *canvas.Tiles) {
            // The tile's pixels lie over the painting's from one pixel before its start, where the canvas begins.
            const int step = settings->TileSize - 1;
            bool paintable = false;
            for (int y = std::max(0, key.Y * step - 2); y <= std::min(size.Y - 1, key.Y * step + step); ++y) {
                for (int x = std::max(0, key.X * step - 2); x <= std::min(size.X - 1, key.X * step + step); ++x) {
                    paintable = paintable || mask(x, y).g != 0;
                }
            }
            EXPECT_TRUE(everyTile || paintable) << "tile " << key.X << ", " << key.Y;
        }
        zone->MySave();
        Step(2);
        painted.shown = Picture();
        painted.completeness = zone->Completeness;
        painted.average = zone->AverageColor();
        painted.nonempty = *zone->NonemptyTiles;
        painted.painting = zone->PaintingPixmap()->Copy();
        zone->SetDrawingEnabled(false);
        EXPECT_TRUE(StepUntil([&] { return zone->ZoneRenderer()->SharedMaterial() != zone->PaintingMaterial(); }, 1));
        painted.left = Picture();
        zone->SetDrawingEnabled(true);
        EXPECT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
        painted.reopened = Picture();
        Destroy(zone->sceneObject);
        Step();
        return painted;
    };
    const Painted every = paint(true);
    const Painted some = paint(false);
    EXPECT_LT(some.tiles, every.tiles) << "the stroke begins where nothing is to be painted";
    EXPECT_GT(some.tiles, 10u);
    EXPECT_GT(
        std::ranges::count_if(some.shown, [](Color32 c) { return Difference(c, Color32(230, 120, 20, 255)) < 40; }),
        1000)
        << "the canvas shows its paint";
    EXPECT_TRUE(some.shown == every.shown) << "painted, the zone shows the same";
    EXPECT_TRUE(some.left == every.left) << "and left, too";
    EXPECT_TRUE(some.reopened == every.reopened) << "and reopened";
    EXPECT_GT(some.completeness, 0);
    EXPECT_EQ(some.completeness, every.completeness);
    EXPECT_EQ(some.average, every.average);
    EXPECT_EQ(some.nonempty, every.nonempty);
    // Where a tile went unmade, the painting keeps its blank colour under no paint at all.
    EXPECT_TRUE(std::ranges::equal(some.painting.Pixels(), every.painting.Pixels(), [](Color32 a, Color32 b) {
        return a.a == b.a && (a.a == 0 || a == b);
    })) << "the painting keeps the same paint";
}

// Left after painting, a zone shows one picture of what it showed, the painting over the filling and the contour over
// both, and the device lets go of the pictures of its mask and its painting; reopened, it shows them again, paints as
// before, and left again shows the same picture.
TEST_F(PaintingLookTest, AZoneLeftShowsOnePictureOfWhatItShowedAndShowsItsPaintingAgainReopened) {
    const Ref<ContourDrawable> zone = PaintedAndLeft();
    const std::vector<Color32> left = Picture();
    const Pixmap<Color32> painting = zone->PaintingPixmap()->Copy();
    const Ref<Renderer> renderer = zone->ZoneRenderer();
    ASSERT_EQ(renderer->SharedMaterial(), zone->PaintingMaterial());
    ASSERT_TRUE(StepUntil([&] { return renderer->SharedMaterial() != zone->PaintingMaterial(); }, 1))
        << "the zone comes to show one picture once its save is made";
    const std::vector<Color32> flattened = Picture();
    const auto pixelsOnTheDevice = [](Texture& texture, bool premultiplied) {
        const std::vector<Color32> pixels =
            texture.DeviceImage(premultiplied).Read({0, 0, texture.Width(), texture.Height()});
        return std::ranges::count_if(pixels, [](Color32 c) { return c != Color32(0, 0, 0, 0); });
    };
    EXPECT_EQ(pixelsOnTheDevice(*zone->PaintingTexture, true), 0) << "the painting's picture is let go";
    EXPECT_EQ(pixelsOnTheDevice(*zone->BakedMaskTexture(), false), 0) << "and the mask's";
    ASSERT_EQ(left.size(), flattened.size());
    int differing = 0;
    int most = 0;
    for (std::size_t i = 0; i < left.size(); ++i) {
        const int d = Difference(left[i], flattened[i]);
        differing += d > 2;
        most = std::max(most, d);
    }
    // The picture is made in whole levels, where the drawing of the two blends them unrounded.
    EXPECT_LT(differing, 2000) << "it looks as it did, but for a level or two, and along the contour's rims";
    EXPECT_LE(most, 16);

    zone->SetDrawingEnabled(true);
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha > 0 && zone->FadeAlpha < 1; }, 1));
    EXPECT_EQ(renderer->SharedMaterial(), zone->PaintingMaterial());
    Shoot();
    EXPECT_GT(pixelsOnTheDevice(*zone->PaintingTexture, true), 10000) << "fading in, it shows its painting again";
    EXPECT_TRUE(std::ranges::equal(zone->PaintingPixmap()->Pixels(), painting.Pixels())) << "as it was";
    const Int2D size = zone->PaintingTextureSize();
    EXPECT_TRUE(std::ranges::equal(zone->BakedMaskTexture()->DeviceImage(false).Read({0, 0, size.X, size.Y}),
                                   zone->MaskPixmap()->Pixels().Span()))
        << "over its mask";
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
    const std::vector<Color32> reopened = Picture();
    EXPECT_GT(std::ranges::count_if(reopened, [](Color32 c) { return Difference(c, Color32(230, 120, 20, 255)) < 40; }),
              10000)
        << "the reopened zone's canvas shows its paint";
    zone->SetDrawingEnabled(false);
    ASSERT_TRUE(StepUntil([&] { return renderer->SharedMaterial() != zone->PaintingMaterial(); }, 1));
    EXPECT_TRUE(Picture() == flattened) << "left again, it shows the same picture";
}

// Faded in, a zone's own renderer is off and its canvas reads the mask's green alone, from a picture of its own of a
// byte a pixel, which clips it as the whole mask's green does, to the bit: the device lets go of the whole mask's
// picture until the zone fades out, which shows it again.
TEST_F(PaintingLookTest, AZoneFadedInKeepsOnlyTheGreenOfItsMaskOnTheDevice) {
    const Ref<ContourDrawable> zone = Zone();
    zone->SetDrawingEnabled(true);
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
    zone->AutoWin();
    Step(2);
    const std::vector<Color32> painted = Picture();
    const Int2D size = zone->PaintingTextureSize();
    const RectInt all{0, 0, size.X, size.Y};
    const auto pixelsOnTheDevice = [&](Texture& texture) {
        return std::ranges::count_if(texture.DeviceImage(false).Read(all), [](Color32 c) { return c != Color32(); });
    };
    EXPECT_EQ(pixelsOnTheDevice(*zone->BakedMaskTexture()), 0) << "the whole mask is let go of";

    LegacyDrawing::CanvasPainter_CPU& canvas = *zone->Canvas();
    ASSERT_FALSE(canvas.Tiles->empty());
    const std::shared_ptr<Texture> green = canvas.CanvasMaterial->GetTexture(PropertyId("_MaskTex"));
    ASSERT_EQ(green, zone->CanvasMaskTexture());
    EXPECT_EQ(green->Format(), TextureFormat::Alpha8);
    EXPECT_TRUE(std::ranges::equal(green->DeviceImage(false).Read(all), zone->MaskPixmap()->Pixels(),
                                   [](Color32 seen, Color32 mask) { return seen == Color32(255, 255, 255, mask.g); }));
    // The canvas clipped by a picture of the whole mask, reading its green.
    const std::shared_ptr<Texture> whole = TextureShowing(*zone->MaskPixmap());
    whole->filterMode = green->filterMode;
    whole->wrapMode = green->wrapMode;
    canvas.CanvasMaterial->SetTexture(PropertyId("_MaskTex"), whole);
    canvas.CanvasMaterial->SetVector(PropertyId("_MaskChannel"), Vector4(0, 1, 0, 0));
    const std::vector<Color32> clippedByTheWhole = Picture();
    EXPECT_GT(std::ranges::count_if(painted, [](Color32 c) { return Difference(c, Color32(230, 120, 20, 255)) < 40; }),
              10000)
        << "the canvas shows its paint";
    EXPECT_TRUE(painted == clippedByTheWhole) << "clipped alike";
    canvas.CanvasMaterial->SetTexture(PropertyId("_MaskTex"), green);
    canvas.CanvasMaterial->SetVector(PropertyId("_MaskChannel"), Vector4(0, 0, 0, 1));

    zone->SetDrawingEnabled(false);
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha < 1; }, 1));
    ASSERT_GT(zone->FadeAlpha, 0);
    ASSERT_TRUE(zone->ZoneRenderer()->Enabled());
    Shoot();
    EXPECT_TRUE(
        std::ranges::equal(zone->BakedMaskTexture()->DeviceImage(false).Read(all), zone->MaskPixmap()->Pixels().Span()))
        << "fading out, the zone shows its whole mask again";
}

// Faded in, nothing reads more of a zone's mask than its green: the zone keeps the mask packed, as runs of one value,
// beside the green the bake made, and makes it whole only for the device as it fades out, which shows it to the bit;
// the painting, once its texture shows it to fade out, is kept packed too. The save made from their runs is the one
// that the whole mask and painting make.
TEST_F(PaintingLookTest, AZoneKeepsItsMaskPackedWhileFadedInAndItsPaintingAsItFadesOut) {
    settings->DrawableResolutionOverride = 1024;
    constexpr double kPicture = 4;
    const auto paint = [&](bool wholeAsItFades) {
        const Ref<ContourDrawable> zone = Zone();
        zone->SetDrawingEnabled(true);
        EXPECT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
        EXPECT_FALSE(zone->BakedMaskPixmap) << "faded in, the mask is packed";
        EXPECT_TRUE(zone->HoldsMask());
        zone->AutoWin();
        Step(2);
        EXPECT_GT(zone->Completeness, 0.9f) << "measured against the mask's green";
        zone->SetDrawingEnabled(false);
        // Undrawn, the fade-out lets go of the canvas's grids, and makes the whole mask only as the device takes it.
        Engine::Rendering::SetDrawing(false);
        const double beforeFading = HeapInUse();
        EXPECT_TRUE(StepUntil([&] { return zone->FadeAlpha < 1; }, 1));
        EXPECT_LT((HeapInUse() - beforeFading) / kPicture, -0.5) << "no whole mask is held for the device";
        Engine::Rendering::SetDrawing(true);
        if (wholeAsItFades) {
            double before = HeapInUse();
            zone->MaskPixmap();
            EXPECT_GT((HeapInUse() - before) / kPicture, 0.9) << "the mask is made whole only when asked for";
            before = HeapInUse();
            zone->PaintingPixmap();
            EXPECT_GT((HeapInUse() - before) / kPicture, 0.9) << "and so is the painting, once shown to fade out";
        }
        Shoot();
        const Int2D size = zone->PaintingTextureSize();
        std::shared_ptr<Pixmap<Color32>> baked;
        std::shared_ptr<TileSet> tiles;
        std::shared_ptr<Texture> maskTexture, zoneTexture;
        ContourDrawable::BakeTextures("BODY", size, zone->TemplateTexture().get(), zone->deriv_info.MaskDFSize,
                                      zone->ZoneMaterial().get(), baked, tiles, maskTexture, zoneTexture);
        EXPECT_TRUE(std::ranges::equal(zone->BakedMaskTexture()->DeviceImage(false).Read({0, 0, size.X, size.Y}),
                                       baked->Pixels().Span()))
            << "fading out, the zone shows its whole mask again";
        EXPECT_EQ(zone->BakedMaskPixmap == nullptr, !wholeAsItFades) << "and keeps it packed";
        EXPECT_TRUE(StepUntil([&] { return !zone->IsLiving(); }, 1));
        Engine::ThreadPool::WaitUntilIdle();
        ContourDrawable::HandPendingSaves();
        Files::Flush();
        const auto bytes = Files::ReadBytes(zone->UserPaintingSavePath(ContourDrawable::SavePath_Temporary));
        Destroy(zone->sceneObject);
        Step();
        return bytes;
    };
    const auto packed = paint(false);
    const auto whole = paint(true);
    ASSERT_TRUE(packed && whole);
    const auto file = ReadPainting(*packed);
    ASSERT_TRUE(file);
    EXPECT_GT(std::ranges::count_if(file->picture.Pixels(), [](Color32 c) { return c.a == 255; }), 1024 * 1024 / 4);
    EXPECT_TRUE(*packed == *whole) << "the save is the same";
}

// A zone that opens with a bake keeps its template's pixels deflated, read again only by its next bake, and shows the
// template as it opens from the device's picture alone; opened, it lets the device go of that picture too, which
// nothing of it draws until a reset shows the template again: drawn again, it looks as it did, and baked again, it
// gives the same bake.
TEST_F(PaintingLookTest, AnOpenedZoneLetsGoOfItsTemplatesPictureAndKeepsItsPixelsDeflated) {
    const Ref<ContourDrawable> zone = Zone();
    const std::vector<Color32> shown = Picture();
    // Held by the zone alone: a template that something else holds too is kept as it is.
    Texture& fields = *zone->deriv_info.DstMat->MainTexture();
    ASSERT_TRUE(fields.IsReadable()) << "the bake reads it";
    const std::vector<Color32> pixels = fields.Pixels();
    constexpr double kMegabyte = 1 << 20;
    const double picture = fields.Width() * fields.Height() * 4 / kMegabyte;
    zone->SetDrawingEnabled(true);
    ASSERT_TRUE(zone->Opening());
    EXPECT_FALSE(fields.IsReadable()) << "the bake has its pixels: the texture keeps none as the zone opens";
    EXPECT_TRUE(Picture() == shown) << "the template is shown as it was";
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
    Shoot();
    EXPECT_FALSE(fields.IsReadable()) << "its pixels are deflated";
    ASSERT_TRUE(zone->MaskPixmap());
    const Pixmap<Color32> mask = zone->MaskPixmap()->Copy();
    const double before = HeapInUse();
    fields.DeviceImage(false);
    EXPECT_GT(HeapInUse() - before, 0.9 * picture) << "the device makes it anew, having let go of it";
    zone->SetDrawingEnabled(false);
    ASSERT_TRUE(StepUntil([&] { return !zone->IsLiving(); }, 1));
    zone->ResetDrawable();
    EXPECT_EQ(zone->TemplateTexture().get(), &fields);
    EXPECT_TRUE(fields.IsReadable() && fields.Pixels() == pixels) << "given back to the bit";
    EXPECT_TRUE(Picture() == shown) << "shown again, the template looks as it did";

    zone->SetDrawingEnabled(true);
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
    zone->SetDrawingEnabled(false);
    ASSERT_TRUE(StepUntil([&] { return !zone->IsLiving(); }, 1));
    EXPECT_FALSE(fields.IsReadable());
    zone->SetDrawingEnabled(true);
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
    ASSERT_TRUE(zone->MaskPixmap());
    EXPECT_TRUE(std::ranges::equal(zone->MaskPixmap()->Pixels(), mask.Pixels())) << "reopened, it bakes alike";
}

// A copy of a zone made once its template's pixels are deflated, or as it opens and shows its template from the
// device's picture alone, has them too, as the drawing game's fresh letter is made of the one coloured: it shows the
// template as the zone did, reset or as it was copied, and opened, it bakes alike.
TEST_F(PaintingLookTest, ACopyOfAZoneWhoseTemplateIsDeflatedShowsAndBakesItAlike) {
    for (const bool opening : {false, true}) {
        SCOPED_TRACE(opening ? "as it opens" : "deflated");
        const Ref<ContourDrawable> zone = Zone();
        const std::vector<Color32> shown = Picture();
        const std::vector<Color32> pixels = zone->deriv_info.DstMat->MainTexture()->Pixels();
        const Ref<Transform> parent = zone->transform->Parent();
        zone->SetDrawingEnabled(true);
        Ref<ContourDrawable> copy;
        if (opening) {
            Step();
            ASSERT_TRUE(zone->Opening());
            ASSERT_FALSE(zone->deriv_info.DstMat->MainTexture()->IsReadable());
            copy = Instantiate(zone, parent);
            copy->sceneObject->SetActive(false);
        }
        ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
        ASSERT_TRUE(zone->MaskPixmap());
        const Pixmap<Color32> mask = zone->MaskPixmap()->Copy();
        zone->SetDrawingEnabled(false);
        ASSERT_TRUE(StepUntil([&] { return !zone->IsLiving(); }, 1));
        if (!opening) {
            ASSERT_FALSE(zone->deriv_info.DstMat->MainTexture()->IsReadable());
            copy = Instantiate(zone, parent);
        }
        Destroy(zone->sceneObject);
        Step(ContourDrawable::OpeningFrames + 1);
        if (opening) {
            copy->sceneObject->SetActive(true);
            EXPECT_TRUE(Picture() == shown) << "the copy shows the template as it was copied";
        }
        copy->ResetDrawable();
        EXPECT_TRUE(copy->TemplateTexture()->Pixels() == pixels);
        EXPECT_TRUE(Picture() == shown) << "the copy shows the template as the zone did";
        copy->SetDrawingEnabled(true);
        ASSERT_TRUE(StepUntil([&] { return copy->FadeAlpha >= 1; }, 1));
        ASSERT_TRUE(copy->MaskPixmap());
        EXPECT_TRUE(std::ranges::equal(copy->MaskPixmap()->Pixels(), mask.Pixels()));
        Destroy(copy->sceneObject);
        Step();
    }
}

// A copy of a zone made before it opens shares its template: opened, the zone keeps the template's pixels as they are,
// and the copy shows the template as it was.
TEST_F(PaintingLookTest, AZoneWhoseTemplateACopySharesKeepsItsPixelsAsTheyAre) {
    const Ref<ContourDrawable> zone = Zone();
    const std::vector<Color32> shown = Picture();
    const Texture* shared = zone->deriv_info.DstMat->MainTexture().get();
    const std::vector<Color32> pixels = shared->Pixels();
    const Ref<ContourDrawable> copy = Instantiate(zone, zone->transform->Parent());
    ASSERT_EQ(copy->deriv_info.DstMat->MainTexture().get(), shared);
    copy->sceneObject->SetActive(false);
    zone->SetDrawingEnabled(true);
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
    Step(ContourDrawable::OpeningFrames + 1);
    EXPECT_TRUE(shared->IsReadable() && shared->Pixels() == pixels);
    Destroy(zone->sceneObject);
    Step();
    copy->sceneObject->SetActive(true);
    copy->ResetDrawable();
    EXPECT_TRUE(Picture() == shown) << "the copy shows the template as it was";
}

// Until it reopens, a zone left keeps its painting packed, as runs of one colour, and not whole.
TEST_F(PaintingLookTest, AZoneLeftKeepsItsPaintingPackedUntilItIsAskedFor) {
    settings->DrawableResolutionOverride = 1024;
    constexpr double kPicture = 4;
    const Ref<ContourDrawable> zone = PaintedAndLeft();
    const Pixmap<Color32> painting = zone->PaintingPixmap()->Copy();
    ASSERT_EQ(painting.Size(), Int2D(1024, 1024));
    ASSERT_GT(std::ranges::count_if(painting.Pixels(), [](Color32 c) { return c.a == 255; }), 1024 * 1024 / 4);
    const Ref<Renderer> renderer = zone->ZoneRenderer();
    ASSERT_TRUE(StepUntil([&] { return renderer->SharedMaterial() != zone->PaintingMaterial(); }, 1));
    Shoot();
    // The save's bytes go once the writer's thread has written them, which is not to be within the measure.
    Files::Flush();
    const double before = HeapInUse();
    const std::shared_ptr<Pixmap<Color32>> unpacked = zone->PaintingPixmap();
    EXPECT_GT((HeapInUse() - before) / kPicture, 0.9) << "the painting is made whole again only when asked for";
    EXPECT_TRUE(std::ranges::equal(unpacked->Pixels(), painting.Pixels()));
}

// While the zone is painted its paint shows on the canvas, and the painting under it is not drawn: the device keeps
// no picture of it then, and the zone left again shows its painting as the pixmap holds it.
TEST_F(PaintingLookTest, AZoneFadedInKeepsNoPictureOfItsPaintingOnTheDeviceUntilLeft) {
    const Ref<ContourDrawable> zone = PaintedAndLeft();
    const std::vector<Color32> left = Picture();
    const auto shownOnTheDevice = [&] {
        Texture& painting = *zone->PaintingTexture;
        const std::vector<Color32> pixels =
            painting.DeviceImage(true).Read({0, 0, painting.Width(), painting.Height()});
        return std::ranges::count_if(pixels, [](Color32 c) { return c.a != 0; });
    };
    EXPECT_GT(shownOnTheDevice(), 10000) << "left, the zone shows its painting from the device";

    zone->SetDrawingEnabled(true);
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha > 0 && zone->FadeAlpha < 1; }, 1));
    Shoot();
    EXPECT_GT(shownOnTheDevice(), 10000) << "fading in, it still does";
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
    Shoot();
    EXPECT_EQ(shownOnTheDevice(), 0) << "faded in, the device holds no picture of the painting: it is made blank";

    zone->SetDrawingEnabled(false);
    ASSERT_TRUE(StepUntil([&] { return !zone->IsLiving(); }, 1));
    const std::vector<Color32> leftAgain = Picture();
    ASSERT_EQ(left.size(), leftAgain.size());
    EXPECT_TRUE(left == leftAgain) << "left again, it shows its painting as before";
}

// A zone opened for the first time has a painting without paint, which shows as nothing over the filling as it fades
// in: the device makes no picture of it, and the zone looks as it would with one.
TEST_F(PaintingLookTest, AZoneOpenedAfreshFadesInWithoutAPictureOfItsBlankPainting) {
    settings->DrawableResolutionOverride = 1024;
    constexpr double kPicture = 4;
    const Ref<ContourDrawable> zone = Zone();
    zone->SetDrawingEnabled(true);
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha > 0.2f && zone->FadeAlpha < 0.8f; }, 1));
    ASSERT_TRUE(zone->PaintingTexture);
    ASSERT_EQ(zone->PaintingTexture->Width(), 1024);
    // The fade then stays where it is, so that each shot is of the same frame.
    settings->ZoneFadeDuration = 1e9f;
    const std::vector<Color32> fading = Picture();
    const double before = HeapInUse();
    // The same frame, drawn with a picture of the painting.
    zone->PaintingMaterial()->SetTexture(PropertyId("_PaintingTex"), zone->PaintingTexture);
    const std::vector<Color32> withPicture = Picture();
    EXPECT_GT((HeapInUse() - before) / kPicture, 0.9) << "the device had made no picture of the blank painting";
    EXPECT_TRUE(fading == withPicture) << "and the zone looked as it does with one";
}

// A zone closed shows the picture of its save as a byte a pixel that names each pixel's colour, a quarter of the
// picture on the device, drawn to the bit as the picture itself.
TEST_F(PaintingLookTest, AZoneClosedShowsThePictureOfItsSaveAsAByteAPixel) {
    settings->DrawableResolutionOverride = 1024;
    const Ref<ContourDrawable> zone = PaintedAndLeft();
    Engine::ThreadPool::WaitUntilIdle();
    ContourDrawable::HandPendingSaves();
    const Ref<Renderer> renderer = zone->ZoneRenderer();
    ASSERT_TRUE(StepUntil([&] { return renderer->SharedMaterial() != zone->PaintingMaterial(); }, 1));
    const std::vector<Color32> closed = Picture();
    const std::shared_ptr<Material> shown = renderer->SharedMaterial();
    ASSERT_EQ(shown->MainTexture()->Format(), TextureFormat::Alpha8);
    EXPECT_EQ(shown->MainTexture()->Size(), Vector2(1024, 1024));
    EXPECT_LE(shown->GetTexture(PropertyId("_Palette"))->Width(), 256);
    Files::Flush();
    {
        const auto bytes = Files::ReadBytes(zone->UserPaintingSavePath(ContourDrawable::SavePath_Temporary));
        ASSERT_TRUE(bytes);
        const auto file = ReadPainting(*bytes);
        ASSERT_TRUE(file);
        ASSERT_EQ(file->picture.Size(), Int2D(1024, 1024));
        // The same frame, with the zone showing the picture read back from its file as it is.
        const auto texture = TextureShowing(file->picture);
        texture->filterMode = settings->PaintingFilterMode;
        texture->wrapMode = TextureWrapMode::Clamp;
        const auto plain = Material::Create("Unlit/TintedTextureShader");
        plain->renderQueue = shown->renderQueue;
        plain->SetColor(PropertyId("_Color"), shown->GetColor(PropertyId("_Color")));
        plain->SetMainTexture(texture);
        renderer->SetMaterial(plain);
        EXPECT_TRUE(Picture() == closed) << "the zone shows what its file keeps";
        renderer->SetMaterial(shown);
    }
    EXPECT_TRUE(Picture() == closed);
}

// A painting of more colours than a byte names, as the rainbow pencil leaves, is shown as its picture is, once closed.
TEST_F(PaintingLookTest, AZoneClosedWithAPaintingOfManyColoursShowsItsPictureAsItIs) {
    const Ref<ContourDrawable> zone = Zone();
    zone->SetDrawingEnabled(true);
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
    const std::shared_ptr<Pixmap<Color32>> painting = zone->PaintingPixmap();
    // Just more than 256: a grey for each column, and a red one for the columns of a stripe.
    for (int y = 0; y < painting->Height(); ++y) {
        for (int x = 0; x < painting->Width(); ++x) {
            const auto level = static_cast<std::uint8_t>(x);
            painting->Set(x, y,
                          y >= 95 && y < 105 && x >= 70 && x < 130 ? Color32(level, 0, 0, 255)
                                                                   : Color32(level, level, level, 255));
        }
    }
    zone->SetDrawingEnabled(false);
    ASSERT_TRUE(StepUntil([&] { return !zone->IsLiving(); }, 1));
    const Ref<Renderer> renderer = zone->ZoneRenderer();
    ASSERT_TRUE(StepUntil([&] { return renderer->SharedMaterial() != zone->PaintingMaterial(); }, 1));
    const std::vector<Color32> closed = Picture();
    EXPECT_EQ(renderer->SharedMaterial()->MainTexture()->Format(), TextureFormat::RGBA32);
    EXPECT_GT(std::ranges::count_if(closed, [](Color32 c) { return c.r == c.g && c.g == c.b && c.r > 120; }), 1000)
        << "the painting shows";
}

// A picture's colours are named a byte a pixel, every clear colour one, until more than 256 show.
TEST(IndexedPictureTest, NamesUpTo256ColoursAndEveryClearOneAlike) {
    std::vector<Color32> pixels = {Color32(1, 2, 3, 0), Color32(9, 9, 9, 255), Color32(4, 5, 6, 0),
                                   Color32(9, 9, 9, 255), Color32(9, 9, 9, 254)};
    IndexedPicture picture;
    picture.indices = ImageProcessing::PixelArray<std::uint8_t>(static_cast<int>(pixels.size()));
    ASSERT_TRUE(picture.Index(pixels));
    EXPECT_EQ(picture.palette,
              (std::vector<Color32>{Color32(0, 0, 0, 0), Color32(9, 9, 9, 255), Color32(9, 9, 9, 254)}));
    EXPECT_TRUE(std::ranges::equal(picture.indices, std::vector<std::uint8_t>{0, 1, 0, 1, 2}));

    for (const int colours : {256, 257}) {
        pixels.clear();
        // Each colour twice, far apart.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < colours; ++i) pixels.emplace_back(i % 256, i / 256, 7, 255);
        }
        picture.indices = ImageProcessing::PixelArray<std::uint8_t>(static_cast<int>(pixels.size()));
        const bool named = picture.Index(pixels);
        EXPECT_EQ(named, colours <= 256) << colours;
        if (!named) continue;
        bool alike = true;
        for (std::size_t i = 0; i < pixels.size(); ++i) alike &= picture.palette[picture.indices[i]] == pixels[i];
        EXPECT_TRUE(alike) << "each pixel names its own colour";
    }
}

#ifndef HEAP_IS_THE_SANITIZERS
/// Room that the heap holds free between blocks in use, written before it was freed, as a zone's canvas and pictures
/// leave it: its pages stay held until the heap gives them back.
struct FreedRoom {
    static constexpr std::size_t kBlock = std::size_t{256} << 10;
    std::vector<std::uintptr_t> blocks;
    std::vector<void*> kept;

    FreedRoom() {
        for (int i = 0; i < 16; ++i) {
            void* block = std::malloc(kBlock);
            std::memset(block, 1, kBlock);
            blocks.push_back(reinterpret_cast<std::uintptr_t>(block));
            kept.push_back(std::malloc(64));
        }
        for (const std::uintptr_t block : blocks) std::free(reinterpret_cast<void*>(block));
    }
    ~FreedRoom() {
        for (void* each : kept) std::free(each);
    }

    /// The whole pages of the freed blocks that are held in memory.
    std::size_t PagesHeld() const {
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        std::size_t held = 0;
        for (const std::uintptr_t block : blocks) {
            const std::uintptr_t first = (block + page - 1) / page * page;
            const std::uintptr_t end = (block + kBlock) / page * page;
            std::vector<unsigned char> states((end - first) / page);
            if (::mincore(reinterpret_cast<void*>(first), end - first, states.data()) != 0) continue;
            held += static_cast<std::size_t>(std::ranges::count_if(states, [](unsigned char s) { return s & 1; }));
        }
        return held;
    }
    std::size_t Pages() const { return blocks.size() * kBlock / static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }
};

// A zone's pictures come and go by megabytes as it opens, fades out and closes: at each, the heaps give back to the
// system the room that they hold free, which they would otherwise keep written for as long as the scene runs, and
// which the pictures that come next, mapped one by one, never take.
TEST_F(PaintingLookTest, AZoneGivesBackWhatTheHeapsHoldFreeAsItOpensFadesOutAndCloses) {
    // As the app has the heaps keep what is freed, and pictures mapped.
    Engine::KeepFreedMemoryUpTo(std::size_t{64} << 20);
    Engine::MapBlocksFrom(std::size_t{1} << 20);
    const Ref<ContourDrawable> zone = Zone();
    const auto heldAfter = [&](auto&& step) {
        const FreedRoom room;
        EXPECT_GT(room.PagesHeld(), room.Pages() * 3 / 4) << "the heap keeps the room it holds free";
        step();
        return static_cast<double>(room.PagesHeld()) / static_cast<double>(room.Pages());
    };
    EXPECT_LT(heldAfter([&] {
                  zone->SetDrawingEnabled(true);
                  ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha > 0; }, 1));
              }),
              0.5)
        << "as the zone opens";
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
    zone->AutoWin();
    Step(2);
    EXPECT_LT(heldAfter([&] {
                  zone->SetDrawingEnabled(false);
                  ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha < 1; }, 1));
              }),
              0.5)
        << "as it fades out";
    EXPECT_LT(heldAfter([&] { ASSERT_TRUE(StepUntil([&] { return !zone->IsLiving(); }, 1)); }), 0.5)
        << "as it closes and its canvas goes, before its save makes the pictures of its painting";
    const Ref<Renderer> renderer = zone->ZoneRenderer();
    EXPECT_LT(heldAfter([&] {
                  ASSERT_TRUE(StepUntil(
                      [&] { return !zone->IsLiving() && renderer->SharedMaterial() != zone->PaintingMaterial(); }, 1));
              }),
              0.5)
        << "and once it is closed";
    Engine::MapBlocksFrom(std::size_t{128} << 10);
    Engine::KeepFreedMemoryUpTo(std::size_t{128} << 10);
}
#endif

}  // namespace
}  // namespace Zelk::ToolKit::Coloring
