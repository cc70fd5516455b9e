/*
 * Ties the settings' fields to their names and picks the settings that suit a screen. AspectClass
 * first sorts the screen's width over height into a class, and ChooseMapSettings then searches the
 * designers' list for that class and falls back to the default one. Neither function keeps state,
 * so the answer depends on the arguments alone.
 */
#include "app/maps/universal/map_settings.h"

namespace Zelk::Quorvane::Games::UniversalMap {

void SharedVisualSettings::Describe(Type<SharedVisualSettings>& type) {
    type.Field("SceneEdgeMultiplier", &SharedVisualSettings::SceneEdgeMultiplier)
        .Field("ClickUnlearningGame", &SharedVisualSettings::ClickUnlearningGame)
        .Field("ObjectIfDontLoadCrossPromo", &SharedVisualSettings::ObjectIfDontLoadCrossPromo);
}

void CrossPromoVisualSettings::Describe(Type<CrossPromoVisualSettings>& type) {
    type.Field("CrossPromoPlaceMesh", &CrossPromoVisualSettings::CrossPromoPlaceMesh)
        .Field("CrossPromoPlaceMaterial", &CrossPromoVisualSettings::CrossPromoPlaceMaterial)
        .Field("RenderTextureSize", &CrossPromoVisualSettings::RenderTextureSize);
}

void MapSettings::Describe(Type<MapSettings>& type) {
    type.Field("SharedVisualSettings", &MapSettings::SharedVisualSettings)
        .Field("CrossPromoSettings", &MapSettings::CrossPromoSettings);
}

void MapSettingForAspect::Describe(Type<MapSettingForAspect>& type) {
    type.Field("AspectRatio", &MapSettingForAspect::AspectRatio)
        .Field("MapSettings", &MapSettingForAspect::MapSettings);
}

// A range leaves out its lower bound and takes in its upper one: 4:3 (1.333) gives aspect4on3 and
// 16:10 (1.6) gives aspect3on2. At 1.3 or less, as on an upright screen, the class is the default.
AspectRatio AspectClass(float aspect) {
    if (aspect > 1.3f && aspect <= 1.4f) return AspectRatio::aspect4on3;
    if (aspect > 1.4f && aspect <= 1.7f) return AspectRatio::aspect3on2;
    if (aspect > 1.7f && aspect <= 1.8f) return AspectRatio::aspect16on9;
    if (aspect > 1.8f) return AspectRatio::aspect2on1;
    return AspectRatio::aspectDefault;
}

std::shared_ptr<MapSettings> ChooseMapSettings(const std::vector<MapSettingForAspect>& storage, float aspect) {
    const auto first = [&storage](AspectRatio wanted) -> std::shared_ptr<MapSettings> {
        for (const MapSettingForAspect& entry : storage) {
            // An entry without settings is passed over, so a later one of the same class can still
            // serve.
            if (entry.AspectRatio == wanted && entry.MapSettings) return entry.MapSettings;
        }
        return nullptr;
    };
    if (std::shared_ptr<MapSettings> settings = first(AspectClass(aspect))) return settings;
    return first(AspectRatio::aspectDefault);
}

}  // namespace Zelk::Quorvane::Games::UniversalMap
