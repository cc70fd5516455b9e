#include "toolkit/coloring/settings.h"

#include <vector>

#include "engine/scene/scene_object.h"

namespace Zelk::ToolKit::Coloring {
namespace {

std::vector<Ref<ContourAnalyzisSettings>>& Live() {
    static std::vector<Ref<ContourAnalyzisSettings>> live;
    return live;
}

}  // namespace

void ContourAnalyzisSettings::Describe(Type<ContourAnalyzisSettings>& type) {
    using S = ContourAnalyzisSettings;
    type.Field("MarkerColor", &S::MarkerColor)
        .Field("MarkerIsEraser", &S::MarkerIsEraser)
        .Field("MarkerRadius", &S::MarkerRadius)
        .Field("EraserRadius", &S::EraserRadius)
        .Field("MarkerScale", &S::MarkerScale)
        .Field("EraserScale", &S::EraserScale)
        .Field("SpatialResolution", &S::SpatialResolution)
        .Field("TileSize", &S::TileSize)
        .Field("SufficientCompleteness", &S::SufficientCompleteness)
        .Field("RequiredCompleteness", &S::RequiredCompleteness)
        .Field("ResetCompletenessAt", &S::ResetCompletenessAt)
        .Field("DelayBeforeAccept", &S::DelayBeforeAccept)
        .Field("ZoneFadeDuration", &S::ZoneFadeDuration)
        .Field("ZoneFadeDurationArrow", &S::ZoneFadeDurationArrow)
        .Field("NonstopCompletenessCalculations", &S::NonstopCompletenessCalculations)
        .Field("CameraRelaxationTime", &S::CameraRelaxationTime)
        .Field("MaxUndoSteps", &S::MaxUndoSteps)
        .Field("ContourWidth", &S::ContourWidth)
        .Field("ContourColor", &S::ContourColor)
        .Field("FillingColor", &S::FillingColor)
        .Field("SaveScale", &S::SaveScale)
        .Field("SaveHalfDepth", &S::SaveHalfDepth)
        .Field("SaveDither", &S::SaveDither)
        .Field("DebugTiles", &S::DebugTiles);
}

Ref<ContourAnalyzisSettings> ContourAnalyzisSettings::Instance() {
    auto& live = Live();
    std::erase_if(live, [](const Ref<ContourAnalyzisSettings>& each) { return !each; });
    return live.empty() ? Ref<ContourAnalyzisSettings>() : live.front();
}

void ContourAnalyzisSettings::OnEnabled() { Live().push_back(Ref<ContourAnalyzisSettings>(this)); }

void ContourAnalyzisSettings::OnDisabled() {
    std::erase_if(Live(), [this](const Ref<ContourAnalyzisSettings>& each) { return !each || each.Get() == this; });
}

std::function<void(ContourDrawable&)>& ContourAnalyzisSettings::DrawingBeginHandler() {
    static std::function<void(ContourDrawable&)> handler;
    return handler;
}
std::function<void(ContourDrawable&)>& ContourAnalyzisSettings::DrawingEndHandler() {
    static std::function<void(ContourDrawable&)> handler;
    return handler;
}
std::function<void(ContourDrawable&)>& ContourAnalyzisSettings::DrawingSaveHandler() {
    static std::function<void(ContourDrawable&)> handler;
    return handler;
}

}  // namespace Zelk::ToolKit::Coloring
