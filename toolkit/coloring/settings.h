#pragma once

// The colouring engine's one settings object: the marker, the eraser, the thresholds of completeness and the fades.

#include <functional>

#include "engine/base/math/color.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::Coloring {

class ContourDrawable;

/// How a stamp of the marker meets the paint under it.
enum class PaintModes { Normal = 0, Alpha = 1, AlphaMax = 2, Add = 3 };

/// The scene's colouring settings. The first one that is enabled is the instance; none means colouring is off.
class ContourAnalyzisSettings final : public Behaviour {
public:
    static void Describe(Type<ContourAnalyzisSettings>& type);
    /// The live instance, or none.
    static Ref<ContourAnalyzisSettings> Instance();

    Color32 MarkerColor{255, 60, 60, 255};
    bool MarkerIsEraser = false;
    /// The marker's radius in painting pixels, before `MarkerScale`; the eraser's likewise.
    float MarkerRadius = 26;
    float EraserRadius = 34;
    float MarkerScale = 1;
    float EraserScale = 1;
    int MarkerBrushPresetID = 0;
    int EraserBrushPresetID = 0;
    PaintModes PaintMode = PaintModes::Normal;
    /// Painting pixels a unit of the zone's mesh.
    float SpatialResolution = 0.5f;
    int TileSize = 64;
    /// Above it, and `DelayBeforeAccept` after the last press, a zone is complete.
    float SufficientCompleteness = 0.95f;
    /// Above it the child may page on.
    float RequiredCompleteness = 0.5f;
    float ResetCompletenessAt = 0.99f;
    float DelayBeforeAccept = 1;
    float ZoneFadeDuration = 0.5f;
    float ZoneFadeDurationArrow = 0.25f;
    bool NonstopCompletenessCalculations = false;
    float CameraRelaxationTime = 1;
    /// How many steps the child may go back; below 0 without limit.
    int MaxUndoSteps = -1;
    /// The width of the drawn contour in painting pixels.
    float ContourWidth = 2.5f;
    Color32 ContourColor{52, 40, 70, 255};
    Color32 FillingColor{255, 255, 255, 255};
    float SaveScale = 1;
    bool SaveHalfDepth = false;
    bool SaveDither = true;
    bool DebugTiles = false;

    /// Called by the drawing commands as a zone begins or ends, and by a zone after it saved its painting.
    static std::function<void(ContourDrawable&)>& DrawingBeginHandler();
    static std::function<void(ContourDrawable&)>& DrawingEndHandler();
    static std::function<void(ContourDrawable&)>& DrawingSaveHandler();

    /// The marker's or the eraser's radius now.
    float CurrentRadius() const { return MarkerIsEraser ? EraserRadius * EraserScale : MarkerRadius * MarkerScale; }

private:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace Zelk::ToolKit::Coloring
