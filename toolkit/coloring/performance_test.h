#pragma once

// Measures on the device how long the processor painter takes to paint a stroke and how long template baking takes,
// and turns both into the two results by which every zone then sizes its painting.

#include <memory>

#include "engine/base/math/vector.h"
#include "engine/base/text/date_time.h"
#include "engine/render/texture.h"
#include "engine/scene/behaviour.h"
#include "toolkit/coloring/brushes.h"
#include "toolkit/coloring/canvas_painter.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class Renderer;
}

namespace Zelk::ToolKit::Coloring {

class ContourDrawable;

class PaintingPerformanceTest final : public Behaviour {
public:
    static constexpr int RenderQueue_DrawingZone = 5000;
    static constexpr int RenderQueue_Painter = 5001;
    static constexpr const char* kKeyASR = "PaintingTest:ASR";
    static constexpr const char* kKeyMBR = "PaintingTest:MBR";
    static constexpr const char* kKeyMode = "PaintingTest:Mode";
    static constexpr const char* kMode = "CPU:RGBA";

    static void Describe(Type<PaintingPerformanceTest>& type);

    int PaintingRepeats = 5;
    float PaintingTargetTime = 0.02f;
    int PaintingBrushID = 0;
    float PaintingBrushSize = 0.1f;
    float PaintingDrawLength = 1;
    int BakingRepeats = 1;
    float BakingMaxTime = 0.5f;
    bool BakingSizeRelative = false;
    Vector2 BakingSize{256, 256};
    int BakingDerivSize = 64;
    float BakingAntialiasScale = 1;
    bool TestOncePerInstall = false;
    int levelLoad = 1;

    /// The measured figures that turn into the results, for a screen whose larger side is so many pixels.
    static float AutoSpatialResolutionFor(double totalMilliseconds, int repeats, float targetTime);
    static float MaxBakingPixelsFor(Vector2 size, double totalMilliseconds, int repeats, float maxTime);

    /// The warm-up and the measured painting runs with the brushes of the chosen preset: their milliseconds in all;
    /// the tiles that the last run made are counted into `tiles`.
    double PaintingTest(int& tiles);
    /// One painting run with the brushes `PaintingTest` made: the milliseconds it took.
    double PaintingRun(int& tiles);
    /// One baking run of the random template.
    double BakingRun(const std::shared_ptr<Texture>& source, Vector2 finalSize);

private:
    void Start() override;
    void RunTests();

    int ScreenSize = 0;
    std::unique_ptr<LegacyDrawing::CanvasPainter_CPU> painter;
    LegacyDrawing::CanvasBrushPreset* brush_preset = nullptr;
    std::unique_ptr<LegacyDrawing::CanvasBrushPreset::DrawableBrushCollection> dbc;
    Stopwatch stopwatch;
    float paint_length = 0;
    float stroke_length = 0;
    Vector2 last_paint_pos;
};

/// Marks a zone that shows the placeholder of a missing painting with antialiasing updates on.
class AntialiasUpdater final : public Behaviour {
public:
    static void Describe(Type<AntialiasUpdater>& type);
    ContourDrawable* drawable = nullptr;

private:
    Ref<Engine::Renderer> drawable_renderer;
};

}  // namespace Zelk::ToolKit::Coloring
