/*
 * Keeps the colouring settings usable when a scene leaves parts of them unset, and hands out the
 * brush preset for the tool in use. Creation fills the preset list and enabling fills in the two
 * materials, each only where nothing was set. The preset getters correct an id that is out of
 * range and store the corrected value. Some values and the drawing handlers belong to no instance:
 * they live in function statics, reached by reference, and are shared by the whole program.
 */
#include "toolkit/coloring/settings.h"

#include <algorithm>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/scene_object.h"

namespace Zelk::ToolKit::Coloring {

// The string is the name a field is described under, so renaming a member can leave it as it is,
// while changing the string changes the described name. The values and handlers held in function
// statics are not described here.
void ContourAnalyzisSettings::Describe(Type<ContourAnalyzisSettings>& type) {
    using S = ContourAnalyzisSettings;
    type.Field("CanBuildDerivatvies", &S::CanBuildDerivatvies)
        .Field("IgnoreTags", &S::IgnoreTags)
        .Field("IgnoreLayers", &S::IgnoreLayers)
        .Field("OverwriteMesh", &S::OverwriteMesh)
        .Field("OverwriteTexMat", &S::OverwriteTexMat)
        .Field("OverwriteMetadata", &S::OverwriteMetadata)
        .Field("DilationRadius", &S::DilationRadius)
        .Field("DashMinSize", &S::DashMinSize)
        .Field("DashScale", &S::DashScale)
        .Field("DashFactor", &S::DashFactor)
        .Field("DashContourRatio", &S::DashContourRatio)
        .Field("GeneratePoints", &S::GeneratePoints)
        .Field("MetadataDistancePoints", &S::MetadataDistancePoints)
        .Field("FillingThinningPasses", &S::FillingThinningPasses)
        .Field("SkeletonMaxResolution", &S::SkeletonMaxResolution)
        .Field("SkeletonCapResolutionFactor", &S::SkeletonCapResolutionFactor)
        .Field("SkeletonSizeToTextureSize", &S::SkeletonSizeToTextureSize)
        .Field("GenerateMetadataViz", &S::GenerateMetadataViz)
        .Field("GenerateDistanceFields", &S::GenerateDistanceFields)
        .Field("DistanceFieldDownsample", &S::DistanceFieldDownsample)
        .Field("DownsampleThreshold", &S::DownsampleThreshold)
        .Field("FrameMaterial", &S::FrameMaterial)
        .Field("DerivativeMaterial", &S::DerivativeMaterial)
        .Field("FillingAndDrawingMaterial", &S::FillingAndDrawingMaterial)
        .Field("DrawingZoneMaterial", &S::DrawingZoneMaterial)
        .Field("DebugTiles", &S::DebugTiles)
        .Field("TileSize", &S::TileSize)
        .Field("PaintingFilterMode", &S::PaintingFilterMode)
        .Field("SpatialResolution", &S::SpatialResolution)
        .Field("SpatialResolutionMin", &S::SpatialResolutionMin)
        .Field("SpatialResolutionMax", &S::SpatialResolutionMax)
        .Field("PixelsPerCm", &S::PixelsPerCm)
        .Field("ZoneFadeDuration", &S::ZoneFadeDuration)
        .Field("ZoneFadeDurationArrow", &S::ZoneFadeDurationArrow)
        .Field("CameraRelaxationTime", &S::CameraRelaxationTime)
        .Field("CameraFitMargins", &S::CameraFitMargins)
        .Field("MarkerColor", &S::MarkerColor)
        .Field("MarkerScale", &S::MarkerScale)
        .Field("MarkerTau", &S::MarkerTau)
        .Field("MarkerDistNoTau", &S::MarkerDistNoTau)
        .Field("MarkerTauPow", &S::MarkerTauPow)
        .Field("MarkerIsEraser", &S::MarkerIsEraser)
        .Field("EraserScale", &S::EraserScale)
        .Field("PaintMode", &S::PaintMode)
        .Field("PaintSoundTau", &S::PaintSoundTau)
        .Field("PaintSoundScale", &S::PaintSoundScale)
        .Field("PaintSoundDecay", &S::PaintSoundDecay)
        .Field("NonstopCompletenessCalculations", &S::NonstopCompletenessCalculations)
        .Field("SufficientCompleteness", &S::SufficientCompleteness)
        .Field("RequiredCompleteness", &S::RequiredCompleteness)
        .Field("ResetCompletenessAt", &S::ResetCompletenessAt)
        .Field("DelayBeforeAccept", &S::DelayBeforeAccept)
        .Field("CompletenessAlphaThreshold", &S::CompletenessAlphaThreshold)
        .Field("MaxUndoSteps", &S::MaxUndoSteps)
        .Field("BakeDistanceFields", &S::BakeDistanceFields)
        .Field("BakeCutoffLevelOffset", &S::BakeCutoffLevelOffset)
        .Field("DrawableResolutionOverride", &S::DrawableResolutionOverride)
        .Field("SaveHalfDepth", &S::SaveHalfDepth)
        .Field("SaveDither", &S::SaveDither)
        .Field("SaveScale", &S::SaveScale)
        .Field("ForceRebuild", &S::ForceRebuild)
        .Field("PenPressureRadius", &S::PenPressureRadius)
        .Field("PenPressureOpacity", &S::PenPressureOpacity)
        .Field("PenPressureInterval", &S::PenPressureInterval)
        .Field("PenAngleRadius", &S::PenAngleRadius)
        .Field("PenAngleOpacity", &S::PenAngleOpacity)
        .Field("PenAngleInterval", &S::PenAngleInterval)
        .Field("EraserBrushPresetID", &S::EraserBrushPresetID)
        .Field("MarkerBrushPresetID", &S::MarkerBrushPresetID)
        .Field("BrushPresets", &S::BrushPresets);
}

// Filling the presets at creation means the getters normally find a list without null entries.
void ContourAnalyzisSettings::OnCreated() { InitPresets(); }

// Presets already in the list are kept and only the gaps are filled: an empty list becomes one
// default preset, and a list of one preset and one null gets a new preset in the second place.
// Each call initializes all presets again, the old ones included.
void ContourAnalyzisSettings::InitPresets() {
    if (BrushPresets.empty()) BrushPresets.resize(1);
    for (auto& preset : BrushPresets) {
        if (!preset) preset = std::make_shared<CanvasBrushPreset>();
    }
    for (auto& preset : BrushPresets) preset->Initialize();
}

void ContourAnalyzisSettings::OnEnabled() {
    // Without materials of the scene's own, a zone is filled white inside a dark contour.
    if (!FillingAndDrawingMaterial) FillingAndDrawingMaterial = Material::Create("Custom/FillingShader");
    // A material set by the scene keeps its own colours; these are written only to one made here.
    // Once made it stays in the field, so enabling again does not replace it.
    if (!DrawingZoneMaterial) {
        DrawingZoneMaterial = Material::Create("Custom/DrawingZone");
        // Colour channels run from 0 to 1, so the bytes are divided by 255: 0x3b is 59, which
        // gives about 0.23. The float divisor matters, as whole-number division would turn all
        // three into 0.
        const Color contour(0x3b / 255.f, 0x2d / 255.f, 0x55 / 255.f, 1);
        DrawingZoneMaterial->SetColor(PropertyId("_ColorR"), Color::White());
        DrawingZoneMaterial->SetColor(PropertyId("_ColorG"), Color::White());
        DrawingZoneMaterial->SetColor(PropertyId("_ColorB"), contour);
        DrawingZoneMaterial->SetColor(PropertyId("_ColorA"), contour);
    }
    // Comes last, so that the materials are in place before the base class does its own enabling.
    BehaviourSingleton::OnEnabled();
}

// The reference lets callers write the value as well as read it. It outlives any settings object,
// so what is written here carries over from one scene to the next.
bool& ContourAnalyzisSettings::PerformanceMeasured() {
    static bool measured = false;
    return measured;
}
// Starts at 1 and is shared in the same way, not kept per settings object.
float& ContourAnalyzisSettings::AutoSpatialResolution() {
    static float value = 1;
    return value;
}
float& ContourAnalyzisSettings::MaxBakingPixels() {
    static float value = 0;
    return value;
}

// Holds one handler at a time, so assigning a new one replaces the old. It starts empty, and
// calling an empty `std::function` throws, so test it before the call. Whatever a handler captures
// must stay alive until the handler is replaced or cleared.
std::function<void(ContourDrawable&)>& ContourAnalyzisSettings::DrawingBeginHandler() {
    static std::function<void(ContourDrawable&)> handler;
    return handler;
}
std::function<void(ContourDrawable&)>& ContourAnalyzisSettings::DrawingEndHandler() {
    static std::function<void(ContourDrawable&)> handler;
    return handler;
}
// Begin, end and save each have a slot of their own, so setting one leaves the other two as they
// were.
std::function<void(ContourDrawable&)>& ContourAnalyzisSettings::DrawingSaveHandler() {
    static std::function<void(ContourDrawable&)> handler;
    return handler;
}

// The list must be filled before the clamp, because an empty one would give an upper bound of -1,
// below the lower bound of 0. With three presets an id of 5 becomes 2 and an id of -1 becomes 0,
// and the field keeps the new value. Only an empty list is refilled here, so after adding a null
// entry call `InitPresets` first.
CanvasBrushPreset& ContourAnalyzisSettings::EraserBrushPreset() {
    if (BrushPresets.empty()) InitPresets();
    EraserBrushPresetID = std::clamp(EraserBrushPresetID, 0, static_cast<int>(BrushPresets.size()) - 1);
    return *BrushPresets[static_cast<std::size_t>(EraserBrushPresetID)];
}

// Works on an id of its own, so marker and eraser may share a preset or differ.
CanvasBrushPreset& ContourAnalyzisSettings::MarkerBrushPreset() {
    if (BrushPresets.empty()) InitPresets();
    MarkerBrushPresetID = std::clamp(MarkerBrushPresetID, 0, static_cast<int>(BrushPresets.size()) - 1);
    return *BrushPresets[static_cast<std::size_t>(MarkerBrushPresetID)];
}

// The argument alone decides, not the `MarkerIsEraser` setting, and only the chosen tool's id is
// corrected.
CanvasBrushPreset& ContourAnalyzisSettings::ActiveBrushPreset(bool eraser_mode) {
    return eraser_mode ? EraserBrushPreset() : MarkerBrushPreset();
}

// Goes through all the presets and not just the active one, since the tool may have changed while
// the drawable was in use. The null test is needed because this does not fill gaps first; an empty
// list does nothing.
void ContourAnalyzisSettings::ClearBrushCollections(const ContourDrawable* drawable) {
    for (auto& preset : BrushPresets) {
        if (preset) preset->ClearBrushCollection(drawable);
    }
}

}  // namespace Zelk::ToolKit::Coloring
