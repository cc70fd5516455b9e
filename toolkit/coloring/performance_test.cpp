/*
 * Times brush painting and texture baking on the running device and turns the times into two
 * shared settings, the automatic spatial resolution and the largest number of pixels to bake.
 * `Start` either restores results kept in the preferences or runs the tests and, if asked, stores
 * them. `RunTests` sets the screen size that the strokes are scaled by, then runs each test whose
 * repeat count is at least 1. `PaintingTest` prepares the brush that `PaintingRun` needs, so a run
 * made outside it returns zero at once. A shared flag marks the measurement as done and keeps
 * later starts from repeating it.
 */
#include "toolkit/coloring/performance_test.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/assets/preferences.h"
#include "engine/base/log.h"
#include "engine/base/text/date_time.h"
#include "engine/render/material.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "toolkit/coloring/canvas_painter.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/coloring/zone_baking.h"

namespace Zelk::ToolKit::Coloring {

void PaintingPerformanceTest::Describe(Type<PaintingPerformanceTest>& type) {
    using P = PaintingPerformanceTest;
    type.Field("PaintingRepeats", &P::PaintingRepeats)
        .Field("PaintingTargetTime", &P::PaintingTargetTime)
        .Field("PaintingBrushID", &P::PaintingBrushID)
        .Field("PaintingBrushSize", &P::PaintingBrushSize)
        .Field("PaintingDrawLength", &P::PaintingDrawLength)
        .Field("BakingRepeats", &P::BakingRepeats)
        .Field("BakingMaxTime", &P::BakingMaxTime)
        .Field("BakingSizeRelative", &P::BakingSizeRelative)
        .Field("BakingSize", &P::BakingSize)
        .Field("BakingDerivSize", &P::BakingDerivSize)
        .Field("BakingAntialiasScale", &P::BakingAntialiasScale)
        .Field("TestOncePerInstall", &P::TestOncePerInstall)
        .Field("levelLoad", &P::levelLoad);
}

void AntialiasUpdater::Describe(Type<AntialiasUpdater>&) {}

// Divides the average seconds of a run by the target; `total` is in milliseconds. With 600 ms over
// 3 repeats and a target of 0.1 s, a run takes 0.2 s and the result is 2. A device quicker than
// the target gets 1, never less.
float PaintingPerformanceTest::AutoSpatialResolutionFor(double total, int repeats, float targetTime) {
    return std::max(1.f, static_cast<float>(total / (std::max(repeats, 1) * 1000.0) / targetTime));
}

// Scales the pixels baked in the average time to those that fit in `maxTime`. For 1000 by 500
// pixels, 1000 ms over 2 repeats and a limit of 0.25 s: 500,000 / 0.5 * 0.25 = 250,000. Fractions
// of a pixel in `size` are cut off, and the product is taken in 64 bits so that large sides do not
// overflow.
float PaintingPerformanceTest::MaxBakingPixelsFor(Vector2 size, double total, int repeats, float maxTime) {
    const float pixels = static_cast<float>(static_cast<std::int64_t>(size.x) * static_cast<std::int64_t>(size.y));
    return pixels / static_cast<float>(total / (std::max(repeats, 1) * 1000.0)) * maxTime;
}

void PaintingPerformanceTest::Start() {
    // Stored numbers count only when the stored mode equals `kMode`, so changing that constant
    // makes every install measure again.
    if (TestOncePerInstall && Preferences::GetString(kKeyMode) == kMode) {
        ContourAnalyzisSettings::AutoSpatialResolution() = Preferences::GetFloat(kKeyASR);
        ContourAnalyzisSettings::MaxBakingPixels() = Preferences::GetFloat(kKeyMBR);
        ContourAnalyzisSettings::PerformanceMeasured() = true;
        Log::Info(fmt::format("PaintingTest:ASR = {}", ContourAnalyzisSettings::AutoSpatialResolution()));
        Log::Info(fmt::format("PaintingTest:MBR = {}", ContourAnalyzisSettings::MaxBakingPixels()));
    }
    // Also the way out after a restore, which has just set the flag. Without a settings instance
    // nothing is measured, and the flag stays as it is, so a later start can try again.
    if (ContourAnalyzisSettings::PerformanceMeasured() || !ContourAnalyzisSettings::Instance()) return;
    RunTests();
    if (TestOncePerInstall) {
        Preferences::SetFloat(kKeyASR, ContourAnalyzisSettings::AutoSpatialResolution());
        Preferences::SetFloat(kKeyMBR, ContourAnalyzisSettings::MaxBakingPixels());
        // The mode is what marks the two numbers as usable at the next start, so it is stored
        // along with them.
        Preferences::SetString(kKeyMode, kMode);
        Preferences::Save();
    }
}

double PaintingPerformanceTest::PaintingTest(int& tiles) {
    tiles = 0;
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!settings) return 0;
    // An ID outside the list takes the nearest preset: 12 with 5 presets picks index 4, and a
    // negative one picks index 0.
    brush_preset = &*settings->BrushPresets[static_cast<std::size_t>(
        std::clamp(PaintingBrushID, 0, static_cast<int>(settings->BrushPresets.size()) - 1))];
    dbc = std::make_unique<LegacyDrawing::CanvasBrushPreset::DrawableBrushCollection>(brush_preset->textures);
    // The time of this run is dropped, so costs that fall only on the first use stay out of the
    // total.
    PaintingRun(tiles);
    double total = 0;
    // At least one run is timed, matching the floor of 1 on the divisor in
    // `AutoSpatialResolutionFor`. `tiles` ends up holding the count of the last run.
    for (int i = 0; i < std::max(1, PaintingRepeats); ++i) total += PaintingRun(tiles);
    dbc->Clear();
    dbc.reset();
    brush_preset = nullptr;
    return total;
}

double PaintingPerformanceTest::PaintingRun(int& tiles) {
    tiles = 0;
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!settings || !dbc || !brush_preset) return 0;
    // The brush size and stroke length are shares of the longer screen side. On a side of 2000, a
    // size of 0.05 with a preset scale of 1 gives 100 pixels, and a length of 0.5 gives 1000
    // steps.
    const float size = PaintingBrushSize * static_cast<float>(ScreenSize) * brush_preset->scale;
    const int length = static_cast<int>(PaintingDrawLength * static_cast<float>(ScreenSize));
    // Each run gets a painter of its own, so no run paints on tiles left by the one before.
    painter = std::make_unique<LegacyDrawing::CanvasPainter_CPU>();
    painter->BackgroundColor = Color32(255, 255, 255, 255);
    painter->TileSize = settings->TileSize;
    painter->Parent = sceneObject->transform;
    painter->CanvasMaterial = LegacyDrawing::CanvasPainter::DefaultCanvasMaterial();
    painter->CanvasMaterial->renderQueue = RenderQueue_Painter;
    dbc->Update(size, Color32(0, 0, 0, 255));
    // Started after the painter and brush are set up, so only the stroke, from `Begin` to `End`,
    // is timed.
    stopwatch.Restart();
    painter->Begin();
    // A straight horizontal stroke, moved one pixel a step. The first step always has a brush and
    // sets the position that the next one measures from.
    for (int i = 0; i < length; ++i) {
        const Vector2 at(static_cast<float>(i), 0);
        if (i == 0) {
            paint_length = 0;
            painter->Brush = dbc->current_brush();
        } else {
            const float step = (at - last_paint_pos).Magnitude();
            stroke_length += step;
            paint_length += step;
            const float brushSize = dbc->current_brush() ? dbc->current_brush()->BrushSize() : 0;
            // A new brush is due once the distance since the last one reaches the preset's
            // interval times the brush size: an interval of 0.25 and a size of 100 give one every
            // 25 steps. The steps between still call `Paint`, with no brush set.
            if (paint_length >= brush_preset->interval * brushSize) {
                paint_length = 0;
                dbc->Advance(brush_preset->random);
                painter->Brush = dbc->current_brush();
            } else {
                painter->Brush = nullptr;
            }
        }
        last_paint_pos = at;
        painter->Paint(at.x, at.y);
    }
    painter->End();
    stopwatch.Stop();
    // The tiles are counted before the painter is disposed of, and after the clock has stopped.
    tiles = painter->Tiles ? static_cast<int>(painter->Tiles->size()) : 0;
    painter->Dispose();
    painter.reset();
    return stopwatch.Elapsed().TotalMilliseconds();
}

// Only the time matters here: the mask, tiles and textures are locals, released on return once the
// clock has stopped.
double PaintingPerformanceTest::BakingRun(const std::shared_ptr<Texture>& source, Vector2 finalSize) {
    stopwatch.Restart();
    std::shared_ptr<Pixmap<Color32>> mask;
    std::shared_ptr<TileSet> tiles;
    std::shared_ptr<Texture> maskTexture;
    std::shared_ptr<Texture> zoneTexture;
    BakeTextures("PaintingPerformanceTest",
                 Int2D(static_cast<int>(std::lround(finalSize.x)), static_cast<int>(std::lround(finalSize.y))),
                 source.get(), finalSize * BakingAntialiasScale, nullptr, mask, tiles, maskTexture, zoneTexture);
    stopwatch.Stop();
    return stopwatch.Elapsed().TotalMilliseconds();
}

void PaintingPerformanceTest::RunTests() {
    // Must be set before `PaintingTest`, whose runs scale the brush and stroke by it.
    ScreenSize = std::max(Screen::Width(), Screen::Height());
    stopwatch = {};
    // With fewer than 1 repeat the test is skipped and its setting keeps the value it had.
    if (PaintingRepeats >= 1) {
        int tiles = 0;
        const double total = PaintingTest(tiles);
        Log::Info(fmt::format("Painting total: {}", total));
        ContourAnalyzisSettings::AutoSpatialResolution() =
            AutoSpatialResolutionFor(total, PaintingRepeats, PaintingTargetTime);
    }
    if (BakingRepeats >= 1) {
        Vector2 size = BakingSize;
        if (BakingSizeRelative) {
            // A relative size is a share of each screen side: (0.5, 0.5) on 1920 by 1080 gives 960
            // by 540.
            size = Vector2(size.x * static_cast<float>(Screen::Width()), size.y * static_cast<float>(Screen::Height()));
        }
        const int side = std::max(1, BakingDerivSize);
        auto source = std::make_shared<Texture>(side, side, TextureFormat::RGBA32, false);
        // The fixed seed repeats the same random sequence at each measurement, so timings do not
        // differ because of the picture's content.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> unit(0, 1);
        std::vector<Color> pixels(static_cast<std::size_t>(side) * side);
        for (Color& c : pixels) c = Color::FromHsv(unit(random), unit(random), unit(random));
        source->SetPixels(pixels);
        source->Apply();
        double total = 0;
        // Every run counts here, the first included, and all share one source texture made outside
        // the timing.
        for (int i = 0; i < std::max(1, BakingRepeats); ++i) total += BakingRun(source, size);
        Log::Info(fmt::format("Baking total: {}", total));
        ContourAnalyzisSettings::MaxBakingPixels() = MaxBakingPixelsFor(size, total, BakingRepeats, BakingMaxTime);
    }
    Log::Info(fmt::format("AutoSpatialResolution = {}", ContourAnalyzisSettings::AutoSpatialResolution()));
    Log::Info(fmt::format("MaxBakingPixels = {}", ContourAnalyzisSettings::MaxBakingPixels()));
    // Set even when both tests were skipped, so `Start` does not come back here.
    ContourAnalyzisSettings::PerformanceMeasured() = true;
}

}  // namespace Zelk::ToolKit::Coloring
