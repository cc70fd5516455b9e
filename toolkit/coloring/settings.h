#pragma once

// The colouring engine's one tuning object: the marker, the eraser, the brushes, the painting resolution, the
// thresholds of completeness, the fades and the saving of paintings.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math/color.h"
#include "engine/base/math/curve.h"
#include "engine/base/math/vector.h"
#include "engine/render/texture.h"
#include "engine/scene/behaviour.h"
#include "toolkit/coloring/brushes.h"
#include "toolkit/coloring/canvas_painter.h"
#include "toolkit/core/singletons/singletons.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class Material;
}

namespace Zelk::ToolKit::Coloring {

class ContourDrawable;
using LegacyDrawing::CanvasBrushPreset;
using PaintModes = LegacyDrawing::CanvasPainter::PaintModes;

/// The scene's colouring settings. The first one that is enabled is the instance; none means colouring is off.
class ContourAnalyzisSettings final : public BehaviourSingleton<ContourAnalyzisSettings> {
public:
    static constexpr BehaviourSingletonAttribute kSingleton{.OnlyActive = true};
    static constexpr float SkinDistancePower = 4.0f;
    static constexpr int SkinSmoothingPasses = 10;
    static constexpr float SkinSmoothingFactor = 0.5f;

    static void Describe(Type<ContourAnalyzisSettings>& type);

    bool CanBuildDerivatvies = false;
    std::vector<std::string> IgnoreTags{"EXCLUDE_CONTOUR", "EditorOnly", "MainCamera", "GameController"};
    int IgnoreLayers = 0;
    bool OverwriteMesh = true;
    bool OverwriteTexMat = true;
    bool OverwriteMetadata = true;
    float DilationRadius = 64;
    float DashMinSize = 75;
    float DashScale = 0.0125f;
    float DashFactor = 0.4f;
    float DashContourRatio = -0.25f;
    bool GeneratePoints = false;
    float MetadataDistancePoints = 100;
    int FillingThinningPasses = 2;
    int SkeletonMaxResolution = 64;
    float SkeletonCapResolutionFactor = 4;
    float SkeletonSizeToTextureSize = 0.5f;
    bool GenerateMetadataViz = false;
    bool GenerateDistanceFields = true;
    float DistanceFieldDownsample = 1;
    float DownsampleThreshold = 1;
    std::shared_ptr<Material> FrameMaterial;
    std::shared_ptr<Material> DerivativeMaterial;
    /// The base of a zone's painting material; the filling shader when the scene gives none.
    std::shared_ptr<Material> FillingAndDrawingMaterial;
    /// The default look of a zone's drawing area; coloured layers when the scene gives none.
    std::shared_ptr<Material> DrawingZoneMaterial;
    bool DebugTiles = false;
    int TileSize = 128;
    FilterMode PaintingFilterMode = FilterMode::Bilinear;
    float SpatialResolution = 1;
    float SpatialResolutionMin = 2;
    float SpatialResolutionMax = 4;
    float PixelsPerCm = 0;
    float ZoneFadeDuration = 1;
    float ZoneFadeDurationArrow = 1;
    float CameraRelaxationTime = 0.25f;
    Vector4 CameraFitMargins;
    Color32 MarkerColor{0, 0, 0, 255};
    float MarkerScale = 1;
    float MarkerTau = 0.1f;
    float MarkerDistNoTau = 3;
    float MarkerTauPow = 1;
    bool MarkerIsEraser = false;
    float EraserScale = 3;
    PaintModes PaintMode = PaintModes::Alpha;
    float PaintSoundTau = 0.25f;
    float PaintSoundScale = 1;
    float PaintSoundDecay = 0.5f;
    bool NonstopCompletenessCalculations = false;
    float SufficientCompleteness = 0.95f;
    float RequiredCompleteness = 0.5f;
    float ResetCompletenessAt = 0.8f;
    float DelayBeforeAccept = 1;
    float CompletenessAlphaThreshold = 0.5f;
    int MaxUndoSteps = -1;
    bool BakeDistanceFields = true;
    Vector4 BakeCutoffLevelOffset;
    int DrawableResolutionOverride = 0;
    bool SaveHalfDepth = false;
    bool SaveDither = false;
    float SaveScale = 1;
    bool ForceRebuild = false;
    Curve PenPressureRadius{{0, 0, 0, 1}, {2, 2, 1, 0}};
    Curve PenPressureOpacity{{0, 0, 0, 1}, {5, 5, 1, 0}};
    Curve PenPressureInterval{{0, 0, 0, 1}, {5, 5, 1, 0}};
    Curve PenAngleRadius{{0, 1.5f, 0, -0.5f}, {1, 1, -0.5f, 0}};
    Curve PenAngleOpacity{{0, 0.5f, 0, 0.5f}, {1, 1, 0.5f, 0}};
    Curve PenAngleInterval{{0, 1, 0, 0}, {1, 1, 0, 0}};
    int EraserBrushPresetID = 0;
    int MarkerBrushPresetID = 0;
    std::vector<std::shared_ptr<CanvasBrushPreset>> BrushPresets;

    /// Set once the painting-performance test has run or its stored result was loaded.
    static bool& PerformanceMeasured();
    static float& AutoSpatialResolution();
    static float& MaxBakingPixels();

    /// Called by the drawing commands as a zone begins or ends, and by a zone after it saved its painting.
    static std::function<void(ContourDrawable&)>& DrawingBeginHandler();
    static std::function<void(ContourDrawable&)>& DrawingEndHandler();
    static std::function<void(ContourDrawable&)>& DrawingSaveHandler();

    /// Clamp their index into the list, store it back and return that preset.
    CanvasBrushPreset& EraserBrushPreset();
    CanvasBrushPreset& MarkerBrushPreset();
    CanvasBrushPreset& ActiveBrushPreset(bool eraser_mode);
    void ClearBrushCollections(const ContourDrawable* drawable);
    /// A one-entry list when there is none, a default preset for every empty entry, each initialised.
    void InitPresets();

private:
    /// The presets the scene gave are completed here, in place of the singleton's own registration, which the first
    /// enabling does.
    void OnCreated() override;
    void OnEnabled() override;
};

}  // namespace Zelk::ToolKit::Coloring
