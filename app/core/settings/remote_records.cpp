/*
 * Tells the reflection layer which fields each remote document has, by pairing a JSON name with a
 * member. The strings are the format of the remote and shipped documents, so renaming one cuts the
 * member off from existing documents, while a C++ member can be renamed freely. Nested records
 * describe themselves, and a document is thus covered level by level.
 */
#include "app/core/settings/remote_records.h"

namespace Zelk::Quorvane {

void StarsCountingConfig::Describe(Type<StarsCountingConfig>& type) {
    type.Field("EnabledForOldUsers", &StarsCountingConfig::EnabledForOldUsers)
        .Field("EnabledForNewUsers", &StarsCountingConfig::EnabledForNewUsers);
}

void SurveySlide::Describe(Type<SurveySlide>& type) {
    // Subslides holds further SurveySlide records, so this one description serves every level of
    // nesting.
    type.Field("SlideName", &SurveySlide::SlideName).Field("Subslides", &SurveySlide::Subslides);
}

void SurveySlidesConfig::Describe(Type<SurveySlidesConfig>& type) { type.Field("Slides", &SurveySlidesConfig::Slides); }

void SliderContentSettings::Describe(Type<SliderContentSettings>& type) {
    type.Field("SliderType", &SliderContentSettings::SliderType).Field("Buttons", &SliderContentSettings::Buttons);
}

void SelectionSceneSettings::Describe(Type<SelectionSceneSettings>& type) {
    // SceneOrder is a plain int, so its type does not confine a document to the values 0 to 2.
    type.Field("Enabled", &SelectionSceneSettings::Enabled)
        .Field("SceneOrder", &SelectionSceneSettings::SceneOrder)
        .Field("ContentSettings", &SelectionSceneSettings::ContentSettings)
        .Field("BackToSelectionSceneButton", &SelectionSceneSettings::BackToSelectionSceneButton);
}

void BannerConfig::Describe(Type<BannerConfig>& type) {
    type.Field("SceneName", &BannerConfig::SceneName).Field("Enabled", &BannerConfig::Enabled);
}

void BannerSceneEnabledConfig::Describe(Type<BannerSceneEnabledConfig>& type) {
    type.Field("BannerSceneConfig", &BannerSceneEnabledConfig::BannerSceneConfig);
}

void InterstitialConfig::Describe(Type<InterstitialConfig>& type) {
    type.Field("SceneType", &InterstitialConfig::SceneType).Field("Enabled", &InterstitialConfig::Enabled);
}

void InterstitialSceneEnabledConfig::Describe(Type<InterstitialSceneEnabledConfig>& type) {
    type.Field("CountMiniGamesForRepeatShowAds", &InterstitialSceneEnabledConfig::CountMiniGamesForRepeatShowAds)
        .Field("InterstitialConfig", &InterstitialSceneEnabledConfig::InterstitialConfig);
}

}  // namespace Zelk::Quorvane
